/*
 * Plays named clips by keeping a time and a weight for each and handing the resulting poses to the
 * renderers' models. Play and CrossFade choose which clips are enabled and set their fades. Update
 * then moves time and weight forward, rewinds clips that ended or faded out, and gives the enabled
 * ones to the models. Rewind leaves a stopped clip at time and weight 0, so starting it again
 * begins at its first frame.
 */
#include "engine/media/animation.h"

#include <cmath>

#include "engine/clock.h"
#include "engine/media/renderer.h"
#include "engine/registration.h"
#include "engine/scene_object.h"

namespace engine {

float AnimationState::clipPosition() const {
    const float t = normalizedTime();
    switch (wrapMode) {
        case WrapMode::Loop:
            // floor rather than truncation keeps a negative time in range: -0.25 gives 0.75.
            return t - std::floor(t);
        case WrapMode::PingPong: {
            // A cycle is two lengths, out and back: t = 1.25 gives phase 1.25 and position 0.75.
            const float phase = std::fmod(t, 2.0f);
            return phase <= 1 ? phase : 2 - phase;
        }
        default:
            // Clamp-forever clips count past their length, so they hold the last pose, 1.
            return std::fmin(t, 1.0f);
    }
}

AnimationState* Animation::operator[](std::string_view name) {
    return const_cast<AnimationState*>(Find(name));
}

const AnimationState* Animation::Find(std::string_view name) const {
    for (const AnimationState& state : states_) {
        if (state.name == name) {
            return &state;
        }
    }
    return nullptr;
}

void Animation::AddClip(std::string name, float length, WrapMode wrapMode) {
    AnimationState& state = states_.emplace_back();
    state.name = std::move(name);
    state.length = length;
    state.wrapMode = wrapMode;
}

bool Animation::Play(std::string_view name) {
    AnimationState* target = (*this)[name];
    if (!target) {
        return false;
    }
    for (AnimationState& state : states_) {
        if (&state != target && state.layer == target->layer) {
            Rewind(state);
        }
    }
    // Time is left alone: Rewind already put a stopped clip at 0, and a playing one goes on.
    // Clearing the fade rate ends a fade that would pull the weight off 1 again.
    target->enabled = true;
    target->weight = 1;
    target->fadeRate_ = 0;
    return true;
}

bool Animation::CrossFade(std::string_view name, float fadeLength) {
    AnimationState* target = (*this)[name];
    if (!target) {
        return false;
    }
    if (fadeLength <= 0) {
        return Play(name);
    }
    // The rate is for a full swing of weight: 0.5 s gives 2 per second, so a clip already at
    // weight 0.5 arrives in 0.25 s.
    const float rate = 1 / fadeLength;
    for (AnimationState& state : states_) {
        if (&state != target && state.layer == target->layer && state.enabled) {
            state.fadeTarget_ = 0;
            state.fadeRate_ = rate;
        }
    }
    target->enabled = true;
    target->fadeTarget_ = 1;
    target->fadeRate_ = rate;
    return true;
}

void Animation::Stop() {
    for (AnimationState& state : states_) {
        Rewind(state);
    }
}

void Animation::Stop(std::string_view name) {
    if (AnimationState* state = (*this)[name]) {
        Rewind(*state);
    }
}

bool Animation::IsPlaying(std::string_view name) const {
    const AnimationState* state = Find(name);
    return state && state->enabled;
}

bool Animation::isPlaying() const {
    for (const AnimationState& state : states_) {
        if (state.enabled) {
            return true;
        }
    }
    return false;
}

void Animation::Start() {
    std::vector<std::string_view> names;
    for (const AnimationState& state : states_) {
        names.push_back(state.name);
    }
    posed_.Find(*this, "Animation", names);
    if (playAutomatically && !clip.empty()) {
        Play(clip);
    }
}

void Animation::Update() {
    // While culled, time and fades stand still too, and go on from there once a renderer is seen.
    if (!ShouldAdvance()) {
        return;
    }
    const float dt = time().deltaTime;
    for (AnimationState& state : states_) {
        if (state.enabled) {
            Advance(state, dt);
        }
    }
    PoseRenderers();
}

void Animation::PoseRenderers() {
    if (posed_.empty()) {
        return;
    }
    playing_.clear();
    for (const AnimationState& state : states_) {
        if (state.enabled && state.weight > 0) {
            playing_.push_back({state.name, state.clipPosition(), state.weight});
        }
    }
    posed_.Pose(playing_);
}

bool Animation::ShouldAdvance() const {
    return cullingType == AnimationCullingType::AlwaysAnimate || Renderer::AnyVisible(object());
}

void Animation::Advance(AnimationState& state, float dt) {
    state.time += dt * state.speed;
    const bool once = state.wrapMode == WrapMode::Default || state.wrapMode == WrapMode::Once;
    // A clip played backwards ends when its time passes below 0. Rewind also clears the fade,
    // hence the return before Fade.
    if (once && (state.time >= state.length || state.time < 0)) {
        Rewind(state);
        return;
    }
    if (state.fadeRate_ > 0) {
        Fade(state, dt);
    }
}

void Animation::Fade(AnimationState& state, float dt) {
    const float step = state.fadeRate_ * dt;
    // fmin and fmax stop the weight exactly on the target, so the comparison below is reliable:
    // 0.95 with a step of 0.1 becomes 1, not 1.05.
    state.weight = state.weight < state.fadeTarget_ ? std::fmin(state.weight + step, state.fadeTarget_)
                                                    : std::fmax(state.weight - step, state.fadeTarget_);
    if (state.weight != state.fadeTarget_) {
        return;
    }
    state.fadeRate_ = 0;
    if (state.weight == 0) {
        Rewind(state);
    }
}

void Animation::Rewind(AnimationState& state) {
    state.enabled = false;
    state.time = 0;
    state.weight = 0;
    state.fadeRate_ = 0;
}

// Time, weight and enabled are not registered as fields: they are playing state, not clip data.
void RegisterAnimationTypes() {
    RegisterEnum<WrapMode>({"Default", "Once", "Loop", "PingPong", "ClampForever"});
    RegisterEnum<AnimationCullingType>({"AlwaysAnimate", "BasedOnRenderers"});
    Register<AnimationState>("AnimationState")
        .Field("name", &AnimationState::name)
        .Field("length", &AnimationState::length)
        .Field("wrapMode", &AnimationState::wrapMode)
        .Field("speed", &AnimationState::speed)
        .Field("layer", &AnimationState::layer);
    // The clips, kept private behind states(), come first in scene files and listings.
    Register<Animation>("Animation")
        .Field("clips", &Animation::states_)
        .Field("clip", &Animation::clip)
        .Field("playAutomatically", &Animation::playAutomatically)
        .Field("cullingType", &Animation::cullingType);
}

}  // namespace engine
