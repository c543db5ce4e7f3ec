// The player's hands: a ray from the camera finds the interactable under the reticle within reach; the
// manager uses it, holds, examines, puts down and tosses pickables, keeps the inventory, docks the view
// at dock points and owns the cut-scene freeze of the player's movement and look. Each job is a part of
// its own (kit/interaction/); the manager reads the input and ties them to the freeze.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/delegate.h"
#include "engine/fault_latch.h"
#include "engine/ref.h"
#include "kit/interaction/cut_scene_count.h"
#include "kit/interaction/dock_camera.h"
#include "kit/interaction/hand.h"
#include "kit/interaction/inventory.h"
#include "kit/interaction/reach_ray.h"
#include "kit/pickable.h"

namespace engine {
class AudioSource;
class Node;
class SceneObject;
}  // namespace engine

namespace kit {

class Interactable;
class InputManager;
class InventoryItem;

class InteractionManager : public engine::Component {
public:
    using HeldKind = kit::HeldKind;

    engine::Ref<engine::Node> playerCamera;  // the ray's origin and direction; the main camera when null
    float reach = 2;                         // world units; not negative
    float holdDistance = 0.8f;               // in front of the camera, for a held object; above 0
    float examineDistance = 0.45f;           // in front of the camera, while examining; above 0
    float examineTurnSpeed = 1;              // degrees of turn per unit of look input; not negative
    float tossSpeed = 4;                     // world units per second, along the view; not negative
    float dockSeconds = 0.5f;                // for the view to move to and from a dock point; not negative
    engine::Ref<engine::AudioSource> audio;  // plays the inventory's pick-up sounds

    // Run before the player is frozen / unfrozen (the game hides and shows its controls there).
    static engine::Delegate<> beforeCutSceneBegin;
    static engine::Delegate<> beforeCutSceneEnd;

    // The manager that woke last; null once it is destroyed.
    static InteractionManager* Instance();

    // Cut-scenes: the player neither moves nor looks. Several may overlap (a door swinging while a menu is
    // open): the freeze, with its hooks, starts at the first begin and ends at the last end, and an end
    // without a begin does nothing. Any begin may show the cursor; it is hidden at the last end when an
    // end asked for it.
    void BeginCutScene(bool showCursor);
    void EndCutScene(bool hideCursor);
    bool inCutScene() const { return cutScenes_.running(); }

    // The interactable under the reticle within reach, as of this frame's look; null when none.
    Interactable* interactableInReach() const { return ray_.target(); }

    // The hand.
    engine::SceneObject* heldObject() const;
    HeldKind heldKind() const { return hand_.kind(); }
    bool isExamining() const { return hand_.examining(); }
    // Whether the view is at a dock point or on its way to or from one.
    bool isDocking() const { return dock_.docking(); }
    // Takes `pickable` into the empty hand; false when the hand is full or it is stored in the inventory.
    bool PickUp(Pickable& pickable);
    // Lets go of the held object: back where it was picked up, or falling from where it is held.
    void PutDown(bool returnToOrigin);
    // Throws the held object along the view; with an empty hand, the one just put down while it still falls.
    void Toss();
    // Empties the hand; the object stays where it is.
    void ClearHeldObject();

    // The inventory, in the order the items went in; stored items are hidden.
    void AddToInventory(InventoryItem& item);
    const std::vector<engine::Ref<InventoryItem>>& inventory() const { return inventory_.items(); }
    // Takes the item at `index` out of the inventory into the empty hand; false when it cannot.
    bool UseInventoryItem(size_t index);

    // Moves the view to `dockPoint` (freezing the player) until Undock.
    void Dock(engine::Node& dockPoint);
    void Undock();

    // Sets both components of the input manager's look sensitivity to `value`.
    void ChangeLookSensitivityFromMenu(float value);

    void Wake() override;
    // Takes the cursor for looking around.
    void Start() override;
    void Update() override;

private:
    friend void ResetInteractionStatics();
    static engine::Ref<InteractionManager> instance_;

    engine::Node* CameraNode() const;
    void FindInteractable(const engine::Node& camera);
    void HandleActions(const InputManager& input, const engine::Node& camera);
    void HandleDrop();
    void HandleInventory();
    void HandleInteract();
    void SetExamining(bool examining);
    // Empties the hand (ending an examination) and gives back what it held.
    Pickable* LetGo();
    void PlayPickUpSound(const InventoryItem& item);
    // Freezes the player while a cut-scene, an examination or a docking holds the view.
    void ApplyFreeze();
    void StepDock(engine::Node& camera);
    void ReportOnce(engine::FaultLatch& latch, std::string_view fault);

    ReachRay ray_;
    Hand hand_;
    Inventory inventory_;
    DockCamera dock_;
    CutSceneCount cutScenes_;

    engine::FaultLatch reportedNoCamera_;
    engine::FaultLatch reportedNoInput_;
    engine::FaultLatch reportedNoPlayer_;
};

void RegisterInteractionTypes();
void ResetInteractionStatics();

}  // namespace kit
