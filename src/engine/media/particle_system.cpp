/*
 * Tracks only whether a particle effect is playing and how far it is into its cycle; no particles
 * are simulated here. It advances with deltaTime, where audio sources use the unscaled time.
 */
#include "engine/media/particle_system.h"

#include <cmath>

#include "engine/clock.h"
#include "engine/registration.h"
#include "engine/scene_object.h"

namespace engine {

ParticleSystemRenderer* ParticleSystem::renderer() const {
    return object().GetComponent<ParticleSystemRenderer>();
}

void ParticleSystem::Play() {
    // Playing again while already playing changes nothing, so the running cycle is not restarted.
    if (!playing_) {
        playing_ = true;
        cycleTime_ = 0;
    }
}

void ParticleSystem::Stop() {
    playing_ = false;
    cycleTime_ = 0;
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) {
        Play();
    }
}

void ParticleSystem::OnDisable() {
    Stop();
}

void ParticleSystem::Update() {
    if (!playing_) {
        return;
    }
    cycleTime_ += time().deltaTime;
    if (cycleTime_ < duration) {
        return;
    }
    // Looping carries the overshoot on: 5.1 s in a 5 s cycle becomes 0.1. A duration of 0 stops
    // even a looping system, since fmod by 0 would give NaN.
    if (loop && duration > 0) {
        cycleTime_ = std::fmod(cycleTime_, duration);
    } else {
        Stop();
    }
}

void RegisterParticleSystemTypes() {
    Register<ParticleSystemRenderer>("ParticleSystemRenderer").Base<Renderer>();
    Register<ParticleSystem>("ParticleSystem")
        .Field("duration", &ParticleSystem::duration)
        .Field("loop", &ParticleSystem::loop)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Operation("Play", &ParticleSystem::Play)
        .Operation("Stop", &ParticleSystem::Stop);
}

}  // namespace engine
