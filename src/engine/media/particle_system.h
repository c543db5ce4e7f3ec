// Particle effects: an emitter that plays for a duration, drawn by its particle renderer in that
// renderer's material.
#pragma once

#include <tuple>

#include "engine/media/renderer.h"

namespace engine {

// Draws the particles of the ParticleSystem on its object; its box is the emitter's unit cube.
class ParticleSystemRenderer : public Renderer {
public:
    Bounds MeshBounds() const override { return PrimitiveBounds(PrimitiveType::Cube); }
};

class ParticleSystem : public Component {
public:
    using RequiredComponents = std::tuple<ParticleSystemRenderer>;

    float duration = 5;  // seconds of game time one cycle of emission lasts
    bool loop = true;
    bool playOnAwake = true;

    // Starts from the beginning unless already playing.
    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    float cycleTime() const { return cycleTime_; }  // seconds into the current cycle
    ParticleSystemRenderer* renderer() const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    bool playing_ = false;
    float cycleTime_ = 0;
};

void RegisterParticleSystemTypes();

}  // namespace engine
