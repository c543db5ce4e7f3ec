// How the scene's sources are heard, as plain arithmetic the front end applies: each source's loudness,
// direction and muffling at the listener (the main camera), and the limiter on the master bus that keeps
// the mix from clipping.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class AudioSource;
class PhysicsScene;

// Where the ears are: the main camera's world position and rotation.
struct ListenerPose {
    glm::vec3 position{0};
    glm::quat rotation{1, 0, 0, 0};
};

// One source as the listener hears it.
struct HeardSound {
    float gain = 0;  // the source's volume after distance and walls, before the player's volumes
    // Where it comes from in the listener's frame, unit length: +x right, +y up, +z ahead. Its x is the
    // left/right balance, -1 all left to 1 all right; a 2-D source is straight ahead.
    glm::vec3 direction{0, 0, 1};
    float highGain = 1;  // 1: clear; lower: its high frequencies cut, as behind a wall
};

// How much of a muffled source is left: its loudness and its high frequencies, fully behind a wall.
inline constexpr float kOccludedGain = 0.5f;
inline constexpr float kOccludedHighGain = 0.15f;

// Loudness by distance in the source's roll-off: 1 up to minDistance; then minDistance / distance
// (Logarithmic) or a straight fall to 0 at maxDistance (Linear); 0 beyond maxDistance either way.
float DistanceGain(const AudioSource& source, float distance);

// The source at `sourcePosition` heard from `listener`; `occlusion` is how far it is behind a wall, 0 clear
// to 1 blocked. Its spatialBlend mixes between 2-D (flat, full volume, never muffled) and 3-D.
HeardSound Hear(const AudioSource& source, glm::vec3 sourcePosition, const ListenerPose& listener,
                float occlusion);

// Whether a solid collider stands on the line from the listener to the source, other than the colliders
// of the source's own object and of the objects above it (an enemy's body does not muffle its own voice).
bool IsOccluded(PhysicsScene& physics, const AudioSource& source, glm::vec3 listenerPosition);

// The master bus's peak limiter: no sample leaves it louder than `ceiling`. A peak over the ceiling turns
// the gain down at once, and it comes back up over `releaseSeconds`; below the ceiling it changes nothing.
class Limiter {
public:
    explicit Limiter(int frequency, float ceiling = 0.89f, float releaseSeconds = 0.3f);
    // Limits `frames` frames of `channels` interleaved samples in place.
    void Process(float* samples, int frames, int channels);
    float gain() const { return gain_; }

private:
    float ceiling_;
    float release_;  // the share of the way back to full gain made per sample frame
    float gain_ = 1;
};

}  // namespace engine
