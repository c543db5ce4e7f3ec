// Clip animation: an object's named clips, each a state with its own time, speed and wrap mode, played,
// stopped and cross-faded by name. The models of the renderers on the object and below it take the pose of
// their clips of the same names.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/media/renderer.h"

namespace engine {

// How a clip repeats once its time reaches its length. Default is the clip's own behaviour: play once.
enum class WrapMode { Default, Once, Loop, PingPong, ClampForever };

// Whether an animation advances while none of its renderers is seen by a camera.
enum class AnimationCullingType { AlwaysAnimate, BasedOnRenderers };

// One clip of an Animation: its data (name, length, wrap mode, speed, layer) and where it is playing.
struct AnimationState {
    std::string name;
    float length = 1;  // seconds
    WrapMode wrapMode = WrapMode::Default;
    float speed = 1;
    int layer = 0;

    // Seconds played since the clip started. Looping, ping-pong and clamp-forever clips keep counting past
    // the length; a clip that plays once stops and rewinds when it reaches its end.
    float time = 0;
    float weight = 0;
    bool enabled = false;  // playing

    // time / length: 2.5 is half-way through the third cycle of a looping clip.
    float normalizedTime() const { return length > 0 ? time / length : 0; }
    void SetNormalizedTime(float normalized) { time = normalized * length; }
    // Where in the clip (0..1) the pose is taken, after the wrap mode.
    float clipPosition() const;

private:
    friend class Animation;
    float fadeTarget_ = 0;
    float fadeRate_ = 0;  // weight per second toward fadeTarget_; 0 when not fading
};

class Animation : public Component {
public:
    // The clip state of that name, or null. Pointers stay valid until a clip is added.
    AnimationState* operator[](std::string_view name);
    const std::vector<AnimationState>& states() const { return states_; }
    int GetClipCount() const { return static_cast<int>(states_.size()); }
    void AddClip(std::string name, float length, WrapMode wrapMode = WrapMode::Default);

    // Plays the clip at full weight and stops the other clips of its layer at once. Play and CrossFade start
    // a stopped clip from its beginning, leave a playing one where it is, and return false when there is no
    // clip of that name.
    bool Play(std::string_view name);
    // Fades the clip in over fadeLength seconds while the other clips of its layer fade out and then stop.
    bool CrossFade(std::string_view name, float fadeLength = 0.3f);
    void Stop();
    void Stop(std::string_view name);
    bool IsPlaying(std::string_view name) const;
    bool isPlaying() const;

    std::string clip;  // played when the animation starts, if playAutomatically
    bool playAutomatically = true;
    AnimationCullingType cullingType = AnimationCullingType::AlwaysAnimate;

    // Finds the models it poses, then plays `clip` if playAutomatically.
    void Start() override;
    // Advances the clips, then poses the models (while it advances, by the culling type).
    void Update() override;

private:
    friend void RegisterAnimationTypes();  // reads fields from scene files

    const AnimationState* Find(std::string_view name) const;
    // Advances while a renderer on the object or below it is seen, or always, by the culling type.
    bool ShouldAdvance() const;
    static void Advance(AnimationState& state, float dt);
    static void Fade(AnimationState& state, float dt);
    static void Rewind(AnimationState& state);

    void PoseRenderers();

    std::vector<AnimationState> states_;
    PosedRenderers posed_;
    std::vector<ClipPlayback> playing_;  // kept between frames so posing does not allocate
};

void RegisterAnimationTypes();

}  // namespace engine
