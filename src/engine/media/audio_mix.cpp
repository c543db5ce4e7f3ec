/*
 * Works out how a source sounds to the listener and keeps the mix below a ceiling. Hear combines
 * volume, distance, direction and occlusion into gains and a direction; it takes occlusion as a
 * number, while IsOccluded answers the yes-or-no question with a line cast. Limiter then scales
 * finished sample frames and carries its gain from one buffer to the next.
 */
#include "engine/media/audio_mix.h"

#include <algorithm>
#include <cmath>

#include "engine/math.h"
#include "engine/media/audio_source.h"
#include "engine/physics/physics_scene.h"
#include "engine/scene_object.h"

namespace engine {

float DistanceGain(const AudioSource& source, float distance) {
    const float nearest = std::max(source.minDistance, 0.01f);
    // Tested first, so the maximum distance silences the source even when it is not above the
    // minimum.
    if (distance >= source.maxDistance) {
        return 0;
    }
    if (distance <= nearest) {
        return 1;
    }
    if (source.rolloffMode == AudioRolloffMode::Linear) {
        return std::clamp(1 - (distance - nearest) / std::max(source.maxDistance - nearest, 0.01f), 0.0f,
                          1.0f);
    }
    // With a minimum of 1, a distance of 4 gives 0.25.
    return nearest / distance;
}

HeardSound Hear(const AudioSource& source, glm::vec3 sourcePosition, const ListenerPose& listener,
                float occlusion) {
    HeardSound heard;
    const float volume = std::clamp(source.volume, 0.0f, 1.0f);
    const float blend = std::clamp(source.spatialBlend, 0.0f, 1.0f);
    if (blend == 0) {
        heard.gain = volume;
        return heard;
    }
    // The conjugate undoes a unit rotation, giving the offset in the listener's own axes.
    const glm::vec3 local = glm::conjugate(listener.rotation) * (sourcePosition - listener.position);
    const float distance = glm::length(local);
    const glm::vec3 placed = distance > 1e-4f ? local / distance : kForward;
    const glm::vec3 blended = SafeNormalize(kForward + (placed - kForward) * blend);
    // Half blended and directly behind, the two directions cancel to zero; the true direction is
    // used then.
    heard.direction = blended == glm::vec3(0) ? placed : blended;
    const float muffled = std::clamp(occlusion, 0.0f, 1.0f) * blend;
    // A blend of 0.5 with a distance gain of 0.25 gives 0.5 + 0.125 = 0.625 before volume and
    // muffling.
    heard.gain =
        volume * (1 - blend + blend * DistanceGain(source, distance)) * (1 - (1 - kOccludedGain) * muffled);
    heard.highGain = 1 - (1 - kOccludedHighGain) * muffled;
    return heard;
}

namespace {

// Whether `node` is `of` or lies above it.
bool IsAtOrAbove(const Node* node, const Node& of) {
    for (const Node* at = &of; at; at = at->parent()) {
        if (at == node) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool IsOccluded(PhysicsScene& physics, const AudioSource& source, glm::vec3 listenerPosition) {
    RaycastHit hit;
    if (!physics.Linecast(listenerPosition, source.node().position(), hit)) {
        return false;
    }
    // Hitting the source's own object or one above it does not count as an obstacle.
    return !IsAtOrAbove(hit.node, source.node());
}

Limiter::Limiter(int frequency, float ceiling, float releaseSeconds)
    : ceiling_(ceiling),
      release_(1 - std::exp(-1.0f / std::max(releaseSeconds * static_cast<float>(frequency), 1.0f))) {}

void Limiter::Process(float* samples, int frames, int channels) {
    for (int frame = 0; frame < frames; ++frame) {
        float* at = samples + static_cast<ptrdiff_t>(frame) * channels;
        float peak = 0;
        for (int c = 0; c < channels; ++c) {
            peak = std::max(peak, std::abs(at[c]));
        }
        const float allowed = peak > ceiling_ ? ceiling_ / peak : 1.0f;
        // Drops at once to what this frame allows but climbs back only by a fraction of the gap to
        // 1. One gain for all channels keeps the stereo balance.
        gain_ = std::min(allowed, gain_ + (1 - gain_) * release_);
        for (int c = 0; c < channels; ++c) {
            at[c] *= gain_;
        }
    }
}

}  // namespace engine
