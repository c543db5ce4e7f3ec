/*
 * Turns distance walked into step sounds. Update adds up horizontal movement and calls Step at
 * each full stride; Step asks SoundsAt for the surface's clips and plays the next one, with pitch
 * and volume worked out from the values Start read off the source. The step counter drives both
 * the choice of clip and the pitch variation, so the same walk over the same floors sounds the
 * same each time.
 */
#include "game/sound/footsteps.h"

#include <algorithm>
#include <cmath>

#include "engine/faults.h"
#include "engine/media/audio_source.h"
#include "engine/registration.h"
#include "engine/scene.h"
#include "kit/player_controller.h"

namespace game {

namespace {

// Farther than this in one frame is a teleport or a reset, not a walk.
constexpr float kLongestFrameStride = 1.0f;

// -1..1 for the n-th step, the same in every run: steps never draw on the world's random numbers, so
// hearing them changes nothing of the game's story.
float Jitter(unsigned step) {
    // Unsigned overflow wraps by definition and serves here to scatter neighbouring steps. Adding
    // 1 keeps step 0 from giving 0, which would put the first step at the lowest pitch.
    const unsigned mixed = (step + 1) * 2654435761u;
    // One byte, 0..255, is mapped to -1..1: step 0 yields 55, so about -0.57, and with a
    // PitchJitter of 0.06 its pitch is about 0.966 of the source's own.
    return static_cast<float>((mixed >> 16) & 0xFFu) / 127.5f - 1;
}

}  // namespace

bool MorvFloorSurface::Holds(glm::vec3 point) const {
    const glm::vec3 centre = node().position();
    const glm::vec3 half = node().lossyScale() * 0.5f;
    // Height is ignored, and so is the object's rotation: the box lies along the world's x and z
    // axes, edges included.
    return std::abs(point.x - centre.x) <= half.x && std::abs(point.z - centre.z) <= half.z;
}

void MorvFootsteps::Start() {
    source_ = object().GetComponent<engine::AudioSource>();
    walker_ = object().GetComponentInParent<kit::PlayerController>();
    if (source_) {
        // Kept apart because Step overwrites the source's values; scaling those again at each step
        // would make them drift.
        volume_ = source_->volume;
        pitch_ = source_->pitch;
    }
    std::vector<MorvFloorSurface*> floors;
    object().scene().FindObjectsOfType(floors);
    // The list is made once, so floors created later are not heard, while those switched off are
    // skipped at lookup.
    floors_.assign(floors.begin(), floors.end());
    last_ = node().position();
}

void MorvFootsteps::Update() {
    const glm::vec3 feet = node().position();
    const glm::vec2 moved{feet.x - last_.x, feet.z - last_.z};
    // Updated before the early return, so a jump or teleport is dropped for good and not counted
    // in the next frame.
    last_ = feet;
    const float stride = glm::length(moved);
    // A walker without a PlayerController counts as always on the ground.
    const bool onGround = !walker_ || walker_->isGrounded();
    if (stride > kLongestFrameStride || !onGround) {
        return;
    }
    walked_ += stride;
    if (walked_ >= StrideLength && StrideLength > 0) {
        // The remainder carries over: 0.70 m plus 0.10 m passes a stride of 0.75 m and leaves 0.05
        // m. A frame that covers several short strides still gives one step.
        walked_ = std::fmod(walked_, StrideLength);
        Step(feet);
    }
}

void MorvFootsteps::Step(glm::vec3 feet) {
    if (!source_) {
        engine::ReportFault(missing_, *this, "no AudioSource on its object; the steps are not heard");
        return;
    }
    const MorvStepSounds* sounds = SoundsAt(feet);
    if (!sounds || sounds->Clips.empty()) {
        return;
    }
    source_->clip = sounds->Clips[steps_ % sounds->Clips.size()];
    source_->pitch = pitch_ * (1 + PitchJitter * Jitter(steps_));
    source_->volume = volume_ * (walker_ && walker_->isCrouching() ? CrouchVolume : 1.0f);
    source_->Play();
    // Counted only when a clip was played, so a silent floor does not use up a turn. The count is
    // shared by the surfaces.
    ++steps_;
}

const MorvStepSounds* MorvFootsteps::SoundsAt(glm::vec3 feet) const {
    std::string_view surface;
    for (const engine::Ref<MorvFloorSurface>& floor : floors_) {
        if (floor && floor->isActiveAndEnabled() && floor->Holds(feet)) {
            surface = floor->Surface;
            // Where patches overlap, the first in the list decides.
            break;
        }
    }
    const auto named = [&](std::string_view name) {
        const auto found = std::find_if(Surfaces.begin(), Surfaces.end(),
                                        [&](const MorvStepSounds& sounds) { return sounds.Surface == name; });
        return found == Surfaces.end() ? nullptr : &*found;
    };
    const MorvStepSounds* own = named(surface);
    // A surface with no entry of its own falls back to the bare floor's; if that is missing too,
    // the result is null and Step stays silent.
    return own ? own : named("");
}

void RegisterFootstepTypes() {
    engine::Register<MorvFloorSurface>("game.MorvFloorSurface").Field("Surface", &MorvFloorSurface::Surface);
    engine::Register<MorvStepSounds>("game.MorvStepSounds")
        .Field("Surface", &MorvStepSounds::Surface)
        .Field("Clips", &MorvStepSounds::Clips);
    engine::Register<MorvFootsteps>("game.MorvFootsteps")
        .Field("StrideLength", &MorvFootsteps::StrideLength)
        .Field("PitchJitter", &MorvFootsteps::PitchJitter)
        .Field("CrouchVolume", &MorvFootsteps::CrouchVolume)
        .Field("Surfaces", &MorvFootsteps::Surfaces);
}

}  // namespace game
