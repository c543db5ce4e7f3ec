/*
 * Trigger volumes and the single manager share the work of a move. Entering a volume shows the
 * manager's button for that kind and leaves the volume's destination, focal point and sound in the
 * manager. Each volume's Update then asks the manager to look for presses, and a press runs the
 * operation in its kKinds row, which moves the player using the values left last. The button's
 * visibility is what ties a press to a place: an action whose button is not on screen does
 * nothing.
 */
#include "game/hiding/teleport.h"

#include "engine/clock.h"
#include "engine/faults.h"
#include "engine/instance_slot.h"
#include "engine/media/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/registration.h"
#include "game/adverts/morv_ads_controller.h"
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
    // Nothing is a valid target until a volume is entered, so the values are cleared and the
    // buttons hidden together. Unset buttons are skipped.
    Destination = glm::vec3(0);
    FocalPosition = glm::vec3(0);
    MoveSound.Reset();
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
    // Comes after the move, so a level without an adverts controller still hides the player.
    if (auto* ads = Need<MorvAdsController>(*this)) {
        ads->ShowAdsOnHideOut();
    }
}

void MorvTeleportManager::Expose() {
    MovePlayer();
}

void MorvTeleportManager::MovePlayer() {
    kit::Player* player = Need<kit::Player>(*this);
    // Without a player there is no move, no sound and no turn of the view.
    if (!player) {
        return;
    }
    player->object().node().SetPosition(Destination);
    // Empty for a volume without an audio source; the move is then silent.
    if (MoveSound) {
        MoveSound->Play();
    }
    if (kit::PlayerController* controller = player->controller()) {
        controller->MorvTeleport(FocalPosition);
    } else {
        engine::ReportFault(*this, "the player has no PlayerController; the view is not turned");
    }
}

// Searches the table by its kind field and not by position, so rows can be reordered without
// breaking the lookup. Callers must check for null.
const HidingKind* KindRow(MorvTeleportTrigger::Type kind) {
    for (const HidingKind& row : kKinds) {
        if (row.kind == kind) {
            return &row;
        }
    }
    return nullptr;
}

// Every spot polls, but one press is one move and one hide-out moment however many spots the level has:
// the first spot to poll in a frame takes that frame's presses.
void MorvTeleportManager::TakePresses(const kit::InputManager& input) {
    const uint64_t frame = time().frameCount;
    // With five spots in the level, the first call of a frame goes on to the presses and the other
    // four return here. The stored value starts at 0 and frames count from 1, so the first frame
    // is not mistaken for one already handled.
    if (frame == pressesTakenInFrame_) {
        return;
    }
    // Set before the polling, so the frame is used up whether or not a press is found.
    pressesTakenInFrame_ = frame;
    for (const HidingKind& row : kKinds) {
        // The row holds a pointer to a member, which picks this manager's own button. The check of
        // the whole hierarchy also refuses a button that is active itself but sits under a hidden
        // parent, such as a switched-off canvas.
        const engine::SceneObject* button = (this->*row.button).get();
        if (input.GetButtonDown(row.action) && button && button->activeInHierarchy()) {
            (this->*row.operation)();
        }
    }
}

void MorvTeleportTrigger::UIbuttonState(bool Isactive) {
    MorvTeleportManager* manager = Need<MorvTeleportManager>(*this);
    if (!manager) {
        return;
    }
    const HidingKind* row = KindRow(type);
    if (!row) {
        return;
    }
    // The arrow to the row binds first: row->button gives the member pointer, which is then
    // applied to the manager.
    engine::SceneObject* button = (manager->*row->button).get();
    if (!button) {
        engine::ReportFault(*this, "the MorvTeleportManager has no button of this kind");
        return;
    }
    button->SetActive(Isactive);
    // The true argument lets the search reach inactive objects, needed when the line above has
    // just hidden the button.
    if (auto* sprite = button->GetComponentInChildren<touch::ButtonSprite>(true)) {
        sprite->SetSprite(BtnSprite);
    } else {
        engine::ReportFault(*this, "button \"" + button->name() + "\" has no ButtonSprite");
    }
}

void MorvTeleportTrigger::Update() {
    const kit::InputManager* input = kit::InputManager::Instance();
    MorvTeleportManager* manager = MorvTeleportManager::Instance();
    if (!input || !manager) {
        engine::ReportFault(missingService_, *this,
                            "no InputManager or MorvTeleportManager; presses are not seen");
        return;
    }
    // Called from every volume, whether or not the player is inside; the manager sorts out repeats
    // and hidden buttons.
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
    // Both nodes are needed, so a half-configured volume cannot pair its own destination with
    // another's focal point.
    if (Destination && Focal) {
        // Positions are copied on entry; a node that moves while the player stands in the volume
        // is not followed until the next entry.
        manager->Destination = Destination->position();
        manager->FocalPosition = Focal->position();
        // Assigned even when the volume has no audio source, which clears the previous volume's
        // sound so that it does not play for this one.
        manager->MoveSound = object().GetComponent<engine::AudioSource>();
    } else {
        engine::ReportFault(*this, "Destination or Focal is not set; the manager keeps its destination");
    }
}

void MorvTeleportTrigger::OnTriggerExit(engine::Collider& other) {
    if (other.object().CompareTag("Player")) {
        // Only the button is hidden. The manager keeps the destination, focal point and sound
        // until another volume is entered.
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
    engine::RegisterEnum<MorvTeleportTrigger::Type>({{MorvTeleportTrigger::Type::Teleport, "Teleport"},
                                                     {MorvTeleportTrigger::Type::Hide, "Hide"},
                                                     {MorvTeleportTrigger::Type::Expose, "Expose"}});
    engine::Register<MorvTeleportTrigger>("game.MorvTeleportTrigger")
        // "type" names the component itself in a scene file, so the kind is read under "kind".
        .Field("kind", &MorvTeleportTrigger::type)
        .Field("Destination", &MorvTeleportTrigger::Destination)
        .Field("BtnSprite", &MorvTeleportTrigger::BtnSprite)
        .Field("Focal", &MorvTeleportTrigger::Focal)
        .Operation("UIbuttonState", &MorvTeleportTrigger::UIbuttonState);
}

void ResetTeleportStatics() {
    // Leaves Instance() returning null until a manager wakes again.
    MorvTeleportManager::instance_.Reset();
}

}  // namespace game
