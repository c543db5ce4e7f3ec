// Hiding spots: trigger volumes that, while the player stands in them, show the on-screen button of their
// kind (Teleport, Hide, Expose); a press puts the player at the spot's destination facing its focal point,
// with the sound of the spot (a wardrobe's doors, a teleport's rush) from the audio source on its volume.
// The level's single manager owns the three buttons and the destination of the volume entered last.
#pragma once

#include <cstdint>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/faults.h"
#include "engine/media/widgets.h"
#include "engine/ref.h"
#include "kit/input_manager.h"

namespace engine {
class AudioSource;
class Node;
class SceneObject;
}  // namespace engine

namespace game {

class MorvTeleportManager : public engine::Component {
public:
    // Runtime values: where the next press puts the player and what the player then faces.
    glm::vec3 Destination{0};
    glm::vec3 FocalPosition{0};
    engine::Ref<engine::AudioSource> MoveSound;     // the volume's sound; none for a volume without one
    engine::Ref<engine::SceneObject> TeleportBtn;   // the on-screen button for MORV_TELEPORT
    engine::Ref<engine::SceneObject> HideButton;    // for MORV_HIDE
    engine::Ref<engine::SceneObject> ExposeButton;  // for MORV_EXPOSE

    // The manager that woke last; null once it is destroyed.
    static MorvTeleportManager* Instance();

    // Puts the player at Destination facing FocalPosition, playing MoveSound.
    void Teleport();
    // As Teleport, then reports a hide-out advert moment.
    void Hide();
    // As Teleport.
    void Expose();

    // Runs the operation of each press of this frame whose button is on screen (the desktop keys reach the
    // actions too, and must not carry the player off from anywhere in the house, or from the pause menu),
    // once a frame whoever asks.
    void TakePresses(const kit::InputManager& input);

    void Wake() override;
    void Start() override;

private:
    friend void ResetTeleportStatics();
    static engine::Ref<MorvTeleportManager> instance_;

    void MovePlayer();

    uint64_t pressesTakenInFrame_ = 0;  // frames count from 1
};

class MorvTeleportTrigger : public engine::Component {
public:
    enum class Type { Teleport = 0, Hide = 1, Expose = 2 };

    Type type = Type::Teleport;             // which button this volume shows; "kind" in scene files
    engine::Ref<engine::Node> Destination;  // where the player is put
    engine::Sprite BtnSprite;               // the icon the button shows for this volume
    engine::Ref<engine::Node> Focal;        // what the player faces after the move

    // Shows or hides the manager's button of this volume's kind and sets its icon (on hiding too).
    void UIbuttonState(bool Isactive);

    // Every spot polls the three actions each frame through the manager, which acts once per press: the
    // presses take effect at the first spot's place in the frame's order, after the enemies have moved.
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    engine::FaultLatch missingService_;
};

// A kind of hiding spot as one row: the action that takes the player there, the on-screen button that
// presses it, the manager's field holding that button, and the manager's operation the press runs.
struct HidingKind {
    MorvTeleportTrigger::Type kind;
    kit::Action action;
    std::string_view touchButton;
    engine::Ref<engine::SceneObject> MorvTeleportManager::*button;
    void (MorvTeleportManager::*operation)();
};

// Every kind, in the order the manager polls them.
inline constexpr HidingKind kKinds[] = {
    {MorvTeleportTrigger::Type::Teleport, kit::Action::MORV_TELEPORT, "Teleport",
     &MorvTeleportManager::TeleportBtn, &MorvTeleportManager::Teleport},
    {MorvTeleportTrigger::Type::Hide, kit::Action::MORV_HIDE, "Hide", &MorvTeleportManager::HideButton,
     &MorvTeleportManager::Hide},
    {MorvTeleportTrigger::Type::Expose, kit::Action::MORV_EXPOSE, "Expose",
     &MorvTeleportManager::ExposeButton, &MorvTeleportManager::Expose},
};

// The row of a kind; null for a value outside the enumeration.
const HidingKind* KindRow(MorvTeleportTrigger::Type kind);

void RegisterTeleportTypes();
void ResetTeleportStatics();

}  // namespace game
