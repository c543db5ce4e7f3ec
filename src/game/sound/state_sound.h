// A voice for an enemy's states: the audio source on this object plays while the brain on it or above it
// is in one of `States`. A looping clip fades in and out with them (a growl while it seeks, breathing while
// it patrols); a clip that does not loop plays once on entering them (the attack's sting).
#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/fault_latch.h"
#include "engine/ref.h"

namespace engine {
class AudioSource;
}

namespace Mindrel {
class Mindrels;
}

namespace game {

class MorvStateSound : public engine::Component {
public:
    std::vector<std::string> States;  // state names, compared as the brain names them
    float FadeSeconds = 0.6f;         // of game time, from silent to the source's own volume and back

    // Takes the audio source on this object, its volume, and the brain.
    void Start() override;
    void Update() override;

private:
    bool InStates() const;

    engine::Ref<engine::AudioSource> source_;
    engine::Ref<Mindrel::Mindrels> brain_;
    float volume_ = 1;  // the source's own
    float level_ = 0;   // how far faded in, 0..1
    bool wasIn_ = false;
    engine::FaultLatch missing_;
};

void RegisterStateSoundTypes();

}  // namespace game
