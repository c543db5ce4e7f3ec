/*
 * Implements the level's small props and registers them with the engine. The four components work
 * independently of one another; MorvDestroyEffects alone passes its work on, to BurstEffect. The
 * destructible prop and the button capture their poses in Start or Wake and act on them later, so
 * a move in between is not followed. Delays run through the engine's timed calls, a routine or a
 * counter in Update.
 */
#include "game/props/props.h"

#include "engine/math.h"
#include "engine/media/audio_source.h"
#include "engine/media/particle_system.h"
#include "engine/registration.h"
#include "engine/faults.h"
#include "kit/activatable.h"
#include "kit/player.h"

namespace game {

namespace {
constexpr float kEffectLifetime = 3;
constexpr float kResetDelay = 1;
constexpr float kTeleportDelay = 0.1f;
}  // namespace

void BurstEffect(engine::Scene& scene, const engine::Prefab& effect, glm::vec3 position, glm::vec3 normal,
                 const engine::Material& material) {
    engine::SceneObject* copy = scene.Instantiate(effect, position, glm::quat(1, 0, 0, 0));
    if (!copy) {
        return;  // the scene reported why the effect did not load
    }
    // This replaces the rotation given at creation, so the effect's direction comes from the
    // normal alone.
    copy->node().SetRotation(engine::LookRotation(normal));
    if (auto* particles = copy->GetComponentInChildren<engine::ParticleSystemRenderer>(true)) {
        particles->material = material;
    } else {
        scene.world().log().Error("Effect \"" + effect.path +
                                  "\" has no particle renderer to draw in the material");
    }
    // The delayed removal is scheduled even when no renderer was found, so a faulty effect does
    // not stay in the scene.
    scene.Destroy(*copy, kEffectLifetime);
}

void MorvDestroyEffects::Start() {
    if (const auto* mesh = object().GetComponent<engine::MeshRenderer>()) {
        matfx = mesh->material;
    } else {
        ReportFault(
            *this, "\"" + object().name() + "\" has no MeshRenderer; its particles keep their own material");
    }
    // Taken now because SpawnParticles may run much later; the burst appears at this place
    // whatever has happened to the prop since.
    position = node().position();
    normal = node().forward();
}

void MorvDestroyEffects::SpawnParticles() {
    // Returning here also skips the removal below, so a prop without an effect cannot be broken
    // away.
    if (DestroyFX.empty()) {
        return;
    }
    BurstEffect(scene(), DestroyFX, position, normal, matfx);
    scene().Destroy(object());
}

void MorvStarToskel::Start() {
    // The lookup happens once, so a player object tagged after this point is not picked up.
    PlayerPosition = scene().FindWithTag("Player");
}

void MorvStarToskel::Update() {
    if (const engine::SceneObject* player = PlayerPosition.get()) {
        const glm::vec3 target = player->node().position();
        node().LookAt({target.x, node().position().y, target.z});
    }
}

// Each call asks for its own delayed Reset; clearing a prompt that is already empty changes
// nothing.
void MorvResetInteractinText::ResetInteractionString() {
    Invoke("Reset", kResetDelay);
}

void MorvResetInteractinText::Reset() {
    engine::FaultLatch emptyEntry;  // one line per reset, however many entries are empty
    for (const engine::Ref<kit::ActivatableInteractable>& lock : Locks) {
        if (lock) {
            lock->interactionText.clear();
        } else {
            ReportFault(emptyEntry, *this, "an entry of Locks is not set");
        }
    }
}

void DemoGenericButton::Wake() {
    upPosition = node().position();
    // With the up axis at (0, 1, 0) and the default distance of 0.07, a button at height 1 goes to
    // 1.07; a negative distance moves it the other way.
    downPosition = upPosition + node().up() * actionDistance;
    buttonSpeaker = object().GetComponent<engine::AudioSource>();
}

void DemoGenericButton::PressButton() {
    pressCounter = pressTime;
    node().SetPosition(downPosition);
    // Without a speaker only the sound is skipped; the press and the teleport go ahead.
    if (Has(*this, buttonSpeaker, "the AudioSource on the button")) {
        buttonSpeaker->Play();
    }
    // The routine runs beside the counter: with the default pressTime of 0.2 s, the player is
    // moved at 0.1 s, before the button comes back up.
    StartRoutine(Teleporte());
}

engine::Routine DemoGenericButton::Teleporte() {
    co_await engine::Seconds{kTeleportDelay};
    kit::Player* player = Need<kit::Player>(*this);
    // A missing player or destination ends the routine here, with the player left in place.
    if (!player || !Has(*this, destinationTransform, "destinationTransform")) {
        co_return;
    }
    player->object().node().SetPosition(destinationTransform->position());
}

void DemoGenericButton::Update() {
    if (pressCounter <= 0) {
        return;
    }
    pressCounter -= time().deltaTime;
    // Tested after the subtraction, so the button returns in the same frame in which the time runs
    // out.
    if (pressCounter <= 0) {
        node().SetPosition(upPosition);
    }
}

void RegisterPropTypes() {
    engine::Register<MorvDestroyEffects>("game.MorvDestroyEffects")
        .Field("DestroyFX", &MorvDestroyEffects::DestroyFX)
        .Operation("SpawnParticles", &MorvDestroyEffects::SpawnParticles);
    engine::Register<MorvStarToskel>("game.MorvStarToskel");
    // The name "Reset" registered here is the one that ResetInteractionString passes to Invoke.
    engine::Register<MorvResetInteractinText>("game.MorvResetInteractinText")
        .Field("Locks", &MorvResetInteractinText::Locks)
        .Operation("ResetInteractionString", &MorvResetInteractinText::ResetInteractionString)
        .Operation("Reset", &MorvResetInteractinText::Reset);
    engine::Register<DemoGenericButton>("game.DemoGenericButton")
        .Field("destinationTransform", &DemoGenericButton::destinationTransform)
        .Field("pressTime", &DemoGenericButton::pressTime)
        .Field("actionDistance", &DemoGenericButton::actionDistance)
        .Operation("PressButton", &DemoGenericButton::PressButton);
}

}  // namespace game
