// The state-machine animator: an AnimatorController's states with their lengths, parameters that code sets,
// transitions that fire on them, and cross-fades by state name. The models of the renderers on the object
// and below it take the pose of the states' clips.
#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/field_codec_fwd.h"
#include "engine/media/renderer.h"
#include "engine/status.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

// If and IfNot test a bool or trigger; the others compare a float or int with the threshold.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorControllerState {
    std::string name;
    float length = 1;  // seconds of one cycle at speed 1
    bool loop = true;
    float speed = 1;
    // The clip of the object's model that the state plays, stretched to the state's length so that the
    // state's normalised time and the clip agree; the state's own name when empty.
    std::string clip{};  // braced, so that a list of the fields before it may leave it out

    std::string_view clipName() const { return clip.empty() ? std::string_view(name) : clip; }
};

struct AnimatorControllerParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;  // also a trigger's initial state
};

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
};

// Fires when all its conditions hold while `from` is the current state (or from any state). Its
// duration is a fraction of the length of the state it leaves.
struct AnimatorTransition {
    std::string from;  // a state name, or kAnyState
    std::string to;
    std::vector<AnimatorCondition> conditions;
    float duration = 0.25f;
};

// The data asset behind an animator; in a scene file inline, or the path of a JSON file under the data
// folder.
struct AnimatorController {
    static constexpr std::string_view kAnyState = "Any State";

    std::string defaultState;  // the first state when empty
    std::vector<AnimatorControllerState> states;
    std::vector<AnimatorControllerParameter> parameters;
    std::vector<AnimatorTransition> transitions;

    // Every name a transition or condition uses exists, conditions fit their parameter's type, each
    // transition has a condition, lengths are above 0 and names are unique.
    Status Validate() const;
};

template <>
struct FieldCodec<AnimatorController, void> {
    static void Read(const FieldReader& reader, AnimatorController& out);
};

// What a layer plays: its name hashes, its normalised time (which keeps counting cycles: 2.5 is half-way
// through the third), its length in seconds and whether it loops.
struct AnimatorStateInfo {
    int fullPathHash = 0;
    int shortNameHash = 0;
    float normalizedTime = 0;
    float length = 0;
    float speed = 1;
    bool loop = false;

    // True for the state's own name or its full path ("Base Layer.Walk").
    bool IsName(std::string_view name) const;
};

class Animator : public Component {
public:
    static constexpr std::string_view kBaseLayer = "Base Layer";
    static constexpr float kFromStart = -std::numeric_limits<float>::infinity();

    // A state's short-name hash is the 32-bit FNV-1a hash of its name's bytes, read as a signed int; its
    // full-path hash is that of "Base Layer." followed by the name. Stable across runs and platforms.
    static constexpr int StringToHash(std::string_view name) {
        return static_cast<int>(Fnv1a(kFnvBasis, name));
    }
    static constexpr int FullPathHash(std::string_view stateName) {
        return static_cast<int>(Fnv1a(Fnv1a(Fnv1a(kFnvBasis, kBaseLayer), "."), stateName));
    }

    float speed = 1;

    const AnimatorController& controller() const { return controller_; }
    // Takes the controller; the layer goes to its default state and the parameters to their defaults. A
    // controller that does not validate is refused with one error line and leaves the animator empty.
    void SetController(AnimatorController controller);

    // Parameters by name or by StringToHash(name). An unknown name or a parameter of another type is one
    // error line; reads then give false or 0. The bool operations also read and write triggers.
    void SetBool(std::string_view name, bool value);
    void SetBool(int id, bool value);
    bool GetBool(std::string_view name) const;
    bool GetBool(int id) const;
    void SetFloat(std::string_view name, float value);
    void SetFloat(int id, float value);
    float GetFloat(std::string_view name) const;
    float GetFloat(int id) const;
    void SetInteger(std::string_view name, int value);
    void SetInteger(int id, int value);
    int GetInteger(std::string_view name) const;
    int GetInteger(int id) const;
    // A trigger stays set until a transition that tests it fires, or until it is reset.
    void SetTrigger(std::string_view name);
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int id);

    // Blends from the current state to the named one over normalizedTransitionDuration × the current state's
    // length (seconds); the new state starts at normalizedTime (its beginning by default). A transition
    // already under way is completed first. The animator has one layer, 0 (-1 means it too).
    void CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer = -1,
                   float normalizedTime = kFromStart);
    // Switches at once.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = kFromStart);

    // During a transition the current state is the one being left and the next one the one entered.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    int layerCount() const { return 1; }

    // What the layer shows, for posing models: the current state's clip and, during a transition, the next
    // state's fading in over it, each at its place in its cycle. Returns how many of `out` it filled.
    int PlayingClips(std::span<ClipPlayback, 2> out) const;

    void Wake() override;
    // Finds the models it poses: those of the renderers on this object and below it.
    void Start() override;
    // States advance with game time × speed × the state's speed; then a finished transition completes, and
    // with none under way the first transition whose conditions hold fires: those from any state first, in
    // file order, then those from the current state. A transition from any state never restarts the state
    // that is already current. Then the models take the pose of what plays.
    void Update() override;

private:
    friend void RegisterAnimatorTypes();  // reads fields from scene files

    static constexpr uint32_t kFnvBasis = 2166136261u;
    static constexpr uint32_t Fnv1a(uint32_t hash, std::string_view text) {
        for (const char c : text) {
            hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
        }
        return hash;
    }

    struct Parameter {
        int hash;
        AnimatorParameterType type;
        float floatValue;
        int intValue;
        bool boolValue;
    };
    struct BoundState {
        int fullPathHash;
        int shortNameHash;
    };
    struct BoundCondition {
        int parameter;
        AnimatorConditionMode mode;
        float threshold;
    };
    struct BoundTransition {
        int from;  // -1: any state
        int to;
        float duration;
        size_t firstCondition;
        size_t conditionCount;
    };
    struct Layer {
        int current = -1;
        float time = 0;
        int next = -1;
        float nextTime = 0;
        float elapsed = 0;
        float duration = 0;
    };

    void Bind();
    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;
    int FindParameter(int id) const;
    // The parameter of that name or hash if it has that type; else one error line and null.
    template <class Key>
    const Parameter* Find(Key key, AnimatorParameterType type) const;
    template <class Key, class V>
    void Set(Key key, AnimatorParameterType type, V Parameter::*value, V to);
    template <class Key, class V>
    V Get(Key key, AnimatorParameterType type, V Parameter::*value) const;
    bool CheckLayer(int layer) const;
    bool Holds(const BoundCondition& condition) const;
    bool Holds(const BoundTransition& transition) const;
    void Fire(const BoundTransition& transition);
    void StartTransition(int to, float seconds, float normalizedTime);
    void CompleteTransition();
    // Advances the states and fires what transition holds.
    void Advance();
    ClipPlayback Playback(int state, float time, float weight) const;
    AnimatorStateInfo Info(int state, float time) const;

    AnimatorController controller_;
    std::vector<Parameter> parameters_;
    std::vector<BoundState> states_;
    std::vector<BoundCondition> conditions_;
    std::vector<BoundTransition> transitions_;
    Layer layer_;
    PosedRenderers posed_;
};

void RegisterAnimatorTypes();

}  // namespace engine
