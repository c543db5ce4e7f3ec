// The brain of one agent: holds its states and global triggers, keeps exactly one state current, runs it
// every frame, and owns the agent's movement, turning, player searches, animation and sound requests,
// health and user variables.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <typeindex>
#include <vector>

#include <glm/glm.hpp>

#include "agent/ai_animation_state.h"
#include "agent/ai_component.h"
#include "agent/base_state.h"
#include "agent/base_trigger.h"
#include "agent/mindrel_variable.h"
#include "agent/object_finder_slot.h"
#include "engine/delegate.h"
#include "engine/fault_latch.h"
#include "engine/layer_mask.h"
#include "engine/ref.h"

namespace engine {
class NavMeshAgent;
class Node;
class SceneObject;
}  // namespace engine

namespace Mindrel {

// (newState, previousState); previousState may be null.
using StateChangedDelegate = engine::Delegate<BaseState* /*newState*/, BaseState* /*previousState*/>;
// The entry to play; may be null (an empty slot of a state's list).
using AnimationCallbackDelegate = engine::Delegate<AIAnimationState* /*animationState*/>;
using ExternalMoveDelegate =
    engine::Delegate<glm::vec3 /*targetPoint*/, float /*targetSpeed*/, float /*rotationSpeed*/>;

// The fields the per-frame step reads come first, about in the order it reads them, so that a frame
// touches the three lines after the component's header and not the settings spread behind them.
class Mindrels : public AIComponent {
    bool isActive_ = false;
    glm::vec3 thisPos{0};
    engine::Ref<BaseState> currentState_;
    engine::Ref<engine::NavMeshAgent> navMeshAgent;
    glm::vec3 currentDestination_{0};

protected:
    glm::vec3 targetRotationPoint{0};
    float rotationSpeed = 0;

public:
    using RequiredComponents = std::tuple<AIAnimationStates>;

    ExternalMoveDelegate externalMove;
    // The agent's body; the brain's own node when unset at waking.
    engine::Ref<engine::Node> aiTransform;
    // The eye; made as a child "Sight Transform" of the body at waking unless used from the scene.
    engine::Ref<engine::Node> sightTransform;
    // Global triggers, evaluated every frame whatever the current state; empty entries are skipped (one
    // warning the first time).
    std::vector<engine::Ref<BaseTrigger>> triggers;
    engine::LayerMask raycastLayers = -1;
    float sightFOV = 180;
    float sightDistance = 50;
    bool useSightFalloff = true;
    bool keepAgentUpright = true;
    ObjectFinderSlot objectFinder;

    bool isDefending = false;
    bool useSightTransform = false;
    engine::Ref<BaseState> initialState;
    std::vector<engine::Ref<BaseState>> states;
    glm::vec3 eyePosition{0, 1.5f, 0};
    float health = 100;
    // Not read: health is not capped; kept so scene files that carry it load.
    float maxHealth = 100;
    // Not read: the states are the ones `states` lists; the shipped scenes name their holder here.
    engine::Ref<engine::SceneObject> statesObject;
    engine::Ref<engine::Component> animationCallbackComponent;
    std::string animationCallbackMethodName;
    // The animation list on the body's object, found at waking.
    engine::Ref<AIAnimationStates> animationStates;
    StateChangedDelegate onStateChanged;
    AnimationCallbackDelegate onPlayAnimation;
    bool showDebugMessages = true;
    // A brain that switches back and forth between the same two states this many times within one second
    // warns once ("state thrash"), naming both and the trigger of the last switch; 0 never warns.
    int stateThrashSwitches = 6;
    // Held by value, so an entry is never empty; a state's change naming an index outside the list is
    // skipped with a warning.
    std::vector<MindrelVariable> userVariables;

    bool isActive() const { return isActive_; }
    BaseState* currentState() const { return currentState_.get(); }
    BaseState* previousState() const { return previousState_.get(); }
    glm::vec3 currentDestination() const { return currentDestination_; }
    // The trigger whose firing made the switch under way, or the last completed one, for traces read from
    // onStateChanged; null for a switch a state or the game made itself.
    BaseTrigger* switchCause() const { return switchCause_.get(); }
    // How traces name a state: its name, or its display name when the name is empty.
    static std::string TraceName(const BaseState& state);

    // The brain's own finder. Derived brains that override this call it first.
    void Constructed() override;
    void Wake() override;
    void Start() override;
    // The per-frame step. With no current state it stops after the global triggers.
    void Update() override;
    // The current state, health and user variables.
    void AddToStateHash(engine::StateHash& hash) const override;

    virtual void SetDamageMultiplier(float multiplier) { damageMultiplier = multiplier; }
    virtual float GetDamageMultiplier() const { return damageMultiplier; }

    void SetActive(bool active) { isActive_ = active; }
    // Runs `trigger`'s transition with it recorded as the switch's cause.
    void SwitchFor(BaseTrigger& trigger);

    // States. Empty entries of `states` are skipped by every lookup (one warning the first time).
    int stateCount() const { return static_cast<int>(states.size()); }
    const std::vector<engine::Ref<BaseState>>& GetAllStates() const { return states; }
    BaseState* GetStateByIndex(int index) const;
    BaseState* GetStateByName(std::string_view stateName);
    // The first state whose class is exactly `type`.
    BaseState* GetState(std::type_index type);
    // The first state that is a T or derives from T.
    template <class T>
    T* GetState() {
        for (const engine::Ref<BaseState>& entry : states) {
            if (BaseState* state = PresentState(entry)) {
                if (T* match = dynamic_cast<T*>(state)) {
                    return match;
                }
            }
        }
        return nullptr;
    }
    // Every state whose class is exactly `type`, in order.
    std::vector<BaseState*> GetStates(std::type_index type);
    // Nothing is initialised.
    void ReplaceAllStates(std::vector<engine::Ref<BaseState>> newStates) { states = std::move(newStates); }
    // An index outside the array changes nothing.
    void ReplaceStateAtIndex(BaseState* state, int index);

    // Switching. A missing state or a refused switch (CanSwitchToState false) changes nothing; switching
    // to the current state ends and re-enters it. Nested switches (from Init, Reason, Action or a trigger)
    // complete before the outer one goes on.
    void ChangeActiveState(BaseState* newState);
    void ChangeActiveStateByName(std::string_view stateName);
    void ChangeActiveStateByIndex(int index);

    // Moving and turning.
    void MoveAgent(engine::Node* target, float targetSpeed, float rotationSpeed);
    void MoveAgent(glm::vec3 targetPoint, float targetSpeed, float rotationSpeed,
                   engine::Node* rotationTargetOverride = nullptr);
    // Records the rotation target; the per-frame step turns toward it.
    void RotateAgent(engine::Node* target, float rotationSpeed);
    // The turning step: face the rotation target at once, about the vertical axis, while it stays visible.
    virtual void RotateAgent();

    // The eye.
    glm::vec3 GetSightPosition(engine::Node* sightTransformOverride = nullptr) const;
    glm::vec3 GetSightDirection(engine::Node* sightTransformOverride = nullptr) const;

    // Player searches, from this frame's body position. Empty entries are skipped (one warning the first
    // time). squareDistance is +infinity when nothing is found.
    engine::Node* GetClosestPlayer(const std::vector<engine::Ref<engine::Node>>& players);
    engine::Node* GetClosestPlayer(const std::vector<engine::Ref<engine::Node>>& players,
                                   float& squareDistance);
    engine::Node* GetClosestPlayerWithinSight(const std::vector<engine::Ref<engine::Node>>& players);
    engine::Node* GetClosestPlayerWithinSight(const std::vector<engine::Ref<engine::Node>>& players,
                                              float& squareDistance);
    engine::Node* GetClosestPlayerWithinSight(const std::vector<engine::Ref<engine::Node>>& players,
                                              bool includeSightFalloff, engine::Node* sightTransformOverride);
    engine::Node* GetClosestPlayerWithinSight(const std::vector<engine::Ref<engine::Node>>& players,
                                              float& squareDistance, bool includeSightFalloff,
                                              engine::Node* sightTransformOverride);

    // Animation and sound.
    void PlayAnimation(AIAnimationState* animState);
    void PlayAudio();

    // Health, without limits.
    float GetHealthValue() const { return health; }
    void SetHealthValue(float value) { health = value; }
    void AddHealthValue(float value) { health += value; }
    void SubtractHealthValue(float value) { health -= value; }
    // Damage through the agent's got-hit state: nothing without one or while it cannot get hit.
    void Damage(float damage);
    void GotHit(float damage) { Damage(damage); }

    std::vector<std::string> GetVariableNames() const;

protected:
    float damageMultiplier = 1;
    engine::Ref<engine::Node> lastKnownRotationTarget;

private:
    // The body, or the brain's own node should the body have been destroyed.
    engine::Node& Body() const;
    // The entry's state; null (with one warning the first time) for an empty entry.
    BaseState* PresentState(const engine::Ref<BaseState>& entry);
    engine::Node* PresentPlayer(const engine::Ref<engine::Node>& entry);
    void WarnOnce(engine::FaultLatch& latch, const char* list);
    void InitGlobalTriggers();
    void EvaluateGlobalTriggers();
    void MakeSightTransform();
    void SteerNavMeshAgent(engine::NavMeshAgent& agent, glm::vec3 targetPoint, float targetSpeed,
                           float turnSpeed, engine::Node* rotationTargetOverride);
    // Whether the sight line from the eye to the player is clear (the player's or the body's own hit counts
    // as clear).
    bool CanSee(const engine::Node& player, glm::vec3 eye) const;
    // One warning each for what makes a brain do less than its scene meant: no initial state, a transition
    // to a state outside `states`.
    void WarnAboutAuthoring();
    void WarnAboutTransitions(const BaseTrigger& trigger, const std::string& owner);
    void WatchForThrash(BaseState& newState, BaseState* previous);

    engine::Ref<BaseState> previousState_;
    engine::FaultLatch warnedEmptyState_;
    engine::FaultLatch warnedEmptyTrigger_;
    engine::FaultLatch warnedEmptyPlayer_;
    engine::FaultLatch warnedTransition_;
    engine::FaultLatch warnedNoMovement_;
    engine::FaultLatch warnedThrash_;
    engine::Ref<BaseTrigger> pendingCause_;  // set by SwitchFor for the switch it starts
    engine::Ref<BaseTrigger> switchCause_;
    // The pair of states the brain has lately switched between, since when, and how often.
    engine::Ref<BaseState> thrashFirst_;
    engine::Ref<BaseState> thrashSecond_;
    float thrashSince_ = 0;
    int thrashCount_ = 0;
};

void RegisterMindrelsTypes();

}  // namespace Mindrel
