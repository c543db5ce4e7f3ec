#include "game/hiding/teleport.h"

#include "engine/clock.h"
#include "engine/instance_slot.h"
#include "engine/physics/collider.h"
#include "engine/registration.h"
#include "game/adverts/morv_ads_controller.h"
#include "game/flow/flow_faults.h"
#include "kit/input_manager.h"
#include "kit/player.h"
#include "kit/player_controller.h"
#include "touch/button_sprite.h"

namespace game {

engine::Ref<MorvTeleportManager> MorvTeleportManager::instance_;

MorvTeleportManager* MorvTeleportManager::Instance() {
    return instance_.get();
}

void MorvTeleportManager::Wake() {
    engine::ClaimInstance(instance_, *this);
}

void MorvTeleportManager::Start() {
    Destination = glm::vec3(0);
    FocalPosition = glm::vec3(0);
    for (const engine::Ref<engine::SceneObject>& button : {TeleportBtn, HideButton, ExposeButton}) {
        if (button) {
            button->SetActive(false);
        }
    }
}

void MorvTeleportManager::Teleport() {
    MovePlayer();
}

void MorvTeleportManager::Hide() {
    MovePlayer();
    if (auto* ads = Need<MorvAdsController>(*this)) {
        ads->ShowAdsOnHideOut();
    }
}

void MorvTeleportManager::Expose() {
    MovePlayer();
}

void MorvTeleportManager::MovePlayer() {
    kit::Player* player = Need<kit::Player>(*this);
    if (!player) {
        return;
    }
    player->object().node().SetPosition(Destination);
    if (kit::PlayerController* controller = player->controller()) {
        controller->MorvTeleport(FocalPosition);
    } else {
        ReportMissing(*this, "the player has no PlayerController; the view is not turned");
    }
}

namespace {

// The manager's button field for a kind; null for a value outside the enumeration.
const engine::Ref<engine::SceneObject>* ButtonOfKind(const MorvTeleportManager& manager,
                                                     MorvTeleportTrigger::Type type) {
    switch (type) {
        case MorvTeleportTrigger::Type::Teleport:
            return &manager.TeleportBtn;
        case MorvTeleportTrigger::Type::Hide:
            return &manager.HideButton;
        case MorvTeleportTrigger::Type::Expose:
            return &manager.ExposeButton;
    }
    return nullptr;
}

// A press counts only while its button is on screen: the keyboard's keys reach the actions too, and
// must not carry the player off from anywhere in the house, or from the pause menu.
bool Pressed(const kit::InputManager& input, kit::Action action,
             const engine::Ref<engine::SceneObject>& button) {
    return input.GetButtonDown(action) && button && button->activeInHierarchy();
}

}  // namespace

// Every spot polls, but one press is one move and one hide-out moment however many spots the level has:
// the first spot to poll in a frame takes that frame's presses.
void MorvTeleportManager::TakePresses(const kit::InputManager& input) {
    const uint64_t frame = time().frameCount;
    if (frame == pressesTakenInFrame_) {
        return;
    }
    pressesTakenInFrame_ = frame;
    if (Pressed(input, kit::Action::MORV_TELEPORT, TeleportBtn)) {
        Teleport();
    }
    if (Pressed(input, kit::Action::MORV_HIDE, HideButton)) {
        Hide();
    }
    if (Pressed(input, kit::Action::MORV_EXPOSE, ExposeButton)) {
        Expose();
    }
}

void MorvTeleportTrigger::UIbuttonState(bool Isactive) {
    MorvTeleportManager* manager = Need<MorvTeleportManager>(*this);
    if (!manager) {
        return;
    }
    const engine::Ref<engine::SceneObject>* field = ButtonOfKind(*manager, type);
    if (!field) {
        return;
    }
    engine::SceneObject* button = field->get();
    if (!button) {
        ReportMissing(*this, "the MorvTeleportManager has no button of this kind");
        return;
    }
    button->SetActive(Isactive);
    if (auto* sprite = button->GetComponentInChildren<touch::ButtonSprite>(true)) {
        sprite->SetSprite(BtnSprite);
    } else {
        ReportMissing(*this, "button \"" + button->name() + "\" has no ButtonSprite");
    }
}

void MorvTeleportTrigger::Update() {
    const kit::InputManager* input = kit::InputManager::Instance();
    MorvTeleportManager* manager = MorvTeleportManager::Instance();
    if (!input || !manager) {
        ReportMissing(missingService_, *this, "no InputManager or MorvTeleportManager; presses are not seen");
        return;
    }
    manager->TakePresses(*input);
}

void MorvTeleportTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!other.object().CompareTag("Player")) {
        return;
    }
    UIbuttonState(true);
    MorvTeleportManager* manager = MorvTeleportManager::Instance();
    if (!manager) {
        return;  // reported by UIbuttonState
    }
    if (Destination && Focal) {
        manager->Destination = Destination->position();
        manager->FocalPosition = Focal->position();
    } else {
        ReportMissing(*this, "Destination or Focal is not set; the manager keeps its destination");
    }
}

void MorvTeleportTrigger::OnTriggerExit(engine::Collider& other) {
    if (other.object().CompareTag("Player")) {
        UIbuttonState(false);
    }
}

void RegisterTeleportTypes() {
    engine::Register<MorvTeleportManager>("game.MorvTeleportManager")
        .Field("TeleportBtn", &MorvTeleportManager::TeleportBtn)
        .Field("HideButton", &MorvTeleportManager::HideButton)
        .Field("ExposeButton", &MorvTeleportManager::ExposeButton)
        .Operation("Teleport", &MorvTeleportManager::Teleport)
        .Operation("Hide", &MorvTeleportManager::Hide)
        .Operation("Expose", &MorvTeleportManager::Expose);
    engine::RegisterEnum<MorvTeleportTrigger::Type>({"Teleport", "Hide", "Expose"});
    engine::Register<MorvTeleportTrigger>("game.MorvTeleportTrigger")
        // "type" names the component itself in a scene file, so the kind is read under "kind".
        .Field("kind", &MorvTeleportTrigger::type)
        .Field("Destination", &MorvTeleportTrigger::Destination)
        .Field("BtnSprite", &MorvTeleportTrigger::BtnSprite)
        .Field("Focal", &MorvTeleportTrigger::Focal)
        .Operation("UIbuttonState", &MorvTeleportTrigger::UIbuttonState);
}

void ResetTeleportStatics() {
    MorvTeleportManager::instance_.Reset();
}

}  // namespace game
