/*
 * Runs a state machine of animation clips and poses models from it. Validate checks a controller,
 * and Bind turns its names into indices and hashes, so that the per-frame code can index the
 * tables without checks. Each Update advances the single layer, fires at most one transition whose
 * conditions hold, and poses the playing clip or the two being blended. Game code steers it
 * through parameters, which the conditions read, or directly through CrossFade and Play. The bound
 * tables follow the controller's order, so a changed controller must go through Bind again.
 */
#include "engine/media/animator.h"

#include <algorithm>
#include <cmath>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/clock.h"
#include "engine/faults.h"
#include "engine/file_guard.h"
#include "engine/log.h"
#include "engine/registration.h"
#include "engine/scene_object.h"

namespace engine {

namespace {

const char* TypeName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Float:
            return "a float";
        case AnimatorParameterType::Int:
            return "an integer";
        case AnimatorParameterType::Bool:
            return "a bool";
        default:
            return "a trigger";
    }
}

bool IsFlag(AnimatorParameterType type) {
    return type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
}

bool TestsFlag(AnimatorConditionMode mode) {
    return mode == AnimatorConditionMode::If || mode == AnimatorConditionMode::IfNot;
}

std::string KeyText(std::string_view name) {
    return "\"" + std::string(name) + "\"";
}
std::string KeyText(int id) {
    return "with hash " + std::to_string(id);
}

template <class T>
const T* Named(const std::vector<T>& items, std::string_view name) {
    const auto found =
        std::find_if(items.begin(), items.end(), [&](const T& item) { return item.name == name; });
    return found == items.end() ? nullptr : &*found;
}

template <class T>
std::string DuplicateName(const std::vector<T>& items) {
    std::set<std::string_view> seen;
    for (const T& item : items) {
        if (!seen.insert(item.name).second) {
            return item.name;
        }
    }
    return {};
}

std::string CheckTransition(const AnimatorController& controller, const AnimatorTransition& transition) {
    if (transition.from != AnimatorController::kAnyState && !Named(controller.states, transition.from)) {
        return "no state named \"" + transition.from + "\" to start from";
    }
    if (!Named(controller.states, transition.to)) {
        return "no state named \"" + transition.to + "\" to go to";
    }
    // With no conditions Holds would be true at once, and the transition would fire as soon as it
    // was tested.
    if (transition.conditions.empty()) {
        return "a transition needs at least one condition";
    }
    // Written as a negation so that NaN, which is not >= 0, is refused too.
    if (!(transition.duration >= 0)) {
        return "the duration must not be below 0";
    }
    for (const AnimatorCondition& condition : transition.conditions) {
        const AnimatorControllerParameter* parameter = Named(controller.parameters, condition.parameter);
        if (!parameter) {
            return "no parameter named \"" + condition.parameter + "\"";
        }
        // Both sides must be of one kind: Greater on a Bool or If on a Float is refused, since
        // Holds would read a value that parameter does not use.
        if (IsFlag(parameter->type) != TestsFlag(condition.mode)) {
            return "the condition on \"" + condition.parameter + "\" does not fit " +
                   TypeName(parameter->type);
        }
    }
    return {};
}

}  // namespace

bool AnimatorStateInfo::IsName(std::string_view name) const {
    const int hash = Animator::StringToHash(name);
    return hash == shortNameHash || hash == fullPathHash;
}

Status AnimatorController::Validate() const {
    for (const AnimatorControllerState& state : states) {
        // Playback and Info divide by a state's length, so a length of 0 or NaN must stop here.
        if (state.name.empty() || !(state.length > 0)) {
            return Status::Fail("state \"" + state.name + "\": a state needs a name and a length above 0");
        }
    }
    if (std::string name = DuplicateName(states); !name.empty()) {
        return Status::Fail("two states are named \"" + name + "\"");
    }
    if (std::string name = DuplicateName(parameters); !name.empty()) {
        return Status::Fail("two parameters are named \"" + name + "\"");
    }
    if (!defaultState.empty() && !Named(states, defaultState)) {
        return Status::Fail("no state named \"" + defaultState + "\" for the default state");
    }
    for (size_t i = 0; i < transitions.size(); ++i) {
        if (std::string fault = CheckTransition(*this, transitions[i]); !fault.empty()) {
            return Status::Fail("transition " + std::to_string(i) + ": " + fault);
        }
    }
    return Status::Ok();
}

void Animator::SetController(AnimatorController controller) {
    controller_ = std::move(controller);
    Bind();
}

void Animator::Wake() {
    Bind();
}

// An invalid controller is reported and replaced by an empty one, so the lookups below find every
// name in use; with no states, current is -1 and there is nothing to advance.
void Animator::Bind() {
    if (Status status = controller_.Validate(); !status.ok()) {
        ReportFault(*this, status.message());
        controller_ = {};
    }
    parameters_.clear();
    for (const AnimatorControllerParameter& p : controller_.parameters) {
        parameters_.push_back({StringToHash(p.name), p.type, p.defaultFloat, p.defaultInt, p.defaultBool});
    }
    states_.clear();
    for (const AnimatorControllerState& state : controller_.states) {
        states_.push_back({FullPathHash(state.name), StringToHash(state.name)});
    }
    conditions_.clear();
    transitions_.clear();
    for (const AnimatorTransition& t : controller_.transitions) {
        // -1 marks a transition from any state; Validate has made sure that a named state is
        // found.
        const int from = t.from == AnimatorController::kAnyState ? -1 : FindState(t.from);
        // The conditions of all transitions lie in one list, and size() before the inner loop is
        // where this transition's run begins: with 2 conditions on the first and 1 on the second,
        // the runs are 0 to 1 and 2.
        transitions_.push_back({from, FindState(t.to), t.duration, conditions_.size(), t.conditions.size()});
        for (const AnimatorCondition& c : t.conditions) {
            conditions_.push_back({FindParameter(c.parameter), c.mode, c.threshold});
        }
    }
    // Any-state transitions are tested first. The partition is stable because Advance fires the
    // first that holds, so the written order within each group is the priority. The condition runs
    // are indices into another list and stay valid.
    std::stable_partition(transitions_.begin(), transitions_.end(),
                          [](const BoundTransition& t) { return t.from < 0; });
    layer_ = {};
    layer_.current =
        controller_.defaultState.empty() ? (states_.empty() ? -1 : 0) : FindState(controller_.defaultState);
}

int Animator::FindState(std::string_view name) const {
    for (size_t i = 0; i < controller_.states.size(); ++i) {
        if (controller_.states[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int Animator::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < controller_.parameters.size(); ++i) {
        if (controller_.parameters[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int Animator::FindParameter(int id) const {
    for (size_t i = 0; i < parameters_.size(); ++i) {
        if (parameters_[i].hash == id) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Looks up by name or by hash, as Key picks the FindParameter and KeyText overloads. A missing
// parameter or a wrong type is reported and gives null, so Set does nothing and Get returns a
// default.
template <class Key>
const Animator::Parameter* Animator::Find(Key key, AnimatorParameterType type) const {
    const int index = FindParameter(key);
    if (index < 0) {
        ReportFault(*this, "no parameter " + KeyText(key));
        return nullptr;
    }
    // A trigger reads and writes as a bool too.
    const AnimatorParameterType actual = parameters_[index].type;
    // The allowance is one-way: GetBool works on a trigger, but SetTrigger on a Bool is a fault.
    if (actual != type &&
        !(type == AnimatorParameterType::Bool && actual == AnimatorParameterType::Trigger)) {
        ReportFault(*this, "parameter " + KeyText(key) + " is not " + TypeName(type));
        return nullptr;
    }
    return &parameters_[index];
}

// `value` selects the member to write. The cast is sound because Set itself is not const; it lets
// Get and Set share one const Find.
template <class Key, class V>
void Animator::Set(Key key, AnimatorParameterType type, V Parameter::*value, V to) {
    if (const Parameter* found = Find(key, type)) {
        const_cast<Parameter*>(found)->*value = to;
    }
}

// After a reported fault the result is the type's zero: 0 or false.
template <class Key, class V>
V Animator::Get(Key key, AnimatorParameterType type, V Parameter::*value) const {
    const Parameter* found = Find(key, type);
    return found ? found->*value : V{};
}

using Type = AnimatorParameterType;

void Animator::SetBool(std::string_view name, bool value) {
    Set(name, Type::Bool, &Parameter::boolValue, value);
}
void Animator::SetBool(int id, bool value) {
    Set(id, Type::Bool, &Parameter::boolValue, value);
}
bool Animator::GetBool(std::string_view name) const {
    return Get(name, Type::Bool, &Parameter::boolValue);
}
bool Animator::GetBool(int id) const {
    return Get(id, Type::Bool, &Parameter::boolValue);
}
void Animator::SetFloat(std::string_view name, float value) {
    Set(name, Type::Float, &Parameter::floatValue, value);
}
void Animator::SetFloat(int id, float value) {
    Set(id, Type::Float, &Parameter::floatValue, value);
}
float Animator::GetFloat(std::string_view name) const {
    return Get(name, Type::Float, &Parameter::floatValue);
}
float Animator::GetFloat(int id) const {
    return Get(id, Type::Float, &Parameter::floatValue);
}
void Animator::SetInteger(std::string_view name, int value) {
    Set(name, Type::Int, &Parameter::intValue, value);
}
void Animator::SetInteger(int id, int value) {
    Set(id, Type::Int, &Parameter::intValue, value);
}
int Animator::GetInteger(std::string_view name) const {
    return Get(name, Type::Int, &Parameter::intValue);
}
int Animator::GetInteger(int id) const {
    return Get(id, Type::Int, &Parameter::intValue);
}
// The flag stays set until a transition that tests it fires or it is cleared by a call, so one set
// during a blend waits for the blend to end.
void Animator::SetTrigger(std::string_view name) {
    Set(name, Type::Trigger, &Parameter::boolValue, true);
}
void Animator::SetTrigger(int id) {
    Set(id, Type::Trigger, &Parameter::boolValue, true);
}
void Animator::ResetTrigger(std::string_view name) {
    Set(name, Type::Trigger, &Parameter::boolValue, false);
}
void Animator::ResetTrigger(int id) {
    Set(id, Type::Trigger, &Parameter::boolValue, false);
}

// There is one layer, reached as 0 or as -1; other numbers are reported and the call has no other
// effect.
bool Animator::CheckLayer(int layer) const {
    if (layer == 0 || layer == -1) {
        return true;
    }
    ReportFault(*this, "no layer " + std::to_string(layer));
    return false;
}

void Animator::CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer,
                         float normalizedTime) {
    if (!CheckLayer(layer)) {
        return;
    }
    const int to = FindState(stateName);
    if (to < 0) {
        ReportFault(*this, "no state \"" + std::string(stateName) + "\"");
        return;
    }
    // A blend has room for two states only, so a running one is finished at once and the new one
    // leaves from the state being entered.
    if (layer_.next >= 0) {
        CompleteTransition();
    }
    // The duration is a fraction of the state being left, read after the step above: 0.25 of a 2 s
    // state is 0.5 s. With no current state it is 0, a direct cut.
    const float leftLength = layer_.current >= 0 ? controller_.states[layer_.current].length : 0;
    StartTransition(to, normalizedTransitionDuration * leftLength, normalizedTime);
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    CrossFade(stateName, 0, layer, normalizedTime);
}

void Animator::StartTransition(int to, float seconds, float normalizedTime) {
    // The start is in lengths of the entered state: 0.5 of a 3 s state starts at 1.5 s, and a
    // value that is not finite starts at 0.
    const float start = std::isfinite(normalizedTime) ? normalizedTime * controller_.states[to].length : 0;
    // Nothing to blend: the whole layer is replaced, which also drops leftovers of an earlier
    // transition. NaN lands here too.
    if (!(seconds > 0)) {
        layer_ = {};
        layer_.current = to;
        layer_.time = start;
        return;
    }
    layer_.next = to;
    layer_.nextTime = start;
    layer_.elapsed = 0;
    layer_.duration = seconds;
}

// Works from a copy, as the reset wipes the fields it needs. The entered state keeps the time it
// gained while blending, so its pose does not jump.
void Animator::CompleteTransition() {
    const Layer finished = layer_;
    layer_ = {};
    layer_.current = finished.next;
    layer_.time = finished.nextTime;
}

void Animator::Start() {
    std::vector<std::string_view> clips;
    for (const AnimatorControllerState& state : controller_.states) {
        clips.push_back(state.clipName());
    }
    posed_.Find(*this, "Animator", clips);
}

void Animator::Update() {
    // The state machine runs even without models, so transitions and state queries still work.
    Advance();
    if (!posed_.empty()) {
        ClipPlayback playing[2];
        posed_.Pose(std::span(playing, PlayingClips(playing)));
    }
}

int Animator::PlayingClips(std::span<ClipPlayback, 2> out) const {
    if (layer_.current < 0) {
        return 0;
    }
    if (layer_.next < 0) {
        out[0] = Playback(layer_.current, layer_.time, 1);
        return 1;
    }
    // The weights sum to 1: 0.1 s into a 0.4 s transition gives 0.75 for the old state and 0.25
    // for the new.
    const float blend = layer_.duration > 0 ? std::clamp(layer_.elapsed / layer_.duration, 0.0f, 1.0f) : 1;
    out[0] = Playback(layer_.current, layer_.time, 1 - blend);
    out[1] = Playback(layer_.next, layer_.nextTime, blend);
    return 2;
}

ClipPlayback Animator::Playback(int state, float time, float weight) const {
    const AnimatorControllerState& data = controller_.states[state];
    const float cycles = time / data.length;
    // 2.25 cycles give position 0.25 when looping; a state that does not loop holds its end at 1.
    return {data.clipName(), data.loop ? cycles - std::floor(cycles) : std::min(cycles, 1.0f), weight};
}

void Animator::Advance() {
    if (layer_.current < 0) {
        return;
    }
    // The animator's speed scales clips and transitions alike, a state's own speed its clip only:
    // at speed 0.5 a 0.4 s blend takes 0.8 s.
    const float dt = time().deltaTime * speed;
    layer_.time += dt * controller_.states[layer_.current].speed;
    if (layer_.next >= 0) {
        layer_.nextTime += dt * controller_.states[layer_.next].speed;
        layer_.elapsed += dt;
        if (layer_.elapsed >= layer_.duration) {
            CompleteTransition();
        }
    }
    // No transition is tested during a blend, but one that completed just above lets the new
    // state's transitions be tested in this same update.
    if (layer_.next >= 0) {
        return;
    }
    for (const BoundTransition& transition : transitions_) {
        // An any-state transition to the current state is skipped, or it would restart that state
        // on each update while its conditions hold. A transition that names its own state as
        // `from` may still re-enter it.
        const bool fromHere =
            transition.from < 0 ? transition.to != layer_.current : transition.from == layer_.current;
        if (fromHere && Holds(transition)) {
            // Stops after one: firing changes the layer and may use up triggers, so later tests
            // would no longer be about the same state.
            Fire(transition);
            return;
        }
    }
}

bool Animator::Holds(const BoundCondition& condition) const {
    const Parameter& p = parameters_[condition.parameter];
    // Ints are compared as floats, as the threshold is one. For bools and triggers this number
    // goes unread, since Validate pairs them with If and IfNot.
    const float number = p.type == Type::Int ? static_cast<float>(p.intValue) : p.floatValue;
    switch (condition.mode) {
        case AnimatorConditionMode::If:
            return p.boolValue;
        case AnimatorConditionMode::IfNot:
            return !p.boolValue;
        case AnimatorConditionMode::Greater:
            return number > condition.threshold;
        case AnimatorConditionMode::Less:
            return number < condition.threshold;
        case AnimatorConditionMode::Equals:
            return number == condition.threshold;
        default:
            return number != condition.threshold;
    }
}

bool Animator::Holds(const BoundTransition& transition) const {
    for (size_t i = 0; i < transition.conditionCount; ++i) {
        if (!Holds(conditions_[transition.firstCondition + i])) {
            return false;
        }
    }
    return true;
}

void Animator::Fire(const BoundTransition& transition) {
    // Only the triggers this transition tests are cleared, so another trigger set in the same
    // frame stays for a later one.
    for (size_t i = 0; i < transition.conditionCount; ++i) {
        Parameter& p = parameters_[conditions_[transition.firstCondition + i].parameter];
        if (p.type == Type::Trigger) {
            p.boolValue = false;  // a trigger is used up by the transition it fires
        }
    }
    StartTransition(transition.to, transition.duration * controller_.states[layer_.current].length,
                    kFromStart);
}

// A state below 0 gives a default-made info. The time is not wrapped, so 2.5 means half-way
// through the third cycle.
AnimatorStateInfo Animator::Info(int state, float time) const {
    if (state < 0) {
        return {};
    }
    const AnimatorControllerState& data = controller_.states[state];
    return {states_[state].fullPathHash,
            states_[state].shortNameHash,
            time / data.length,
            data.length,
            data.speed,
            data.loop};
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    return CheckLayer(layer) ? Info(layer_.current, layer_.time) : AnimatorStateInfo{};
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    return CheckLayer(layer) ? Info(layer_.next, layer_.nextTime) : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int layer) const {
    return CheckLayer(layer) && layer_.next >= 0;
}

namespace {

Json ReadJsonFile(const FieldReader& r, const std::string& name) {
    std::string text;
    if (Status read = ReadDataFile(ReadDataPath(r), text); !read.ok()) {
        r.Fail("cannot open \"" + name + "\" (" + read.message() + ")");
    }
    // Parsing without exceptions marks bad text as discarded, so it is reported through the field
    // reader like the read failure above.
    Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        r.Fail("\"" + name + "\" is not valid JSON");
    }
    return json;
}

// A controller in its own file is read with its own paths, so that a fault names the place in that file.
void ReadControllerFile(const FieldReader& r, AnimatorController& out) {
    const std::string name = r.value().get<std::string>();
    const Json json = ReadJsonFile(r, name);
    LoadContext own(r.context().world(), r.context().dataFolder());
    try {
        ReadRecord(RecordType(typeid(AnimatorController), r), &out, FieldReader(json, own));
    } catch (const SceneError& error) {
        // Puts the file name before the inner path and reports through the outer reader, so the
        // message leads to both places.
        r.Fail(name + ": " + error.path() + ": " + error.what());
    }
}

}  // namespace

void FieldCodec<AnimatorController, void>::Read(const FieldReader& r, AnimatorController& out) {
    // A string names a controller file; anything else is read as the controller itself.
    if (r.value().is_string()) {
        ReadControllerFile(r, out);
    } else {
        ReadRecord(RecordType(typeid(AnimatorController), r), &out, r);
    }
    // Checked here as well as in Bind, so that a fault is tied to its field while loading; Bind
    // also covers controllers set from code.
    if (Status status = out.Validate(); !status.ok()) {
        r.Fail(status.message());
    }
}

// Each name is paired with its enumerator, so these lists do not depend on the order of the
// declarations.
void RegisterAnimatorTypes() {
    RegisterEnum<AnimatorParameterType>({{AnimatorParameterType::Float, "Float"},
                                         {AnimatorParameterType::Int, "Int"},
                                         {AnimatorParameterType::Bool, "Bool"},
                                         {AnimatorParameterType::Trigger, "Trigger"}});
    RegisterEnum<AnimatorConditionMode>({{AnimatorConditionMode::If, "If"},
                                         {AnimatorConditionMode::IfNot, "IfNot"},
                                         {AnimatorConditionMode::Greater, "Greater"},
                                         {AnimatorConditionMode::Less, "Less"},
                                         {AnimatorConditionMode::Equals, "Equals"},
                                         {AnimatorConditionMode::NotEqual, "NotEqual"}});
    Register<AnimatorControllerState>("AnimatorControllerState")
        .Field("name", &AnimatorControllerState::name)
        .Field("length", &AnimatorControllerState::length)
        .Field("loop", &AnimatorControllerState::loop)
        .Field("speed", &AnimatorControllerState::speed)
        .Field("clip", &AnimatorControllerState::clip);
    Register<AnimatorControllerParameter>("AnimatorControllerParameter")
        .Field("name", &AnimatorControllerParameter::name)
        .Field("type", &AnimatorControllerParameter::type)
        .Field("defaultFloat", &AnimatorControllerParameter::defaultFloat)
        .Field("defaultInt", &AnimatorControllerParameter::defaultInt)
        .Field("defaultBool", &AnimatorControllerParameter::defaultBool);
    Register<AnimatorCondition>("AnimatorCondition")
        .Field("parameter", &AnimatorCondition::parameter)
        .Field("mode", &AnimatorCondition::mode)
        .Field("threshold", &AnimatorCondition::threshold);
    Register<AnimatorTransition>("AnimatorTransition")
        .Field("from", &AnimatorTransition::from)
        .Field("to", &AnimatorTransition::to)
        .Field("conditions", &AnimatorTransition::conditions)
        .Field("duration", &AnimatorTransition::duration);
    Register<AnimatorController>("AnimatorController")
        .Field("defaultState", &AnimatorController::defaultState)
        .Field("states", &AnimatorController::states)
        .Field("parameters", &AnimatorController::parameters)
        .Field("transitions", &AnimatorController::transitions);
    // The controller, kept private behind SetController(), comes first in scene files and listings.
    Register<Animator>("Animator")
        .Field("controller", &Animator::controller_)
        .Field("speed", &Animator::speed);
}

}  // namespace engine
