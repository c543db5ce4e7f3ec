/*
 * Reports what happens in the game by comparing each frame with what was remembered from the one
 * before. Check runs CheckScene first, because a new scene refills the index and resets the
 * memories that the other checks compare against. Each check then updates its memory as it says
 * its line, so a change is told once. Lines go to the sink given at construction. Events are
 * polled, so something that comes and goes between two calls is not seen.
 */
#include "app/timeline.h"

#include <algorithm>
#include <cstdio>

#include "agent/base_state.h"
#include "agent/mindrels.h"
#include "app/floor_plan.h"
#include "app/game_names.h"
#include "engine/engine.h"
#include "game/adverts/morv_ads_controller.h"
#include "game/flow/morv_ai_manager.h"
#include "game/flow/morv_menu_manager.h"
#include "game/objectives/morv_door_unlocker.h"
#include "game/objectives/morv_note_book_manager.h"
#include "game/objectives/morv_questionning_manager.h"
#include "kit/player.h"
#include "kit/player_start_location.h"

namespace app {

namespace {

// False as well when there is no player or the scene has no start location.
bool PlayerAtTheStart() {
    const kit::Player* player = kit::Player::Instance();
    const engine::SceneObject* start = player ? kit::PlayerStartLocation::Find(player->scene()) : nullptr;
    return start && FlatDistance(player->node().position(), start->node().position()) < 0.3f;
}

}  // namespace

// The width of 9 keeps the stamps aligned up to 99999.999 seconds.
std::string Stamp(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "[%9.3f]", seconds);
    return text;
}

void Timeline::Check(engine::World& world) {
    CheckScene(world);
    CheckObjectives();
    CheckEnemies();
    CheckEnemiesBack();
    CheckPhase();
}

bool SceneWatch::Changed(engine::World& world) {
    // A live marker means the scene already reported is still there. A scene without objects
    // offers nothing to hold on to, so the question stays open until the first object appears.
    if (marker_ || !world.hasScene()) {
        return false;
    }
    const auto& objects = world.scene().objects();
    if (objects.empty()) {
        return false;
    }
    marker_ = objects.front().get();
    return true;
}

void Timeline::CheckScene(engine::World& world) {
    if (!watch_.Changed(world)) {
        return;
    }
    const engine::Scene& scene = world.scene();
    // Must come before the other checks, which take the lock set, the board and the enemies from
    // this index.
    index_.Gather(scene);
    say_(sceneName_ == scene.name() ? "restart: " + sceneName_ : "scene: " + scene.name());
    sceneName_ = scene.name();
    // Starts from the current count, so notebooks already found when the scene loads are not
    // announced.
    notebooks_ = game::MorvNoteBookManager::FoundNotebook;
    locks_.clear();
    boardAnswered_ = false;
    enemyStates_.clear();
    enemiesShown_.clear();
    // A scene that begins in Playing gives no phase line; any other phase is reported by
    // CheckPhase in this same Check.
    phase_ = static_cast<int>(game::RunPhase::Playing);
    firstChance_ = game::MorvAdsController::IsFirstChance;
}

void Timeline::CheckObjectives() {
    if (game::MorvNoteBookManager::FoundNotebook != notebooks_) {
        // Two notebooks found between checks give one line with the new total: from 2 to 4 says
        // 4/7.
        notebooks_ = game::MorvNoteBookManager::FoundNotebook;
        say_("notebook found " + std::to_string(notebooks_) + "/7");
    }
    if (const game::MorvDoorUnlocker* lockSet = index_.lockSet()) {
        const std::vector<bool>& flags = lockSet->flags();
        locks_.resize(flags.size(), false);
        for (size_t i = 0; i < flags.size(); ++i) {
            if (flags[i] && !locks_[i]) {
                // Marked before counting, so the total includes this lock: with two of five open,
                // the next reads 3/5. The mark stays until the next scene, so a flag that drops
                // and rises again is not told twice.
                locks_[i] = true;
                const auto open = std::count(locks_.begin(), locks_.end(), true);
                say_("lock opened " + std::to_string(i) + " (" + std::to_string(open) + "/" +
                     std::to_string(flags.size()) + ")");
            }
        }
    }
    const game::MorvQuestionningManager* board = index_.board();
    // The flag holds until the next scene, because the index stays at or above the count on the
    // following frames.
    if (board && !boardAnswered_ && board->questionIndex() >= game::MorvQuestionningManager::kQuestionCount) {
        boardAnswered_ = true;
        say_("board answered");
    }
}

void Timeline::CheckEnemies() {
    const std::vector<Mindrel::Mindrels*>& brains = index_.Enemies();
    // Only grows, so a list that gets shorter for a while does not lose the remembered states.
    // Enemies are matched by their place in the list.
    enemyStates_.resize(std::max(enemyStates_.size(), brains.size()));
    for (size_t i = 0; i < brains.size(); ++i) {
        const Mindrel::BaseState* state = brains[i]->currentState();
        const std::string name = state ? state->name : "";
        const std::string& before = enemyStates_[i];
        // Only the step into hunting counts: moving from one hunting state to another says
        // nothing, while losing the player and finding him again gives a second line. before
        // refers to the stored entry, so it must be read before the assignment below.
        if (names::Hunting(*brains[i]) && !names::HuntingState(before)) {
            say_("seen by " + brains[i]->object().name());
        }
        enemyStates_[i] = name;
    }
}

// Enemies leave the level during a second chance's reset and come back: where they come back to.
void Timeline::CheckEnemiesBack() {
    const game::MorvAiManager* registry = game::MorvAiManager::Instance();
    if (!registry) {
        return;
    }
    const auto& enemies = registry->MorvAIsInstances;
    // New entries count as shown, so enemies that are active from the start give no line.
    enemiesShown_.resize(enemies.size(), true);
    for (size_t i = 0; i < enemies.size(); ++i) {
        const game::MorvAI* enemy = enemies[i].get();
        const bool shown = enemy && enemy->object().activeSelf();
        if (shown == enemiesShown_[i]) {
            continue;
        }
        enemiesShown_[i] = shown;
        if (!shown) {
            say_("gone: " + enemy->object().name());
        } else if (enemy->AiStartPosition &&
                   FlatDistance(enemy->node().position(), enemy->AiStartPosition->position()) < 0.5f) {
            say_("back at its start point: " + enemy->object().name());
        } else {
            say_("back, away from its start point: " + enemy->object().name());
        }
    }
}

void Timeline::CheckPhase() {
    // Goes one way within a scene: once the chance is used there is no further line until
    // CheckScene reads the value again. A scene loaded with it already used gives none.
    if (firstChance_ && !game::MorvAdsController::IsFirstChance) {
        firstChance_ = false;
        say_("reward: second chance");
    }
    const game::MorvMenuManager* flow = game::MorvMenuManager::Instance();
    // Without a menu manager the last phase is kept, so its return in the same phase is not
    // reported.
    if (!flow || static_cast<int>(flow->phase()) == phase_) {
        return;
    }
    phase_ = static_cast<int>(flow->phase());
    switch (flow->phase()) {
        case game::RunPhase::Caught:
            say_("caught");
            break;
        case game::RunPhase::Playing:
            // The player's place is looked up at the moment play resumes, which tells a return to
            // the start from a resumption elsewhere.
            say_(PlayerAtTheStart() ? "playing, at the start" : "playing");
            break;
        default:
            say_(game::RunPhaseName(flow->phase()));
            break;
    }
}

}  // namespace app
