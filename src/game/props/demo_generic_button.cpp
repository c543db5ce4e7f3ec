/*
 * Moves a button between two positions fixed in Wake and teleports the player shortly after a
 * press. PressButton starts two independent timers: pressCounter, which Update runs down to raise
 * the button, and the Teleporte routine. Wake must come first, since both positions are computed
 * there.
 */
#include "game/props/demo_generic_button.h"

#include "engine/faults.h"
#include "engine/media/audio_source.h"
#include "engine/registration.h"
#include "engine/scene_object.h"
#include "kit/player.h"

namespace game {

namespace {
constexpr float kTeleportDelay = 0.1f;
}  // namespace

void DemoGenericButton::Wake() {
    upPosition = node().position();
    // Computed once, so a later change of actionDistance or of the button's place has no effect on
    // the travel.
    downPosition = upPosition + node().up() * actionDistance;
    buttonSpeaker = object().GetComponent<engine::AudioSource>();
}

void DemoGenericButton::PressButton() {
    // A press while the button is still down restarts the full pressTime and starts another
    // teleport.
    pressCounter = pressTime;
    node().SetPosition(downPosition);
    if (Has(*this, buttonSpeaker, "the AudioSource on the button")) {
        buttonSpeaker->Play();
    }
    StartRoutine(Teleporte());
}

engine::Routine DemoGenericButton::Teleporte() {
    co_await engine::Seconds{kTeleportDelay};
    // The player and the destination are looked up after the wait, so what counts is their state
    // at the moment of the move.
    kit::Player* player = Need<kit::Player>(*this);
    if (!player || !Has(*this, destinationTransform, "destinationTransform")) {
        co_return;
    }
    player->object().node().SetPosition(destinationTransform->position());
}

void DemoGenericButton::Update() {
    // At rest the counter is 0 or below, so the button is put back once per press and not every
    // frame.
    if (pressCounter <= 0) {
        return;
    }
    pressCounter -= time().deltaTime;
    if (pressCounter <= 0) {
        node().SetPosition(upPosition);
    }
}

void RegisterGenericButtonTypes() {
    engine::Register<DemoGenericButton>("game.DemoGenericButton")
        .Field("destinationTransform", &DemoGenericButton::destinationTransform)
        .Field("pressTime", &DemoGenericButton::pressTime)
        .Field("actionDistance", &DemoGenericButton::actionDistance)
        .Operation("PressButton", &DemoGenericButton::PressButton);
}

}  // namespace game
