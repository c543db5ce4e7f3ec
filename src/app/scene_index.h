// The scene things the bot and the timeline look at every frame, gathered once when a scene loads instead of
// searched for each frame. The lists hold hidden things too; each query keeps what is shown now.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/ref.h"

namespace engine {
class Button;
class Component;
class Scene;
}  // namespace engine

namespace Mindrel {
class Mindrels;
}

namespace game {
class MorvDoorUnlocker;
class MorvFinishTrigger;
class MorvNoteBookManager;
class MorvQuestionningManager;
class MorvTeleportTrigger;
}  // namespace game

namespace app {

class Hands;

// Whether a player sees the component's object: active, and not about to be destroyed.
bool Shown(const engine::Component& component);

class SceneIndex {
public:
    void Gather(const engine::Scene& scene);

    // The enemies in play, in scene order; the list is reused from call to call.
    const std::vector<Mindrel::Mindrels*>& Enemies();
    // Every enemy of the scene, those out of play too.
    const std::vector<Mindrel::Mindrels*>& AllEnemies();
    // The shown hiding spots; the list is reused from call to call.
    const std::vector<game::MorvTeleportTrigger*>& Spots();
    // The shown button whose click calls `operation` (with the text `argument`, when one is given).
    engine::Button* ButtonCalling(std::string_view operation, const std::string* argument = nullptr) const;
    // Clicks that button with `hands`, as a tap does; false when none is shown.
    bool Click(Hands& hands, std::string_view operation, const std::string* argument = nullptr) const;
    // Whether the scene has buttons at all, shown or hidden.
    bool HasButtons() const { return !buttons_.empty(); }

    game::MorvNoteBookManager* notebooks() const;
    game::MorvDoorUnlocker* lockSet() const;
    game::MorvQuestionningManager* board() const;
    game::MorvFinishTrigger* finish() const;

private:
    std::vector<engine::Ref<Mindrel::Mindrels>> enemies_;
    std::vector<engine::Ref<game::MorvTeleportTrigger>> spots_;
    std::vector<engine::Ref<engine::Button>> buttons_;
    engine::Ref<game::MorvNoteBookManager> notebooks_;
    engine::Ref<game::MorvDoorUnlocker> lockSet_;
    engine::Ref<game::MorvQuestionningManager> board_;
    engine::Ref<game::MorvFinishTrigger> finish_;
    std::vector<Mindrel::Mindrels*> shownEnemies_;
    std::vector<Mindrel::Mindrels*> allEnemies_;
    std::vector<game::MorvTeleportTrigger*> shownSpots_;
};

}  // namespace app
