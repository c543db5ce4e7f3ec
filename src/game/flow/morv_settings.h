// The player's settings in the level: the dark-mode flag applied to the scene's fog, and the crouch
// button's picture.
#pragma once

#include "engine/component.h"
#include "engine/faults.h"
#include "engine/media/widgets.h"
#include "engine/ref.h"

namespace engine {
class SceneObject;
}

namespace game {

// Applies the dark-mode flag to its scene's fog when it wakes, and shows the crouch button's picture for
// the player's crouch state.
class MorvSettings : public engine::Component {
public:
    // Dark mode: whether scenes get fog. Lasts while the application runs.
    static bool IsFog;
    engine::Ref<engine::SceneObject> CrouchBtn;
    engine::Sprite Stand;
    engine::Sprite Crouch;

    static MorvSettings* Instance() { return instance_.get(); }

    void Wake() override;
    void ChangeCrouchSprite(bool iscrouching);

private:
    friend void ResetSettingsStatics();
    static engine::Ref<MorvSettings> instance_;
};

void RegisterSettingsTypes();
void ResetSettingsStatics();

}  // namespace game
