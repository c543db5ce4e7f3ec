/*
 * Drives a heartbeat and a tension layer from how near a hunting enemy is. Each Update first
 * brings the tension layer in line with the music, then takes HuntLevel as a target and moves
 * level_ towards it at a limited rate. Both sources are scaled by level_ from the volumes and
 * pitch that Start recorded, so Start must run before the first Update changes them.
 */
#include "game/sound/hunt_music.h"

#include <algorithm>

#include "agent/base_state.h"
#include "agent/mindrels.h"
#include "engine/clock.h"
#include "engine/media/audio_source.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/registration.h"
#include "game/flow/morv_ai_manager.h"
#include "kit/player.h"

namespace game {

namespace {

constexpr float kFarthestLevel = 0.4f;  // of a hunt at HuntDistance

}  // namespace

float MorvHuntMusic::HuntLevel() const {
    const kit::Player* player = kit::Player::Instance();
    const MorvAiManager* enemies = MorvAiManager::Instance();
    // Testing HuntDistance here also protects the division by it further down.
    if (!player || !enemies || HuntDistance <= 0) {
        return 0;
    }
    float level = 0;
    for (const engine::Ref<MorvAI>& enemy : enemies->MorvAIsInstances) {
        // Enemies that are gone or inactive in the scene do not count.
        if (!enemy || !enemy->object().activeInHierarchy()) {
            continue;
        }
        const auto* brain = enemy->object().GetComponent<Mindrel::Mindrels>();
        const Mindrel::BaseState* state = brain ? brain->currentState() : nullptr;
        const auto* agent = enemy->object().GetComponent<engine::NavMeshAgent>();
        // An enemy counts when its current state is listed in HuntStates and its agent, if it has
        // one, is not stopped; without an agent the state alone decides.
        if (!state || std::find(HuntStates.begin(), HuntStates.end(), state->name) == HuntStates.end() ||
            (agent && agent->isStopped())) {
            continue;
        }
        const float distance = glm::distance(enemy->node().position(), player->node().position());
        if (distance < HuntDistance) {
            // The loudest single enemy sets the level; several do not add up. With a HuntDistance
            // of 14, an enemy at 7 gives 0.4 + 0.6 * 0.5 = 0.7, and one at 14 or beyond gives
            // nothing.
            level = std::max(level, kFarthestLevel + (1 - kFarthestLevel) * (1 - distance / HuntDistance));
        }
    }
    return level;
}

void MorvHuntMusic::Start() {
    if (Heartbeat) {
        heartbeatVolume_ = Heartbeat->volume;
        heartbeatPitch_ = Heartbeat->pitch;
    }
    if (Tension) {
        tensionVolume_ = Tension->volume;
    }
}

void MorvHuntMusic::Update() {
    KeepTensionInStep();
    const float target = HuntLevel();
    const float seconds = target > level_ ? FadeInSeconds : FadeOutSeconds;
    // The fade times are for the whole range 0..1: at 0.02 s a frame, a fade-in of 1 s moves 0.02
    // per frame. A time of 0 or less jumps to the target at once.
    const float step = seconds > 0 ? time().deltaTime / seconds : 1.0f;
    // Stopping at the target prevents overshoot and lets the level reach exactly 0, which the test
    // for stopping the heartbeat relies on.
    level_ = target > level_ ? std::min(target, level_ + step) : std::max(target, level_ - step);
    if (Tension) {
        // The layer is only turned down to 0 here, not stopped, so it keeps its position in the
        // music between hunts.
        Tension->volume = tensionVolume_ * level_;
    }
    if (Heartbeat) {
        Heartbeat->volume = heartbeatVolume_ * level_;
        // With the default rise of 0.35, a level of 0.7 plays the beat at 1.245 times its own
        // pitch.
        Heartbeat->pitch = heartbeatPitch_ * (1 + HeartbeatRise * level_);
        if (level_ > 0 && !Heartbeat->isPlaying()) {
            Heartbeat->Play();
        } else if (level_ == 0 && Heartbeat->isPlaying()) {
            Heartbeat->Stop();
        }
    }
}

// The layer starts afresh with each start of the music: at the music's own position over the calm track,
// not at all over another.
void MorvHuntMusic::KeepTensionInStep() {
    // A changed cue count marks a new start of the music. Acting only then avoids setting the
    // position anew every frame.
    if (!Tension || !Music || Music->cueCount() == musicCue_) {
        return;
    }
    // Stored before the branch, so a start with another track is also dealt with just once.
    musicCue_ = Music->cueCount();
    if (Music->isPlaying() && CalmMusic && Music->clip == CalmMusic) {
        Tension->Play();
        Tension->SetTimeSamples(Music->timeSamples());
    } else {
        Tension->Stop();
    }
}

void RegisterHuntMusicTypes() {
    engine::Register<MorvHuntMusic>("game.MorvHuntMusic")
        .Field("HuntStates", &MorvHuntMusic::HuntStates)
        .Field("HuntDistance", &MorvHuntMusic::HuntDistance)
        .Field("FadeInSeconds", &MorvHuntMusic::FadeInSeconds)
        .Field("FadeOutSeconds", &MorvHuntMusic::FadeOutSeconds)
        .Field("HeartbeatRise", &MorvHuntMusic::HeartbeatRise)
        .Field("Heartbeat", &MorvHuntMusic::Heartbeat)
        .Field("Tension", &MorvHuntMusic::Tension)
        .Field("Music", &MorvHuntMusic::Music)
        .Field("CalmMusic", &MorvHuntMusic::CalmMusic);
}

}  // namespace game
