/*
 * Looks through a scene once, in Gather, and answers later questions from the references it kept.
 * The lists of enemies, spots and buttons are tested again at each query, so what has gone or been
 * hidden since drops out without another search. Objects that join the scene after Gather are not
 * found until it runs again.
 */
#include "app/scene_index.h"

#include "app/hands.h"

#include <any>
#include <vector>

#include "agent/mindrels.h"
#include "engine/engine.h"
#include "engine/media/widgets.h"
#include "game/flow/morv_finish_trigger.h"
#include "game/hiding/teleport.h"
#include "game/objectives/morv_door_unlocker.h"
#include "game/objectives/morv_note_book_manager.h"
#include "game/objectives/morv_questionning_manager.h"

namespace app {

// Being active is not enough: an object already asked to be destroyed counts as gone.
bool Shown(const engine::Component& component) {
    return component.object().activeInHierarchy() && !component.object().destroyRequested();
}

namespace {

// The pointer form of any_cast gives null, not an exception, when the argument holds another type.
// The result points into `call` and lives no longer than its argument.
const std::string* TextArgument(const engine::BoundCall& call) {
    return std::any_cast<std::string>(&call.argument.value);
}

template <class T>
void GatherAll(const engine::Scene& scene, std::vector<engine::Ref<T>>& into) {
    std::vector<T*> found;
    for (const auto& object : scene.objects()) {
        object->GetComponents(found);
    }
    // Replaces what an earlier Gather left, so nothing of a previous scene stays in the list.
    into.assign(found.begin(), found.end());
}

// The first in the order of the scene's objects when there are several, an empty reference when
// there is none.
template <class T>
engine::Ref<T> GatherFirst(const engine::Scene& scene) {
    std::vector<engine::Ref<T>> all;
    GatherAll(scene, all);
    return all.empty() ? engine::Ref<T>() : all.front();
}

// The shown ones of `all`, into `into`.
template <class T>
const std::vector<T*>& KeepShown(const std::vector<engine::Ref<T>>& all, std::vector<T*>& into) {
    // The list is reused, so the result of one query is overwritten by the next query of the same
    // kind.
    into.clear();
    for (const engine::Ref<T>& each : all) {
        if (each && Shown(*each)) {
            into.push_back(each.get());
        }
    }
    return into;
}

}  // namespace

void SceneIndex::Gather(const engine::Scene& scene) {
    GatherAll(scene, enemies_);
    GatherAll(scene, spots_);
    GatherAll(scene, buttons_);
    notebooks_ = GatherFirst<game::MorvNoteBookManager>(scene);
    lockSet_ = GatherFirst<game::MorvDoorUnlocker>(scene);
    board_ = GatherFirst<game::MorvQuestionningManager>(scene);
    finish_ = GatherFirst<game::MorvFinishTrigger>(scene);
}

const std::vector<Mindrel::Mindrels*>& SceneIndex::Enemies() {
    return KeepShown(enemies_, shownEnemies_);
}

// Hidden enemies and those about to be destroyed are included; only empty references are skipped.
// It fills a list of its own, so a result of Enemies() stays intact.
const std::vector<Mindrel::Mindrels*>& SceneIndex::AllEnemies() {
    allEnemies_.clear();
    for (const engine::Ref<Mindrel::Mindrels>& enemy : enemies_) {
        if (enemy) {
            allEnemies_.push_back(enemy.get());
        }
    }
    return allEnemies_;
}

const std::vector<game::MorvTeleportTrigger*>& SceneIndex::Spots() {
    return KeepShown(spots_, shownSpots_);
}

engine::Button* SceneIndex::ButtonCalling(std::string_view operation, const std::string* argument) const {
    for (const engine::Ref<engine::Button>& button : buttons_) {
        if (!button || !Shown(*button)) {
            continue;
        }
        for (const engine::BoundCall& call : button->onClick.calls) {
            const std::string* text = TextArgument(call);
            // A null `argument` accepts any call of the operation. Otherwise the call must carry a
            // string equal to it; one with a number or no argument has a null `text` and does not
            // match.
            if (call.operation == operation && (!argument || (text && *text == *argument))) {
                return button.get();
            }
        }
    }
    return nullptr;
}

// False means that no shown button makes such a call, and then nothing is clicked.
bool SceneIndex::Click(Hands& hands, std::string_view operation, const std::string* argument) const {
    engine::Button* button = ButtonCalling(operation, argument);
    if (button) {
        hands.Click(*button);
    }
    return button != nullptr;
}

// Null when the scene had none or it has gone since. Unlike the lists, this and the three getters
// below do not check that the object is shown.
game::MorvNoteBookManager* SceneIndex::notebooks() const {
    return notebooks_.get();
}

game::MorvDoorUnlocker* SceneIndex::lockSet() const {
    return lockSet_.get();
}

game::MorvQuestionningManager* SceneIndex::board() const {
    return board_.get();
}

game::MorvFinishTrigger* SceneIndex::finish() const {
    return finish_.get();
}

}  // namespace app
