#include "kit/interaction_manager.h"

#include "engine/media/audio_source.h"
#include "engine/media/camera.h"
#include "engine/media/screen.h"
#include "engine/physics/physics_scene.h"
#include "engine/registration.h"
#include "engine/scene.h"
#include "kit/interactable.h"
#include "kit/inventory_item.h"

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
    instance_ = this;
}

void InteractionManager::BeginCutScene(bool showCursor) {
    beforeCutSceneBegin();
    inCutScene_ = true;
    ApplyFreeze();
    if (showCursor) {
        engine::Cursor::visible = true;
        engine::Cursor::locked = false;
    }
}

void InteractionManager::EndCutScene(bool hideCursor) {
    beforeCutSceneEnd();
    inCutScene_ = false;
    ApplyFreeze();
    if (hideCursor) {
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
    pickable.originParent_ = node.parent();
    pickable.originPosition_ = node.position();
    pickable.originRotation_ = node.rotation();
    pickable.originLayer_ = pickable.object().layer();
    pickable.inFlight_ = false;
    pickable.object().SetLayer(kIgnoreRaycastLayer);
    node.SetParent(camera, true);
    node.SetLocalPosition({0, 0, holdDistance});
    held_ = &pickable;
    return true;
}

void InteractionManager::Release(Pickable& pickable) {
    SetExamining(false);
    pickable.node().SetParent(pickable.originParent_.get(), true);
    pickable.object().SetLayer(pickable.originLayer_);
    held_ = nullptr;
}

void InteractionManager::PutDown(bool returnToOrigin) {
    Pickable* held = held_.get();
    if (!held) {
        return;
    }
    Release(*held);
    if (returnToOrigin) {
        held->node().SetPositionAndRotation(held->originPosition_, held->originRotation_);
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
    SetExamining(false);
    held_ = nullptr;
}

void InteractionManager::AddToInventory(InventoryItem& item) {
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

bool InteractionManager::isDocking() const { return dock_ || dockMoving_; }

void InteractionManager::Dock(engine::Node& dockPoint) {
    dock_ = &dockPoint;
}

void InteractionManager::Undock() {
    dock_ = nullptr;
}

void InteractionManager::ChangeLookSensitivityFromMenu(float) {}

engine::Node* InteractionManager::CameraNode() const {
    if (engine::Node* camera = playerCamera.get()) {
        return camera;
    }
    engine::Camera* main = engine::Camera::main(scene());
    return main ? &main->node() : nullptr;
}

void InteractionManager::Update() {}

void InteractionManager::ApplyFreeze() {}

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
