// Shared by doors and drawers: something that moves between closed and open over time when the player
// uses it, and that moves the player clear of its path (inside a cut-scene) when it opens onto them. Its
// sounds play on the audio source of its object as it starts to open or close.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/media/audio_clip.h"
#include "engine/ref.h"
#include "kit/interactable.h"

namespace engine {
class Node;
}

namespace kit {

class Openable : public Interactable {
public:
    float moveSeconds = 1;            // from fully closed to fully open
    std::string closeText = "Close";  // the prompt while open; interactionText is the one while closed
    engine::AudioClipPtr openSound;   // a door's creak as it swings open
    engine::AudioClipPtr closeSound;

    Openable();

    virtual void Open();
    void Close();
    bool isOpen() const { return target_ == 1; }
    bool isMoving() const { return amount_ != target_; }
    // How far open it stands: 0 closed, 1 open.
    float openAmount() const { return amount_; }

    std::string_view prompt() const override;
    // Closes when open, else opens.
    void Interact(InteractionManager& manager) override;

    void Wake() override;
    void Update() override;
    void OnDisable() override;

protected:
    // Places the moving part `amount` of the way open (0 closed, 1 open).
    virtual void Place(float amount) = 0;
    // Where the player standing at `position` has to go to be clear of the opening sweep; false when
    // they are not in its way.
    virtual bool ClearOfSweep(glm::vec3 position, glm::vec3& clearPosition) const = 0;

private:
    void StartClearingPlayer();
    void StepClearingPlayer();
    void StopClearingPlayer();

    float amount_ = 0;
    float target_ = 0;

    // The player being moved clear while it opens, inside a cut-scene of its own.
    engine::Ref<engine::Node> clearing_;
    glm::vec3 clearFrom_{0};
    glm::vec3 clearTo_{0};
    float clearStartAmount_ = 0;
    bool holdsCutScene_ = false;
};

void RegisterOpenableTypes();

}  // namespace kit
