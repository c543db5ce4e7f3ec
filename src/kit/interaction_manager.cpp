/*
 * Turns each frame's input into use of the world and ties the results to the player's freeze.
 * Update finds the camera, steps the dock trip, casts the ray and, outside cut-scenes, passes the
 * pressed actions to handlers that work on the hand, the inventory, the dock and the ray's target.
 * Changes to a cut-scene, an examination or a docking lead to ApplyFreeze, which works the freeze
 * out afresh from all three. Interactables receive the manager in Interact and can call back into
 * its public methods.
 */
#include "kit/interaction_manager.h"

#include "engine/faults.h"
#include "engine/instance_slot.h"
#include "engine/media/audio_source.h"
#include "engine/media/camera.h"
#include "engine/media/screen.h"
#include "engine/registration.h"
#include "engine/scene.h"
#include "kit/input_manager.h"
#include "kit/interactable.h"
#include "kit/inventory_item.h"
#include "kit/look_controller.h"
#include "kit/player.h"
#include "kit/player_controller.h"
#include "kit/setting_checks.h"

namespace kit {

engine::Delegate<> InteractionManager::beforeCutSceneBegin;
engine::Delegate<> InteractionManager::beforeCutSceneEnd;
engine::Ref<InteractionManager> InteractionManager::instance_;

InteractionManager* InteractionManager::Instance() {
    return instance_.get();
}

void InteractionManager::Wake() {
    // Set even with bad settings: the game's cut-scenes still go through this manager.
    engine::ClaimInstance(instance_, *this);
    SettingsValid(*this, {{reach >= 0, "reach must not be negative"},
                          {holdDistance > 0, "holdDistance must be above 0"},
                          {examineDistance > 0, "examineDistance must be above 0"},
                          {examineTurnSpeed >= 0, "examineTurnSpeed must not be negative"},
                          {tossSpeed >= 0, "tossSpeed must not be negative"},
                          {dockSeconds >= 0, "dockSeconds must not be negative"}});
}

// The scene started with the cursor free; the player looks around with it, unless a cut-scene that
// shows it is already under way.
void InteractionManager::Start() {
    if (!inCutScene()) {
        engine::Cursor::Capture();
    }
}

void InteractionManager::BeginCutScene(bool showCursor) {
    if (cutScenes_.Begin()) {
        // The count is already raised here, so inCutScene() is true inside the hook while this
        // cut-scene's freeze is not yet applied.
        beforeCutSceneBegin();
        ApplyFreeze();
    }
    if (showCursor) {
        engine::Cursor::Free();
    }
}

void InteractionManager::EndCutScene(bool hideCursor) {
    if (!cutScenes_.End(hideCursor)) {
        return;
    }
    beforeCutSceneEnd();
    // The player stays frozen if an examination or a docking still holds the view.
    ApplyFreeze();
    if (cutScenes_.hideCursorAtEnd()) {
        engine::Cursor::Capture();
    }
}

engine::SceneObject* InteractionManager::heldObject() const {
    Pickable* held = hand_.held();
    return held ? &held->object() : nullptr;
}

bool InteractionManager::PickUp(Pickable& pickable) {
    engine::Node* camera = CameraNode();
    return camera && hand_.Take(pickable, *camera, holdDistance);
}

Pickable* InteractionManager::LetGo() {
    SetExamining(false);
    return hand_.LetGo();
}

void InteractionManager::PutDown(bool returnToOrigin) {
    if (hand_.held()) {
        // Ending the examination first moves the object back to holdDistance, so a drop starts
        // from there, and lifts the examination's freeze.
        SetExamining(false);
        hand_.PutDown(returnToOrigin);
    }
}

void InteractionManager::Toss() {
    engine::Node* camera = CameraNode();
    if (!camera) {
        return;
    }
    // This launches a held object with no velocity, which puts it in flight for Throw to launch
    // again at tossSpeed. With an empty hand it does nothing, and Throw acts on the object
    // released before.
    PutDown(false);
    hand_.Throw(camera->forward() * tossSpeed);
}

void InteractionManager::ClearHeldObject() {
    if (hand_.held()) {
        LetGo();
    }
}

void InteractionManager::AddToInventory(InventoryItem& item) {
    // An item already stored gets no second entry and no second sound.
    if (inventory_.Contains(item)) {
        return;
    }
    // A held item gets its own parent and layer back before it is hidden; otherwise the hand would
    // stay full with a hidden object.
    if (hand_.held() == &item) {
        LetGo();
    }
    inventory_.Store(item);
    PlayPickUpSound(item);
}

void InteractionManager::PlayPickUpSound(const InventoryItem& item) {
    // An item without a sound is a valid setting and is not reported; a sound with no source to
    // play it is.
    if (!item.pickUpSound) {
        return;
    }
    engine::AudioSource* source = audio.get();
    if (!source) {
        engine::ReportFault(*this, "no audio source for the pick-up sound of '" + item.object().name() + "'");
        return;
    }
    source->clip = item.pickUpSound;
    source->Play();
}

bool InteractionManager::UseInventoryItem(size_t index) {
    if (hand_.held() || index >= inventory_.items().size()) {
        return false;
    }
    InventoryItem* item = inventory_.At(index);
    // The item was destroyed while stored, so only its empty entry is cleared away.
    if (!item) {
        inventory_.Remove(index);
        return false;
    }
    // The hand refuses inactive objects, so the item must be shown before PickUp. If that still
    // fails, it is hidden again and keeps its entry.
    item->object().SetActive(true);
    if (!PickUp(*item)) {
        item->object().SetActive(false);
        return false;
    }
    inventory_.Remove(index);
    return true;
}

void InteractionManager::Dock(engine::Node& dockPoint) {
    engine::Node* camera = CameraNode();
    if (!camera) {
        return;
    }
    dock_.Dock(*camera, dockPoint);
    ApplyFreeze();
}

void InteractionManager::Undock() {
    // The freeze stays on during the way back; StepDock lifts it once the camera is home.
    dock_.Undock();
}

void InteractionManager::StepDock(engine::Node& camera) {
    // A frame of 0.1 seconds with dockSeconds 0.5 gives a step of 0.2, so the trip takes about
    // five frames. With dockSeconds 0 the step is the whole way, which also avoids dividing by
    // zero.
    const float step = dockSeconds > 0 ? time().deltaTime / dockSeconds : 1.0f;
    if (dock_.Step(camera, step)) {
        ApplyFreeze();
    }
}

void InteractionManager::ChangeLookSensitivityFromMenu(float value) {
    InputManager* input = InputManager::Instance();
    if (!input) {
        engine::ReportFault(*this, "cannot change the look sensitivity: there is no input manager");
        return;
    }
    input->lookSensitivity = glm::vec2(value);
}

engine::Node* InteractionManager::CameraNode() const {
    if (engine::Node* camera = playerCamera.get()) {
        return camera;
    }
    engine::Camera* main = engine::Camera::main(scene());
    return main ? &main->node() : nullptr;
}

void InteractionManager::Update() {
    engine::Node* camera = CameraNode();
    if (!camera) {
        ray_.Clear();
        ReportOnce(reportedNoCamera_, "no camera to look from");
        return;
    }
    if (hand_.examining() && !hand_.held()) {
        // Without this the examining flag would stay set and keep the player frozen.
        SetExamining(false);  // the examined object was destroyed in the hand
    }
    // The dock step comes before the ray, so the ray starts from where the camera stands this
    // frame. Both go on during cut-scenes, which block only the actions.
    StepDock(*camera);
    FindInteractable(*camera);
    const InputManager* input = InputManager::Instance();
    if (!input) {
        ReportOnce(reportedNoInput_, "no input manager to read");
        return;
    }
    if (!inCutScene()) {
        HandleActions(*input, *camera);
    }
}

void InteractionManager::FindInteractable(const engine::Node& camera) {
    ray_.Cast(scene().physics(), camera, reach);
}

// Actions run in a fixed order, and each sees the hand as the earlier ones left it. With PutBack
// and Inventory pressed in one frame, the held object goes back first and the last stored item
// then comes into the empty hand.
void InteractionManager::HandleActions(const InputManager& input, const engine::Node& camera) {
    if (input.GetButtonDown(Action::MORV_DROP)) {
        HandleDrop();
    }
    if (input.GetButtonDown(Action::Examine) && heldKind() == HeldKind::Examinable) {
        SetExamining(!hand_.examining());
    }
    if (input.GetButtonDown(Action::PutBack)) {
        PutDown(true);
    }
    if (input.GetButtonDown(Action::Toss) && !hand_.examining()) {
        Toss();
    }
    if (input.GetButtonDown(Action::Inventory)) {
        HandleInventory();
    }
    if (input.GetButtonDown(Action::Interact)) {
        HandleInteract();
    }
    if (hand_.examining()) {
        hand_.TurnExamined(input.look() * examineTurnSpeed, camera);
    }
}

void InteractionManager::HandleDrop() {
    if (!hand_.held() || hand_.examining() || isDocking()) {
        return;
    }
    PutDown(false);
    Toss();
    if (engine::Node* camera = CameraNode()) {
        // The ray is cast again because the scene in front of the camera has changed, and an
        // Interact press later in this frame uses its target.
        FindInteractable(*camera);
    }
}

void InteractionManager::HandleInventory() {
    if (Pickable* held = hand_.held(); held && held->kind() == HeldKind::InventoryItem) {
        AddToInventory(static_cast<InventoryItem&>(*held));
    } else if (!held && !inventory_.empty()) {
        // The item stored last comes out first: with three stored, index 2.
        UseInventoryItem(inventory_.items().size() - 1);
    }
}

void InteractionManager::HandleInteract() {
    Interactable* target = ray_.target();
    if (!target) {
        // With nothing under the reticle, Interact leaves the dock point. A view already on its
        // way home needs no second undock.
        if (dock_.docked()) {
            Undock();
        }
        return;
    }
    // A full hand can still open doors and press buttons, but takes nothing more.
    if (hand_.held() && dynamic_cast<Pickable*>(target)) {
        return;
    }
    target->Interact(*this);
}

void InteractionManager::SetExamining(bool examining) {
    // The freeze is worked out again only when the examining state really changed, so callers may
    // end an examination that is not running.
    if (hand_.SetExamining(examining, examining ? examineDistance : holdDistance)) {
        ApplyFreeze();
    }
}

void InteractionManager::ApplyFreeze() {
    Player* player = Player::Instance();
    if (!player) {
        ReportOnce(reportedNoPlayer_, "no player to freeze");
        return;
    }
    // One value from all three causes lets them overlap: a cut-scene that ends while the view is
    // docked leaves the player frozen.
    const bool frozen = inCutScene() || hand_.examining() || isDocking();
    if (PlayerController* controller = player->controller()) {
        controller->SetFrozen(frozen);
    }
    if (LookController* look = player->lookController()) {
        look->SetFrozen(frozen);
    }
}

void InteractionManager::ReportOnce(engine::FaultLatch& latch, std::string_view fault) {
    engine::ReportFault(latch, *this, fault);
}

void RegisterInteractionTypes() {
    engine::Register<InteractionManager>("kit.InteractionManager")
        .Field("playerCamera", &InteractionManager::playerCamera)
        .Field("reach", &InteractionManager::reach)
        .Field("holdDistance", &InteractionManager::holdDistance)
        .Field("examineDistance", &InteractionManager::examineDistance)
        .Field("examineTurnSpeed", &InteractionManager::examineTurnSpeed)
        .Field("tossSpeed", &InteractionManager::tossSpeed)
        .Field("dockSeconds", &InteractionManager::dockSeconds)
        .Field("audio", &InteractionManager::audio)
        .Operation("ChangeLookSensitivityFromMenu", &InteractionManager::ChangeLookSensitivityFromMenu)
        .Operation("BeginCutScene", &InteractionManager::BeginCutScene)
        .Operation("EndCutScene", &InteractionManager::EndCutScene);
}

// Forgets the manager without destroying it; Instance() then gives null until a manager wakes.
void ResetInteractionStatics() {
    InteractionManager::instance_ = nullptr;
}

}  // namespace kit
