/*
 * Hears playing sounds by reading the sample values at each source's current playback position.
 * The finder yields tagged nodes, UpdateAudioSources turns them into a list of sources at the
 * moment audioCachePoint names, and Evaluate walks that list. A source's samples are read and
 * faded only if it is nearer than the best so far, so the walk ends on the nearest audible one.
 */
#include "agent/triggers/audio_trigger.h"

#include <array>
#include <cmath>
#include <limits>

#include "agent/mindrels.h"
#include "agent/triggers/seek_target.h"
#include "engine/math.h"
#include "engine/media/audio_source.h"
#include "engine/node.h"
#include "engine/registration.h"
#include "engine/scene_object.h"

namespace Mindrel {

void AudioTrigger::Wake() {
    BaseTrigger::Wake();
    if (audioCachePoint == CachePoint::AtWake) {
        UpdateAudioSources();
    }
}

void AudioTrigger::Init(Mindrels&) {
    if (audioCachePoint == CachePoint::StateChanged) {
        UpdateAudioSources();
    }
}

void AudioTrigger::UpdateAudioSources() {
    foundSources_.clear();
    for (const engine::Ref<engine::Node>& candidate : objectFinder->GetTransforms()) {
        candidate->object().GetComponentsInChildren(foundSources_, true);
    }
    // The list is kept between frames, so it holds refs that Evaluate tests before use; the raw
    // pointers serve only this search.
    audioSources.assign(foundSources_.begin(), foundSources_.end());
}

bool AudioTrigger::Evaluate(Mindrels& fsm) {
    // This rebuilds only the list of sources; which nodes are searched still follows the finder's
    // own cachePoint.
    if (audioCachePoint == CachePoint::EveryFrame) {
        UpdateAudioSources();
    }
    const glm::vec3 agentPosition = fsm.node().position();
    const engine::AudioSource* best = nullptr;
    float limit = std::numeric_limits<float>::infinity();
    for (const engine::Ref<engine::AudioSource>& source : audioSources) {
        if (!source || !source->isPlaying() || !source->clip) {
            continue;
        }
        const float sqrDistance = engine::SquaredDistance(source->node().position(), agentPosition);
        // With audible sources at squared distances 9, 16 and 4, the first is pinned, the second
        // is skipped unread and the third replaces the first.
        if (sqrDistance < limit && CheckAudioSource(*source, sqrDistance)) {
            if (setAudioTransformAsSeekTarget && seekState) {
                PinSeekTarget(*seekState, &source->node());
            }
            limit = sqrDistance;
            best = source.get();
        }
    }
    return best != nullptr;
}

bool AudioTrigger::CheckAudioSource(const engine::AudioSource& audioSource, float sqrDistance) {
    constexpr int kSampleCount = 2;
    const int position = audioSource.timeSamples();
    std::array<float, kSampleCount> samples{};
    // Both samples must lie inside the clip: with 100 samples, position 98 can still be read and
    // 99 counts as not heard.
    if (audioSource.clip->samples() < position + kSampleCount ||
        !audioSource.clip->GetData(samples.data(), samples.size(), position)) {
        return false;
    }
    const float distance = std::sqrt(sqrDistance);
    for (const float value : samples) {
        if (std::abs(value) > volumeTriggerLevel && CheckSample(std::abs(value), distance, audioSource)) {
            return true;
        }
    }
    return false;
}

bool AudioTrigger::CheckSample(float sample, float distance, const engine::AudioSource& audioSource) {
    float attenuation = 1;
    if (audioSource.rolloffMode == engine::AudioRolloffMode::Linear) {
        // Halfway between minDistance and maxDistance the factor is 0.5.
        attenuation = 1 - engine::InverseLerp(audioSource.minDistance, audioSource.maxDistance, distance);
    } else if (distance - 1 > 1) {
        // Distance 3 gives 1/2 and distance 5 gives 1/4, so a sample of 0.03 passes the default
        // level of 0.01 at 3 (0.015) but not at 5 (0.0075).
        attenuation = 1 / (distance - 1);
    }
    return sample * attenuation > volumeTriggerLevel;
}

void RegisterAudioTriggerTypes() {
    engine::Register<AudioTrigger>("Mindrel.AudioTrigger")
        .Base<BaseTrigger>()
        .Field("audioCachePoint", &AudioTrigger::audioCachePoint,
               "when the list of sounding sources is rebuilt from the finder's objects")
        .Field("volumeTriggerLevel", &AudioTrigger::volumeTriggerLevel,
               "loudness a sample must exceed, at the source and after fading over the distance")
        .Field("setAudioTransformAsSeekTarget", &AudioTrigger::setAudioTransformAsSeekTarget,
               "pin the nearest source loud enough as seekState's target when firing")
        .Field("seekState", &AudioTrigger::seekState, "the seek state that gets the target");
}

}  // namespace Mindrel
