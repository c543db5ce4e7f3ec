// Footsteps in time with a walk, for the player and the enemies alike: every stride walked across the
// floor, the audio source on the walker's object plays the next step of the surface underfoot. Patches of
// floor that sound their own way (rugs) carry a MorvFloorSurface.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/fault_latch.h"
#include "engine/media/audio_clip.h"
#include "engine/ref.h"

namespace engine {
class AudioSource;
}

namespace kit {
class PlayerController;
}

namespace game {

// A patch of floor with its own step sounds: the object's footprint, its position ± half its scale across
// x and z (the rug's own box).
class MorvFloorSurface : public engine::Component {
public:
    std::string Surface = "Rug";

    bool Holds(glm::vec3 point) const;
};

// The steps of one kind of floor; an empty Surface names the bare floor, heard wherever no surface lies.
struct MorvStepSounds {
    std::string Surface;
    std::vector<engine::AudioClipPtr> Clips;  // played in turn
};

class MorvFootsteps : public engine::Component {
public:
    float StrideLength = 0.75f;  // metres walked across the floor between two steps
    float PitchJitter = 0.06f;   // each step's pitch lies within this share of the source's own
    float CrouchVolume = 0.4f;   // the share of the source's volume a crouching player's steps have
    std::vector<MorvStepSounds> Surfaces;

    // The object walks from where it is now: takes its source, its surfaces and, for the player, the
    // controller that says whether it is on the ground and crouching.
    void Start() override;
    // Counts the ground walked since the last frame (not a jump, not a teleport) and steps at each stride.
    void Update() override;

private:
    void Step(glm::vec3 feet);
    const MorvStepSounds* SoundsAt(glm::vec3 feet) const;

    engine::Ref<engine::AudioSource> source_;
    engine::Ref<kit::PlayerController> walker_;
    std::vector<engine::Ref<MorvFloorSurface>> floors_;
    float volume_ = 1;  // the source's own volume and pitch, which each step varies
    float pitch_ = 1;
    glm::vec3 last_{0};
    float walked_ = 0;
    unsigned steps_ = 0;
    engine::FaultLatch missing_;
};

void RegisterFootstepTypes();

}  // namespace game
