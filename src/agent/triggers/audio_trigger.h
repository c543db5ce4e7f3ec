// Hearing: fires when a sound playing on or below a tagged object is loud enough at the agent, after
// fading with distance as its source says; the nearest such source can be pinned as the chase's target.
#pragma once

#include <string>
#include <vector>

#include "agent/base_trigger.h"
#include "engine/ref.h"

namespace engine {
class AudioSource;
}

namespace Mindrel {

class SeekState;

class AudioTrigger : public BaseTrigger {
public:
    // When the list of sources is rebuilt from the finder's objects.
    CachePoint audioCachePoint = CachePoint::StateChanged;
    // Loudness a sample must exceed, before and after the fading.
    float volumeTriggerLevel = 0.01f;
    bool setAudioTransformAsSeekTarget = false;
    engine::Ref<SeekState> seekState;

    std::string DefaultDisplayName() const override { return "Audio Trigger"; }
    void Wake() override;
    void Init(Mindrels& fsm) override;
    bool Evaluate(Mindrels& fsm) override;
    // Whether `sample` (a magnitude) is still above the level `distance` units from the source: linear
    // sources fade from their minimum to their maximum distance, the others as 1 / (distance − 1) from 2
    // units on.
    virtual bool CheckSample(float sample, float distance, const engine::AudioSource& audioSource);

private:
    void UpdateAudioSources();
    // The two sample values at the source's position in its clip, heard at that squared distance.
    bool CheckAudioSource(const engine::AudioSource& audioSource, float sqrDistance);

    std::vector<engine::Ref<engine::AudioSource>> audioSources;
    std::vector<engine::AudioSource*> foundSources_;  // scratch for the search, kept for its capacity
};

void RegisterAudioTriggerTypes();

}  // namespace Mindrel
