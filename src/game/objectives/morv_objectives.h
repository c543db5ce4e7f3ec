// What the player has done of the level and what is left, told three ways: a panel of the objectives
// (notebooks n/7, locks n/3, the board, the exit door) with the controls under it, which the objectives
// action opens and closes, which shows beside the pause menu and for the first seconds of the level; and a
// short line on the HUD as the chalk is taken and each notebook found, lock opened and question answered
// (each makes its own sound in the scene), and as the exit door opens.
#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/faults.h"
#include "engine/ref.h"
#include "kit/input_manager.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

namespace kit {
class ActivatableInteractable;
}

namespace game {

class MorvDoorUnlocker;
class MorvNoteBookManager;
class MorvQuestionningManager;

class MorvObjectives : public engine::Component {
public:
    engine::Ref<engine::SceneObject> Panel;
    engine::Ref<engine::Text> ObjectivesText;
    engine::Ref<engine::Text> ControlsText;
    engine::Ref<MorvNoteBookManager> NoteBooks;  // and its exit door
    engine::Ref<MorvDoorUnlocker> LockSet;
    engine::Ref<MorvQuestionningManager> Board;
    engine::Ref<kit::ActivatableInteractable> BoardOpener;  // locked until the chalk is taken
    std::vector<kit::Action> Controls;  // listed under the objectives, after walk and look
    float ShownAtStart = 0;             // seconds the panel is open as the level starts

    bool panelShown() const { return shown_; }
    const std::string& objectivesText() const { return objectives_; }
    const std::string& controlsText() const { return controls_; }

    void Start() override;
    void Update() override;

private:
    // What has been done so far; news when it grows.
    struct Progress {
        int notebooks = 0;
        int locks = 0;
        int locksInAll = 0;
        bool chalkTaken = false;
        int answers = 0;
        bool exitOpen = false;
        bool operator==(const Progress&) const = default;
    };

    Progress Now() const;
    void Announce(const Progress& now) const;
    void WriteObjectives(const Progress& now);
    void WriteControls(touch::Device device);
    void ShowPanel();

    Progress progress_;
    bool open_ = false;    // opened by the player
    bool shown_ = false;   // on screen now
    double closesAt_ = 0;  // the game time the panel shown at the start closes
    std::string objectives_;
    std::string controls_;
    touch::Device controlsDevice_ = touch::Device::KeysAndMouse;
    engine::FaultLatch missingPanel_;
};

void RegisterObjectivesTypes();

}  // namespace game
