/*
 * Runs one agent's brain as a state machine stepped once per frame. Waking finds the body, its
 * components and the eye and prepares the global triggers; starting enters the initial state. A
 * step then refreshes the finder's cache, turns the body, stores its position, evaluates the
 * global triggers and lets the current state reason and, if that answers true, act. Switches by
 * pointer, name or index pass through ChangeActiveState, while a fired global trigger also sets
 * the current state directly. Movement requests only record where to turn; the next step does the
 * turning, and the searches measure from the stored position.
 */
#include "agent/mindrels.h"

#include <algorithm>
#include <any>
#include <limits>
#include <utility>

#include "engine/log.h"
#include "engine/math.h"
#include "engine/media/audio_source.h"
#include "engine/message.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/node.h"
#include "engine/physics/physics_scene.h"
#include "engine/random.h"
#include "engine/registration.h"
#include "engine/scene.h"
#include "engine/state_hash.h"
#include "engine/world.h"

namespace Mindrel {

namespace {
// Starting distance of the searches: any finite squared distance is below it, so the first
// candidate needs no special case.
constexpr float kInfinity = std::numeric_limits<float>::infinity();
}

// Fills the finder slot before waking, because Wake hands it to the global triggers and both
// Update and ChangeActiveState go through it without a check.
void Mindrels::Constructed() {
    objectFinder.Make(CreateObjectFinder(), scene());
}

// The order matters: the body is settled first because the components are looked up on it, and the
// finder wakes before the triggers that are initialised with it. A body without a NavMeshAgent is
// allowed; MoveAgent then relies on externalMove.
void Mindrels::Wake() {
    if (!aiTransform) {
        aiTransform = node();
    }
    engine::SceneObject& body = aiTransform->object();
    animationStates = body.GetComponent<AIAnimationStates>();
    navMeshAgent = body.GetComponent<engine::NavMeshAgent>();
    objectFinder.Wake(scene());
    InitGlobalTriggers();
    // A scene eye is kept only when the flag is set and the node exists. With the flag off, a node
    // assigned in the scene is replaced; with the flag on but no node, an eye is made anyway.
    if (!useSightTransform || !sightTransform) {
        MakeSightTransform();
    }
    currentDestination_ = aiTransform->position();
    // Set last, so Update does nothing until the fields above are filled.
    isActive_ = true;
}

// Makes the eye a child of the body, so it follows the body's moves and turns without further
// work. The identity rotation makes it look along the body's forward direction, which the field of
// view is measured from.
void Mindrels::MakeSightTransform() {
    engine::SceneObject& eye = scene().Create("Sight Transform", aiTransform.get());
    eye.node().SetLocalRotation(glm::quat(1, 0, 0, 0));
    eye.node().SetLocalPosition(eyePosition);
    sightTransform = eye.node();
    // Records that the eye is now the brain's own, also when the scene had asked for its own eye
    // but named none.
    useSightTransform = false;
}

// The authoring warnings come before the first entry, so they are logged even if that entry
// switches states at once. A null initial state is ignored by ChangeActiveState.
void Mindrels::Start() {
    WarnAboutAuthoring();
    ChangeActiveState(initialState.get());
}

// Only logs; nothing is repaired or refused. It covers the global triggers and those of each
// listed state, each with its sub-triggers. A brain with no states at all gets no warning about
// the initial state, as it may consist of global triggers alone.
void Mindrels::WarnAboutAuthoring() {
    const std::string fault = "Mindrels on '" + object().name() + "': ";
    if (!initialState && !states.empty()) {
        log().Warning(fault + "no initial state, so the brain does nothing until something switches it");
    }
    for (const engine::Ref<BaseTrigger>& trigger : triggers) {
        if (trigger) {
            WarnAboutTransitions(*trigger, "a global trigger");
        }
    }
    for (const engine::Ref<BaseState>& state : states) {
        if (!state) {
            continue;
        }
        for (const engine::Ref<BaseTrigger>& trigger : state->triggers) {
            if (trigger) {
                WarnAboutTransitions(*trigger, "state '" + TraceName(*state) + "'");
            }
        }
    }
}

// Checks one trigger and then, by recursion, its sub-triggers, passing the same owner text down so
// a nested trigger is still reported under its state. The recursion ends at triggers without
// sub-triggers, so a trigger must not contain itself. A trigger with no transition state is fine.
void Mindrels::WarnAboutTransitions(const BaseTrigger& trigger, const std::string& owner) {
    const BaseState* target = trigger.transitionState.get();
    const bool listed = std::any_of(states.begin(), states.end(), [&](const engine::Ref<BaseState>& entry) {
        return entry.get() == target;
    });
    if (target && !listed) {
        warnedTransition_.Report(log(), engine::LogLevel::Warning, [&] {
            return "Mindrels on '" + object().name() + "': trigger '" + trigger.GetDisplayName() + "' of " +
                   owner + " switches to '" + TraceName(*target) + "', which is not in the brain's states";
        });
    }
    for (const engine::Ref<BaseTrigger>& subTrigger : trigger.subTriggers) {
        if (subTrigger) {
            WarnAboutTransitions(*subTrigger, owner);
        }
    }
}

// Gives log lines something to show for unnamed states; lookups by name compare the plain name and
// never this fallback.
std::string Mindrels::TraceName(const BaseState& state) {
    return state.name.empty() ? state.GetDisplayName() : state.name;
}

void Mindrels::Update() {
    // A time scale of 0 stops the whole step, including the global triggers and the turning, not
    // just the movement.
    if (!isActive_ || time().timeScale <= 0) {
        return;
    }
    objectFinder->CacheTransforms(CachePoint::EveryFrame);
    // Turning comes before the state runs, so it uses the target recorded by an earlier step or
    // entry; a target the state records now is faced in the next step.
    if (BaseState* state = currentState(); state && state->RotatesTowardTarget()) {
        RotateAgent();
    }
    // Stored once, after the turn and before triggers and state run, so all searches in this step
    // measure from the same point even if the body is moved meanwhile.
    thisPos = Body().position();
    EvaluateGlobalTriggers();
    // Fetched anew, because the global triggers may just have changed the current state.
    BaseState* state = currentState();
    if (!state) {
        return;  // nothing to run until a state is entered
    }
    // Read again after reasoning, as the state may have switched and still answered true.
    if (state->HandleReason(*this)) {
        if (BaseState* acting = currentState()) {
            acting->HandleAction(*this);
        }
    }
}

// Adds the variables' texts in list order, not their names or types, so "1" and "1.0" count as
// different although both read as the same number.
void Mindrels::AddToStateHash(engine::StateHash& hash) const {
    const BaseState* state = currentState();
    hash.Add(state ? std::string_view(state->name) : std::string_view());
    hash.Add(health);
    for (const MindrelVariable& variable : userVariables) {
        hash.Add(variable.value);
    }
}

// Runs at waking and again on every accepted switch, so a trigger's HandleInit must tolerate
// repeated calls.
void Mindrels::InitGlobalTriggers() {
    for (size_t i = 0; i < triggers.size(); ++i) {
        if (BaseTrigger* trigger = triggers[i].get()) {
            trigger->HandleInit(*this, objectFinder);
        } else {
            WarnOnce(warnedEmptyTrigger_, "global triggers");
        }
    }
}

// Evaluates the whole list rather than stopping at the first that fires: if entries 0 and 1 both
// fire with a transition state, the one of entry 1 stays current. The direct assignment leaves
// previousState_ and switchCause_ as they were.
void Mindrels::EvaluateGlobalTriggers() {
    // Looping by index rather than by iterator keeps the loop valid if a trigger's call adds to or
    // removes from the list.
    for (size_t i = 0; i < triggers.size(); ++i) {
        BaseTrigger* trigger = triggers[i].get();
        if (!trigger) {
            WarnOnce(warnedEmptyTrigger_, "global triggers");
            continue;
        }
        // Assigned even when the trigger's own switch was refused or went elsewhere: a global trigger
        // always leaves its transition state current, without its entry sequence.
        if (trigger->HandleEvaluate(*this) && trigger->transitionState) {
            currentState_ = trigger->transitionState;
        }
    }
}

engine::Node& Mindrels::Body() const {
    return aiTransform ? *aiTransform : node();
}

// The text is built inside the lambda, so it costs nothing on calls where the latch does not ask
// for it.
void Mindrels::WarnOnce(engine::FaultLatch& latch, const char* list) {
    latch.Report(log(), engine::LogLevel::Warning, [&] {
        return std::string("An empty entry in the ") + list + " of '" + object().name() + "' is skipped";
    });
}

BaseState* Mindrels::PresentState(const engine::Ref<BaseState>& entry) {
    BaseState* state = entry.get();
    if (!state) {
        WarnOnce(warnedEmptyState_, "states");
    }
    return state;
}

engine::Node* Mindrels::PresentPlayer(const engine::Ref<engine::Node>& entry) {
    engine::Node* player = entry.get();
    if (!player) {
        WarnOnce(warnedEmptyPlayer_, "searched nodes");
    }
    return player;
}

// ---- States ----

BaseState* Mindrels::GetStateByIndex(int index) const {
    // The range is tested while the index is still signed; -1 cast to size_t would become a huge
    // position. An empty entry also gives null, but without the warning the other lookups log.
    if (index < 0 || index >= stateCount()) {
        return nullptr;
    }
    return states[static_cast<size_t>(index)].get();
}

// Exact, case-sensitive comparison; of states sharing a name the first is returned, so later ones
// can be reached only by index or type.
BaseState* Mindrels::GetStateByName(std::string_view stateName) {
    for (const engine::Ref<BaseState>& entry : states) {
        if (BaseState* state = PresentState(entry); state && state->name == stateName) {
            return state;
        }
    }
    return nullptr;
}

BaseState* Mindrels::GetState(std::type_index type) {
    for (const engine::Ref<BaseState>& entry : states) {
        // typeid on the dereferenced pointer gives the object's actual class, so a state derived
        // from the wanted one does not match here, unlike in the template overload.
        if (BaseState* state = PresentState(entry); state && std::type_index(typeid(*state)) == type) {
            return state;
        }
    }
    return nullptr;
}

std::vector<BaseState*> Mindrels::GetStates(std::type_index type) {
    std::vector<BaseState*> found;
    for (const engine::Ref<BaseState>& entry : states) {
        if (BaseState* state = PresentState(entry); state && std::type_index(typeid(*state)) == type) {
            found.push_back(state);
        }
    }
    return found;
}

// Changes the list only. If the replaced state is current it stays current and keeps running,
// since currentState_ is a separate reference; the new one is not initialised. A null state leaves
// an empty entry that lookups skip.
void Mindrels::ReplaceStateAtIndex(BaseState* state, int index) {
    if (index >= 0 && index < stateCount()) {
        states[static_cast<size_t>(index)] = state;
    }
}

// The path for an ordered switch: refresh the cache, prepare the global triggers, end the old
// state, enter the new one, then report. A refusal returns before any of this, so the old state is
// not ended.
void Mindrels::ChangeActiveState(BaseState* newState) {
    if (!newState || !newState->CanSwitchToState()) {
        return;
    }
    // Taken before the entry, whose nested switches have causes of their own.
    const engine::Ref<BaseTrigger> cause = std::exchange(pendingCause_, nullptr);
    // Refreshed before the triggers are initialised, so they and the entry sequence work with the
    // cache made for this switch.
    objectFinder->CacheTransforms(CachePoint::StateChanged);
    InitGlobalTriggers();
    // Set before StateEnded, so during that call both currentState and previousState name the
    // state that is ending.
    previousState_ = currentState_;
    if (BaseState* previous = previousState()) {
        previous->StateEnded(*this);
    }
    // Made current before its entry runs, so a switch nested in InitState ends this state and
    // records it as the previous one.
    currentState_ = newState;
    newState->InitState(*this);
    // Written after the entry and before the handlers: it replaces the cause left by a nested
    // switch, so handlers read the cause of the switch they are being told about.
    switchCause_ = cause;
    // previousState is read after the entry: a switch nested in it has already made it newState.
    if (!onStateChanged.empty()) {
        onStateChanged(newState, previousState());
    }
    WatchForThrash(*newState, previousState());
}

// Carries the cause in a member across the trigger's own call, since ChangeActiveState has no
// parameter for it and picks it up with an exchange.
void Mindrels::SwitchFor(BaseTrigger& trigger) {
    pendingCause_ = trigger;
    trigger.ChangeToTransitionState(*this);
    pendingCause_ = nullptr;  // a refused switch leaves no cause for the next one
}

// Counts switches between one unordered pair of states. With the limit at 6, switches A to B, B to
// A and so on at 0.0, 0.1, 0.2, 0.3, 0.4 and 0.5 seconds count 1 to 6, and the sixth warns. A
// first entry and a re-entry of the same state are not counted.
void Mindrels::WatchForThrash(BaseState& newState, BaseState* previous) {
    if (stateThrashSwitches <= 0 || !previous || previous == &newState) {
        return;
    }
    const float now = time().time();
    // Matches either direction, because the roles of old and new swap with each switch back. Since
    // previous is not null here, the empty references of a fresh brain cannot match.
    const bool samePair = (thrashFirst_.get() == previous && thrashSecond_.get() == &newState) ||
                          (thrashFirst_.get() == &newState && thrashSecond_.get() == previous);
    // The second runs from the first switch of the pair, not from the latest one. A different pair
    // or an expired second starts a new count, and the current switch then counts as 1.
    if (!samePair || now - thrashSince_ > 1) {
        thrashFirst_ = previous;
        thrashSecond_ = &newState;
        thrashSince_ = now;
        thrashCount_ = 0;
    }
    if (++thrashCount_ < stateThrashSwitches) {
        return;
    }
    warnedThrash_.Report(log(), engine::LogLevel::Warning, [&] {
        const BaseTrigger* cause = switchCause();
        return "Mindrels on '" + object().name() + "': state thrash: '" + TraceName(*previous) + "' and '" +
               TraceName(newState) + "' switched " + std::to_string(thrashCount_) + " times within a second" +
               (cause ? ", the last by trigger '" + cause->GetDisplayName() + "'" : std::string());
    });
}

// An unknown name gives null, which ChangeActiveState ignores, so a misspelt name leaves the
// current state running without a message.
void Mindrels::ChangeActiveStateByName(std::string_view stateName) {
    ChangeActiveState(GetStateByName(stateName));
}

void Mindrels::ChangeActiveStateByIndex(int index) {
    ChangeActiveState(GetStateByIndex(index));
}

// ---- Moving and turning ----

void Mindrels::MoveAgent(engine::Node* target, float targetSpeed, float turnSpeed) {
    if (!target) {
        log().Error("'" + object().name() + "' was asked to move toward a missing node");
        return;
    }
    // Records the node as rotation target first. The overload below then gets no rotation
    // override, so the turn is left to the per-frame step, which follows the node as it moves.
    RotateAgent(target, turnSpeed);
    MoveAgent(target->position(), targetSpeed, turnSpeed, nullptr);
}

// Leaves lastKnownRotationTarget alone: while a node recorded earlier is still in view, the
// per-frame turn faces that node instead of targetPoint.
void Mindrels::MoveAgent(glm::vec3 targetPoint, float targetSpeed, float turnSpeed,
                         engine::Node* rotationTargetOverride) {
    currentDestination_ = targetPoint;
    targetRotationPoint = targetPoint;
    rotationSpeed = turnSpeed;
    if (engine::NavMeshAgent* agent = navMeshAgent.get(); agent && agent->enabled()) {
        SteerNavMeshAgent(*agent, targetPoint, targetSpeed, turnSpeed, rotationTargetOverride);
    }
    // Called in addition to the NavMeshAgent, not instead of it, so a handler on a body with an
    // enabled agent sees requests that are also being carried out.
    if (!externalMove.empty()) {
        externalMove(targetPoint, targetSpeed, turnSpeed);
    } else if (!navMeshAgent && targetSpeed > 0) {
        // Reached only when no agent was found at all; a disabled one does not warn, and neither
        // does a request with speed 0, which asks for no movement.
        warnedNoMovement_.Report(log(), engine::LogLevel::Warning, [&] {
            return "Mindrels on '" + object().name() +
                   "': asked to move, but its body has no NavMeshAgent and nothing handles externalMove";
        });
    }
}

void Mindrels::SteerNavMeshAgent(engine::NavMeshAgent& agent, glm::vec3 targetPoint, float targetSpeed,
                                 float turnSpeed, engine::Node* rotationTargetOverride) {
    // The speed before this request sets the turn's pace; read first, as the request may change it.
    const glm::vec3 velocity = rotationTargetOverride ? agent.velocity() : glm::vec3(0);
    agent.speed = targetSpeed;
    agent.angularSpeed = 0;  // the brain alone turns the body
    agent.SetDestination(targetPoint);
    if (!rotationTargetOverride) {
        return;  // the steering direction is zero: the body does not turn
    }
    // The current speed enters the turn twice when upright, as the length of direction and as t.
    // At target speed 4 and current speed 2, t is 0.5 and direction has length 2, so at a right
    // angle the turn is deltaTime * turnSpeed * 1; a standing agent does not turn.
    const float v = glm::length(velocity);
    const float t = engine::InverseLerp(0, targetSpeed, v);
    engine::Node& body = Body();
    glm::vec3 direction = engine::SafeNormalize(rotationTargetOverride->position() - body.position());
    if (keepAgentUpright) {
        // Dropping the height shortens the vector, so it is normalised again before being scaled
        // by the speed. The cross product with a level forward is then vertical, which keeps the
        // body from tilting.
        direction.y = 0;
        direction = engine::SafeNormalize(direction) * v;
    }
    body.Rotate(glm::cross(body.forward(), direction) * time().deltaTime * turnSpeed * t,
                engine::Space::Self);
}

// Only records the request, so it may be called every frame; a null target is logged and the
// earlier one stays.
void Mindrels::RotateAgent(engine::Node* target, float turnSpeed) {
    if (!target) {
        log().Error("'" + object().name() + "' was asked to turn toward a missing node");
        return;
    }
    targetRotationPoint = target->position();
    lastKnownRotationTarget = target;
    rotationSpeed = turnSpeed;
}

void Mindrels::RotateAgent() {
    engine::Node& body = Body();
    const float height = body.position().y;
    const glm::vec3 eye = GetSightPosition(sightTransform.get());
    if (engine::Node* target = lastKnownRotationTarget.get()) {
        engine::RaycastHit hit;
        // A target without a collider gives no hit and counts as visible; a hit on the target
        // itself is no obstacle.
        if (scene().physics().Linecast(eye, target->position(), hit, raycastLayers) && hit.node != target) {
            if (showDebugMessages) {
                log().Warning("Can't rotate toward target. The object '" + hit.node->name() +
                              "' is in the way of '" + target->name() + "'.");
            }
            // Forgetting the target leaves targetRotationPoint at the last place it was seen, so
            // the body keeps facing there. It also stops the warning from repeating each frame
            // until someone records a target again.
            lastKnownRotationTarget.Reset();
        } else {
            targetRotationPoint = target->position();
        }
    }
    // Raising or lowering the point to the body's own height keeps the turn level: with the body
    // at height 0 and the target at 3, it looks at height 0. The sight check above still used the
    // real height.
    targetRotationPoint.y = height;
    body.LookAt(targetRotationPoint);
}

// ---- The eye and the searches ----

glm::vec3 Mindrels::GetSightPosition(engine::Node* sightTransformOverride) const {
    if (sightTransformOverride) {
        return sightTransformOverride->position();
    }
    if (sightTransform) {
        return sightTransform->position();
    }
    return Body().TransformPoint(eyePosition);
}

// Takes the same fallbacks in the same order as GetSightPosition, so position and direction belong
// to the same node.
glm::vec3 Mindrels::GetSightDirection(engine::Node* sightTransformOverride) const {
    if (sightTransformOverride) {
        return sightTransformOverride->forward();
    }
    if (sightTransform) {
        return sightTransform->forward();
    }
    return Body().forward();
}

engine::Node* Mindrels::GetClosestPlayer(const std::vector<engine::Ref<engine::Node>>& players) {
    // Left uninitialised because the overload called next writes it before anything reads it.
    float squareDistance;
    return GetClosestPlayer(players, squareDistance);
}

engine::Node* Mindrels::GetClosestPlayer(const std::vector<engine::Ref<engine::Node>>& players,
                                         float& squareDistance) {
    squareDistance = kInfinity;
    engine::Node* best = nullptr;
    for (const engine::Ref<engine::Node>& entry : players) {
        engine::Node* player = PresentPlayer(entry);
        if (!player) {
            continue;
        }
        // Strict: of equal distances the earlier node stays.
        if (const float s = engine::SquaredDistance(thisPos, player->position()); s < squareDistance) {
            best = player;
            squareDistance = s;
        }
    }
    return best;
}

// The overloads without a falloff parameter pass false, so for them useSightFalloff has no effect
// and the result does not depend on chance.
engine::Node* Mindrels::GetClosestPlayerWithinSight(const std::vector<engine::Ref<engine::Node>>& players) {
    float squareDistance;
    return GetClosestPlayerWithinSight(players, squareDistance, false, nullptr);
}

engine::Node* Mindrels::GetClosestPlayerWithinSight(const std::vector<engine::Ref<engine::Node>>& players,
                                                    float& squareDistance) {
    return GetClosestPlayerWithinSight(players, squareDistance, false, nullptr);
}

engine::Node* Mindrels::GetClosestPlayerWithinSight(const std::vector<engine::Ref<engine::Node>>& players,
                                                    bool includeSightFalloff,
                                                    engine::Node* sightTransformOverride) {
    float squareDistance;
    return GetClosestPlayerWithinSight(players, squareDistance, includeSightFalloff, sightTransformOverride);
}

// Keeps the nearest node that passes range, angle, optional chance and a clear line, tested in
// that order. Distance and angle are taken from the stored body position, while the sight line
// starts at the eye.
engine::Node* Mindrels::GetClosestPlayerWithinSight(const std::vector<engine::Ref<engine::Node>>& players,
                                                    float& squareDistance, bool includeSightFalloff,
                                                    engine::Node* sightTransformOverride) {
    squareDistance = kInfinity;
    engine::Node* best = nullptr;
    engine::Node* eyeNode = sightTransformOverride ? sightTransformOverride : sightTransform.get();
    const glm::vec3 eyeForward = GetSightDirection(eyeNode);
    const glm::vec3 eye = GetSightPosition(eyeNode);
    // Squared once so the loop can compare without square roots: a range of 50 becomes 2500, and a
    // node at exactly 50 is out of range.
    const float maxSquareDistance = sightDistance * sightDistance;
    // The angle is measured to one side of the forward direction, so a full opening of 180 degrees
    // accepts anything under 90.
    const float halfFov = sightFOV / 2;
    for (const engine::Ref<engine::Node>& entry : players) {
        engine::Node* player = PresentPlayer(entry);
        if (!player) {
            continue;
        }
        const glm::vec3 toPlayer = player->position() - thisPos;
        const float s = engine::SquaredLength(toPlayer);
        // Not strict on the best distance: of equal distances the later node that passes wins.
        if (!(s < maxSquareDistance && s <= squareDistance)) {
            continue;
        }
        // The negated comparison below also rejects an angle that is not a number, which a plain
        // >= test would let through.
        const float angle = engine::AngleDegrees(toPlayer, eyeForward);
        if (!(angle < halfFov)) {
            continue;
        }
        // Needs both the brain's setting and the caller's request. At 45 degrees with a half angle
        // of 90 the falloff is 0.5, so a draw of 0.3 misses the player and 0.7 goes on; straight
        // ahead it is 0. Each call draws again, and only for nodes that passed range and angle, so
        // reordering the tests changes the random sequence.
        if (useSightFalloff && includeSightFalloff) {
            const float falloff = std::clamp(angle / halfFov, 0.0f, 1.0f);
            if (random().Value() < falloff) {
                continue;
            }
        }
        if (!CanSee(*player, eye)) {
            continue;
        }
        best = player;
        squareDistance = s;
    }
    return best;
}

// No hit means nothing lies in between, which also covers players without a collider. The body's
// own collider is accepted because the eye sits on the body and the line may start inside it.
bool Mindrels::CanSee(const engine::Node& player, glm::vec3 eye) const {
    engine::RaycastHit hit;
    if (!scene().physics().Linecast(eye, player.position(), hit, raycastLayers)) {
        return true;
    }
    return hit.node == &player || hit.node == &Body();
}

// ---- Animation, sound, variables ----

void Mindrels::PlayAnimation(AIAnimationState* animState) {
    // An attached handler takes the request completely, including a null entry, so handlers must
    // accept null; the component route below drops null entries instead.
    if (!onPlayAnimation.empty()) {
        onPlayAnimation(animState);
        return;
    }
    engine::Component* receiver = animationCallbackComponent.get();
    if (receiver && animState && !animationCallbackMethodName.empty()) {
        // The receiver gets an any holding an AIAnimationState pointer and must cast to exactly
        // that type.
        engine::SendMessage(receiver->object(), animationCallbackMethodName, std::any(animState), true);
    }
}

void Mindrels::PlayAudio() {
    BaseState* state = currentState();
    if (!state || state->sounds.empty()) {
        return;
    }
    // The source belongs to the brain's own object, not to the body. It is added at the first
    // sound and reused afterwards, so each new sound takes over the same source.
    auto* source = object().GetComponent<engine::AudioSource>();
    if (!source) {
        source = &object().AddComponent<engine::AudioSource>();
    }
    const Sound& sound =
        state->sounds[static_cast<size_t>(random().Range(0, static_cast<int>(state->sounds.size())))];
    source->loop = sound.loopAudio;
    source->volume = sound.audioVolume;
    // Maps a draw from 0 to 1 onto -1 to 1: with pitch 1 and randomness 0.1, a draw of 0.75 gives
    // 1 + 0.5 * 0.1 = 1.05.
    source->pitch = sound.audioPitch + (2 * random().Value() - 1) * sound.audioPitchRandomness;
    source->clip = sound.audioClip;
    source->Play();
}

// Keeps list order and duplicates, so a position in the result is also the variable's index in
// userVariables.
std::vector<std::string> Mindrels::GetVariableNames() const {
    std::vector<std::string> names;
    names.reserve(userVariables.size());
    for (const MindrelVariable& variable : userVariables) {
        names.push_back(variable.name);
    }
    return names;
}

// The quoted names are the keys scene data uses, so renaming one breaks scenes that carry it, even
// for fields the brain does not read. Run-time state such as the current state and the delegates
// is not registered, so handlers have to be attached from code.
void RegisterMindrelsTypes() {
    engine::Register<Mindrels>("Mindrel.Mindrels")
        .Base<AIComponent>()
        .Field(
            "aiTransform", &Mindrels::aiTransform,
            "the agent's body, whose position and rotation are the agent's; the brain's own node when unset")
        .Field("sightTransform", &Mindrels::sightTransform,
               "the eye node; made at waking as a child \"Sight Transform\" of the body unless "
               "useSightTransform")
        .Field("triggers", &Mindrels::triggers,
               "global triggers, evaluated every frame whatever the current state")
        .Field("raycastLayers", &Mindrels::raycastLayers, "layers whose colliders block sight lines")
        .Field("sightFOV", &Mindrels::sightFOV, "full opening angle of the field of view, degrees")
        .Field("sightDistance", &Mindrels::sightDistance, "range of sight")
        .Field("useSightFalloff", &Mindrels::useSightFalloff,
               "sight may randomly fail toward the edge of the field of view")
        .Field("keepAgentUpright", &Mindrels::keepAgentUpright, "steer in the horizontal plane only")
        .Field("objectFinder", &Mindrels::objectFinder,
               "what the brain looks for (by default objects tagged \"Player\"); shared by its states and "
               "triggers")
        .Field("isDefending", &Mindrels::isDefending, "set by a defending game; the brain never reads it")
        .Field("useSightTransform", &Mindrels::useSightTransform,
               "use sightTransform from the scene as the eye instead of making one")
        .Field("initialState", &Mindrels::initialState,
               "state entered when the brain starts (a reference, or {\"state\": name})")
        .Field("states", &Mindrels::states,
               "every state of the agent; lookups by name or index only see this list")
        .Field("eyePosition", &Mindrels::eyePosition, "the made eye's offset in the body's space")
        .Field("health", &Mindrels::health, "current health; damage may take it below 0")
        .Field("maxHealth", &Mindrels::maxHealth, "maximum health; not read")
        .Field("statesObject", &Mindrels::statesObject,
               "the object holding the state components; not read (states are what states lists)")
        .Field("animationCallbackComponent", &Mindrels::animationCallbackComponent,
               "receiver of animation requests when no onPlayAnimation handler is attached")
        .Field("animationCallbackMethodName", &Mindrels::animationCallbackMethodName,
               "the receiver's operation that gets them (\"OnAnimationState\" for the package's receivers)")
        .Field("animationStates", &Mindrels::animationStates,
               "the animation list on the body's object; found at waking")
        .Field("showDebugMessages", &Mindrels::showDebugMessages,
               "warn when something blocks the turn toward a target")
        .Field("stateThrashSwitches", &Mindrels::stateThrashSwitches,
               "switches back and forth between two states within a second that warn once (\"state "
               "thrash\"); 0 never warns")
        .Field("userVariables", &Mindrels::userVariables,
               "named values that states change on entry and triggers compare")
        .Operation("Damage", &Mindrels::Damage)
        .Operation("GotHit", &Mindrels::GotHit)
        .Operation("SetActive", &Mindrels::SetActive);
}

}  // namespace Mindrel
