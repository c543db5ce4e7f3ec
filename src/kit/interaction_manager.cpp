#include "kit/interaction_manager.h"

#include <algorithm>

#include "engine/instance_slot.h"
#include "engine/media/audio_source.h"
#include "engine/media/camera.h"
#include "engine/media/screen.h"
#include "engine/physics/physics_scene.h"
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

namespace {

// Held objects leave the interaction ray and the player's sweeps alone while in the hand.
constexpr int kIgnoreRaycastLayer = 2;

}  // namespace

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

void InteractionManager::BeginCutScene(bool showCursor) {
    if (cutSceneHolders_++ == 0) {
        beforeCutSceneBegin();
        hideCursorAtEnd_ = false;
        ApplyFreeze();
    }
    if (showCursor) {
        engine::Cursor::visible = true;
        engine::Cursor::locked = false;
    }
}

void InteractionManager::EndCutScene(bool hideCursor) {
    if (cutSceneHolders_ == 0) {
        return;
    }
    hideCursorAtEnd_ = hideCursorAtEnd_ || hideCursor;
    if (--cutSceneHolders_ > 0) {
        return;
    }
    beforeCutSceneEnd();
    ApplyFreeze();
    if (hideCursorAtEnd_) {
        engine::Cursor::visible = false;
        engine::Cursor::locked = true;
    }
}

engine::SceneObject* InteractionManager::heldObject() const {
    Pickable* held = held_.get();
    return held ? &held->object() : nullptr;
}

HeldKind InteractionManager::heldKind() const {
    Pickable* held = held_.get();
    return held ? held->kind() : HeldKind::None;
}

bool InteractionManager::PickUp(Pickable& pickable) {
    if (held_ || !pickable.object().activeInHierarchy()) {
        return false;
    }
    engine::Node* camera = CameraNode();
    if (!camera) {
        return false;
    }
    engine::Node& node = pickable.node();
    pickable.RememberOrigin();
    pickable.object().SetLayer(kIgnoreRaycastLayer);
    node.SetParent(camera, true);
    node.SetLocalPosition({0, 0, holdDistance});
    held_ = &pickable;
    return true;
}

void InteractionManager::Release(Pickable& pickable) {
    SetExamining(false);
    pickable.RestoreOrigin();
    held_ = nullptr;
}

void InteractionManager::PutDown(bool returnToOrigin) {
    Pickable* held = held_.get();
    if (!held) {
        return;
    }
    Release(*held);
    if (returnToOrigin) {
        held->PlaceAtOrigin();
    } else {
        held->Launch(glm::vec3(0));
    }
    released_ = held;
}

void InteractionManager::Toss() {
    engine::Node* camera = CameraNode();
    if (!camera) {
        return;
    }
    if (held_) {
        PutDown(false);
    }
    Pickable* tossed = released_.get();
    if (tossed && tossed->inFlight()) {
        tossed->Launch(camera->forward() * tossSpeed);
    }
}

void InteractionManager::ClearHeldObject() {
    if (Pickable* held = held_.get()) {
        Release(*held);
    }
}

void InteractionManager::AddToInventory(InventoryItem& item) {
    if (std::find(inventory_.begin(), inventory_.end(), &item) != inventory_.end()) {
        return;
    }
    if (held_ == &item) {
        Release(item);
    }
    inventory_.push_back(&item);
    item.object().SetActive(false);
    if (!item.pickUpSound) {
        return;
    }
    engine::AudioSource* source = audio.get();
    if (!source) {
        log().Error("'" + object().name() + "' has no audio source for the pick-up sound of '" +
                    item.object().name() + "'");
        return;
    }
    source->clip = item.pickUpSound;
    source->Play();
}

bool InteractionManager::UseInventoryItem(size_t index) {
    if (held_ || index >= inventory_.size()) {
        return false;
    }
    InventoryItem* item = inventory_[index].get();
    if (!item) {
        inventory_.erase(inventory_.begin() + static_cast<std::ptrdiff_t>(index));
        return false;
    }
    item->object().SetActive(true);
    if (!PickUp(*item)) {
        item->object().SetActive(false);
        return false;
    }
    inventory_.erase(inventory_.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

bool InteractionManager::isDocking() const {
    return docked_ || dockProgress_ > 0;
}

void InteractionManager::Dock(engine::Node& dockPoint) {
    engine::Node* camera = CameraNode();
    if (!camera) {
        return;
    }
    if (!isDocking()) {
        cameraHomePosition_ = camera->localPosition();
        cameraHomeRotation_ = camera->localRotation();
    }
    dockPoint_ = &dockPoint;
    docked_ = true;
    ApplyFreeze();
}

void InteractionManager::Undock() {
    docked_ = false;
}

void InteractionManager::StepDock(engine::Node& camera) {
    if (!isDocking()) {
        return;
    }
    engine::Node* dockPoint = dockPoint_.get();
    const float step = dockSeconds > 0 ? time().deltaTime / dockSeconds : 1.0f;
    dockProgress_ =
        dockPoint && docked_ ? std::min(1.0f, dockProgress_ + step) : std::max(0.0f, dockProgress_ - step);
    if (dockProgress_ == 0 || !dockPoint) {
        // Home again, or the dock point is gone: the camera returns to its own place at once.
        camera.SetLocalPosition(cameraHomePosition_);
        camera.SetLocalRotation(cameraHomeRotation_);
        dockProgress_ = 0;
        docked_ = false;
        dockPoint_ = nullptr;
        ApplyFreeze();
        return;
    }
    const engine::Node* parent = camera.parent();
    const glm::vec3 homePosition = parent ? parent->TransformPoint(cameraHomePosition_) : cameraHomePosition_;
    const glm::quat homeRotation = parent ? parent->rotation() * cameraHomeRotation_ : cameraHomeRotation_;
    camera.SetPositionAndRotation(glm::mix(homePosition, dockPoint->position(), dockProgress_),
                                  glm::slerp(homeRotation, dockPoint->rotation(), dockProgress_));
}

void InteractionManager::ChangeLookSensitivityFromMenu(float value) {
    InputManager* input = InputManager::Instance();
    if (!input) {
        log().Error("'" + object().name() +
                    "' cannot change the look sensitivity: there is no input manager");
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
        inReach_ = nullptr;
        ReportOnce(reportedNoCamera_, "has no camera to look from");
        return;
    }
    if (examining_ && !held_) {
        SetExamining(false);  // the examined object was destroyed in the hand
    }
    StepDock(*camera);
    FindInteractable(*camera);
    const InputManager* input = InputManager::Instance();
    if (!input) {
        ReportOnce(reportedNoInput_, "has no input manager to read");
        return;
    }
    if (!inCutScene()) {
        HandleActions(*input, *camera);
    }
}

void InteractionManager::FindInteractable(engine::Node& camera) {
    engine::RaycastHit hit;
    Interactable* found = nullptr;
    if (reach > 0 && scene().physics().Raycast(camera.position(), camera.forward(), hit, reach)) {
        Interactable* target = hit.node->object().GetComponentInParent<Interactable>();
        found = target && target->isActiveAndEnabled() ? target : nullptr;
    }
    inReach_ = found;
}

void InteractionManager::HandleActions(const InputManager& input, engine::Node& camera) {
    if (input.GetButtonDown(Action::MORV_DROP)) {
        HandleDrop();
    }
    if (input.GetButtonDown(Action::Examine) && heldKind() == HeldKind::Examinable) {
        SetExamining(!examining_);
    }
    if (input.GetButtonDown(Action::PutBack)) {
        PutDown(true);
    }
    if (input.GetButtonDown(Action::Toss) && !examining_) {
        Toss();
    }
    if (input.GetButtonDown(Action::Inventory)) {
        HandleInventory();
    }
    if (input.GetButtonDown(Action::Interact)) {
        HandleInteract();
    }
    if (examining_) {
        TurnExamined(input, camera);
    }
}

void InteractionManager::HandleDrop() {
    if (!held_ || examining_ || isDocking()) {
        return;
    }
    PutDown(false);
    Toss();
    if (engine::Node* camera = CameraNode()) {
        FindInteractable(*camera);
    }
}

void InteractionManager::HandleInventory() {
    if (Pickable* held = held_.get(); held && held->kind() == HeldKind::InventoryItem) {
        AddToInventory(static_cast<InventoryItem&>(*held));
    } else if (!held && !inventory_.empty()) {
        UseInventoryItem(inventory_.size() - 1);
    }
}

void InteractionManager::HandleInteract() {
    Interactable* target = inReach_.get();
    if (!target) {
        if (docked_) {
            Undock();
        }
        return;
    }
    // A full hand can still open doors and press buttons, but takes nothing more.
    if (held_ && dynamic_cast<Pickable*>(target)) {
        return;
    }
    target->Interact(*this);
}

void InteractionManager::TurnExamined(const InputManager& input, engine::Node& camera) {
    Pickable* held = held_.get();
    if (!held) {
        return;
    }
    const glm::vec2 turn = input.look() * examineTurnSpeed;
    held->node().Rotate(camera.up(), turn.x, engine::Space::World);
    held->node().Rotate(camera.right(), -turn.y, engine::Space::World);
}

void InteractionManager::SetExamining(bool examining) {
    if (examining == examining_) {
        return;
    }
    examining_ = examining;
    if (Pickable* held = held_.get()) {
        held->node().SetLocalPosition({0, 0, examining ? examineDistance : holdDistance});
    }
    ApplyFreeze();
}

void InteractionManager::ApplyFreeze() {
    Player* player = Player::Instance();
    if (!player) {
        ReportOnce(reportedNoPlayer_, "has no player to freeze");
        return;
    }
    const bool frozen = inCutScene() || examining_ || isDocking();
    if (PlayerController* controller = player->controller()) {
        controller->SetFrozen(frozen);
    }
    if (LookController* look = player->lookController()) {
        look->SetFrozen(frozen);
    }
}

void InteractionManager::ReportOnce(engine::FaultLatch& latch, std::string_view fault) {
    latch.Report(log(), engine::LogLevel::Error,
                 [&] { return "'" + object().name() + "' " + std::string(fault); });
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

void ResetInteractionStatics() {
    InteractionManager::instance_ = nullptr;
}

}  // namespace kit
