/*
 * Ties the members of the agent core's types to the text names under which scene files refer to
 * them. RegisterCoreTypes runs five steps in a fixed order: plain records and enums, animation
 * records, the component bases, the brain, then the components that pass animation on. The names
 * are separate strings, so renaming a C++ member leaves its text name as it was, while changing a
 * string changes what a scene file has to contain. ResetCoreStatics stands apart and sets two
 * static values.
 */
#include "agent/core_types.h"

#include "agent/ai_animation_state.h"
#include "agent/ai_animator_controller.h"
#include "agent/ai_component.h"
#include "agent/animation_receivers.h"
#include "agent/base_state.h"
#include "agent/base_trigger.h"
#include "agent/cache_player_tags_on_awake.h"
#include "agent/cooldownable_state.h"
#include "agent/mindrel_variable.h"
#include "agent/mindrels.h"
#include "agent/state_machine_nav_mesh_path_script.h"
#include "agent/tagged_object_finder.h"
#include "engine/media/animation.h"
#include "engine/media/animator.h"
#include "engine/registration.h"

namespace Mindrel {

namespace {

void RegisterRecords() {
    // Only names are passed, without values, so a name can be matched to its enumerator by
    // position alone. Each list has to keep the order in which its enum is declared.
    engine::RegisterEnum<CachePoint>({"AtWake", "StateChanged", "EveryFrame"});
    // cachePoint decides which of the brain's calls refreshes the finder: ChangeActiveState passes
    // StateChanged and Update passes EveryFrame.
    engine::Register<TaggedObjectFinder>("Mindrel.TaggedObjectFinder")
        .Field("useCustomTags", &TaggedObjectFinder::useCustomTags)
        .Field("tags", &TaggedObjectFinder::tags)
        .Field("cachePoint", &TaggedObjectFinder::cachePoint);
    // VarType is declared as Float, Integer, Boolean, so position 0 is Float and position 2 is
    // Boolean. Swapping two names here would give variables the wrong type.
    engine::RegisterEnum<VarType>({"Float", "Integer", "Boolean"});
    // value is text whatever varType says, so "12" for an Integer and "True" for a Boolean go
    // through the same field. It is converted only when one of the getters reads it.
    engine::Register<MindrelVariable>("Mindrel.MindrelVariable")
        .Field("name", &MindrelVariable::name)
        .Field("varType", &MindrelVariable::varType)
        .Field("value", &MindrelVariable::value);
    engine::RegisterEnum<ItemSpawnMode>({"AIPosition", "SpawnPoint", "Transform"});
    engine::RegisterEnum<ChangeVariableMode>({"ChangeTo", "IncreaseBy", "DecreaseBy"});
    // Mindrels::PlayAudio copies clip, volume and loop to the audio source as they are, and
    // spreads the pitch around audioPitch by up to audioPitchRandomness.
    engine::Register<Sound>("Mindrel.Sound")
        .Field("audioClip", &Sound::audioClip)
        .Field("audioVolume", &Sound::audioVolume)
        .Field("audioPitch", &Sound::audioPitch)
        .Field("audioPitchRandomness", &Sound::audioPitchRandomness)
        .Field("loopAudio", &Sound::loopAudio);
    engine::Register<Variable>("Mindrel.Variable")
        .Field("changeVariableMode", &Variable::changeVariableMode)
        .Field("selectedIndex", &Variable::selectedIndex)
        .Field("changingValue", &Variable::changingValue);
}

void RegisterAnimationEntries() {
    engine::Register<AIAnimationState>("Mindrel.AIAnimationState")
        .Field("name", &AIAnimationState::name)
        .Field("startFrame", &AIAnimationState::startFrame)
        .Field("endFrame", &AIAnimationState::endFrame)
        .Field("speed", &AIAnimationState::speed)
        .Field("animationWrapMode", &AIAnimationState::animationWrapMode)
        .Field("crossFadeIn", &AIAnimationState::crossFadeIn)
        .Field("crossFadeOut", &AIAnimationState::crossFadeOut)
        .Field("transitionTime", &AIAnimationState::transitionTime)
        .Field("foldoutOpen", &AIAnimationState::foldoutOpen);
    engine::RegisterEnum<AnimationType>({"Auto", "StateMachine", "Legacy", "TwoD"});
    // Mindrels::Wake looks for this component on the body's object and keeps the result in the
    // brain's animationStates.
    engine::Register<AIAnimationStates>("Mindrel.AIAnimationStates")
        .Field("animationType", &AIAnimationStates::animationType)
        .Field("states", &AIAnimationStates::states)
        .Field("animationStatesObject", &AIAnimationStates::animationStatesObject);
}

// AIComponent comes first because the types after it name it as their base, and BaseState precedes
// CooldownableState for the same reason. saveId is listed on AIComponent alone; the derived
// entries name their base instead of repeating the field.
void RegisterBases() {
    engine::Register<AIComponent>("Mindrel.AIComponent").Field("saveId", &AIComponent::saveId);
    // name is more than a label: Mindrels::GetStateByName finds states by it, so editing it in a
    // scene breaks switches that ask for the old name.
    engine::Register<BaseState>("Mindrel.BaseState")
        .Base<AIComponent>()
        .Field("isEnabled", &BaseState::isEnabled)
        .Field("name", &BaseState::name)
        .Field("triggers", &BaseState::triggers)
        .Field("ownsObjectFinder", &BaseState::ownsObjectFinder)
        .Field("objectFinder", &BaseState::objectFinder)
        .Field("movementSpeed", &BaseState::movementSpeed)
        .Field("rotationSpeed", &BaseState::rotationSpeed)
        .Field("animationStatesComponent", &BaseState::animationStatesComponent)
        .Field("animationStates", &BaseState::animationStates)
        .Field("sounds", &BaseState::sounds)
        .Field("spawnItemsOnStateEnter", &BaseState::spawnItemsOnStateEnter)
        .Field("itemSpawnMode", &BaseState::itemSpawnMode)
        .Field("itemSpawnPoint", &BaseState::itemSpawnPoint)
        .Field("itemSpawnTfm", &BaseState::itemSpawnTfm)
        .Field("exactPosition", &BaseState::exactPosition)
        .Field("totalAmount", &BaseState::totalAmount)
        .Field("spawnableItems", &BaseState::spawnableItems)
        .Field("variables", &BaseState::variables);
    // cooledDownTime is left out, so a scene file sets the length of a cooldown but not a running
    // one. A newly made state starts with an end time of 0.
    engine::Register<CooldownableState>("Mindrel.CooldownableState")
        .Base<BaseState>()
        .Field("cooldownTime", &CooldownableState::cooldownTime)
        .Field("startCooldownOnStateEnd", &CooldownableState::startCooldownOnStateEnd);
    // transitionState may be empty: Mindrels::EvaluateGlobalTriggers then still evaluates the
    // trigger but leaves the current state alone.
    engine::Register<BaseTrigger>("Mindrel.BaseTrigger")
        .Base<AIComponent>()
        .Field("transitionState", &BaseTrigger::transitionState)
        .Field("parentTrigger", &BaseTrigger::parentTrigger)
        .Field("subTriggers", &BaseTrigger::subTriggers)
        .Field("ownsObjectFinder", &BaseTrigger::ownsObjectFinder)
        .Field("objectFinder", &BaseTrigger::objectFinder)
        .Field("invertResult", &BaseTrigger::invertResult);
}

// Members that the brain works out while running, such as the current state, the nav mesh agent
// and the current destination, are not listed, as Wake, Start and later calls fill them. The same
// list stands in RegisterMindrelsTypes, so a new field has to be added in both places to keep them
// alike.
void RegisterBrain() {
    engine::Register<Mindrels>("Mindrel.Mindrels")
        .Base<AIComponent>()
        .Field("isDefending", &Mindrels::isDefending)
        .Field("aiTransform", &Mindrels::aiTransform)
        .Field("useSightTransform", &Mindrels::useSightTransform)
        .Field("sightTransform", &Mindrels::sightTransform)
        .Field("initialState", &Mindrels::initialState)
        .Field("states", &Mindrels::states)
        .Field("triggers", &Mindrels::triggers)
        .Field("objectFinder", &Mindrels::objectFinder)
        .Field("raycastLayers", &Mindrels::raycastLayers)
        .Field("useSightFalloff", &Mindrels::useSightFalloff)
        .Field("sightFOV", &Mindrels::sightFOV)
        .Field("sightDistance", &Mindrels::sightDistance)
        .Field("eyePosition", &Mindrels::eyePosition)
        .Field("keepAgentUpright", &Mindrels::keepAgentUpright)
        .Field("health", &Mindrels::health)
        .Field("maxHealth", &Mindrels::maxHealth)
        .Field("statesObject", &Mindrels::statesObject)
        .Field("animationCallbackComponent", &Mindrels::animationCallbackComponent)
        .Field("animationCallbackMethodName", &Mindrels::animationCallbackMethodName)
        .Field("animationStates", &Mindrels::animationStates)
        .Field("showDebugMessages", &Mindrels::showDebugMessages)
        .Field("userVariables", &Mindrels::userVariables)
        .Operation("Damage", &Mindrels::Damage)
        .Operation("GotHit", &Mindrels::GotHit)
        .Operation("SetActive", &Mindrels::SetActive);
}

// OnAnimationState is registered under its text name because Mindrels::PlayAnimation also knows
// its receiver's method only as text, in animationCallbackMethodName.
void RegisterAnimationBridge() {
    engine::Register<CharacterAnimator>("Mindrel.CharacterAnimator")
        .Field("anim", &CharacterAnimator::anim)
        .Field("hasAnimationComponent", &CharacterAnimator::hasAnimationComponent)
        .Operation("OnAnimationState", &CharacterAnimator::OnAnimationState);
    engine::Register<StateMachineAnimation>("Mindrel.StateMachineAnimation")
        .Field("animator", &StateMachineAnimation::animator)
        .Field("prevAnim", &StateMachineAnimation::prevAnim)
        .Operation("OnAnimationState", &StateMachineAnimation::OnAnimationState);
    engine::Register<AIAnimatorController>("Mindrel.AIAnimatorController")
        .Field("AI", &AIAnimatorController::AI)
        .Field("anime", &AIAnimatorController::anime);
    using PathScript = StateMachineNavMeshPathScript;
    engine::Register<PathScript>("Mindrel.StateMachineNavMeshPathScript")
        .Field("stateMachineAnimator", &PathScript::stateMachineAnimator)
        .Field("speedVariable", &PathScript::speedVariable)
        .Field("directionVariable", &PathScript::directionVariable)
        .Field("rotationLerpRate", &PathScript::rotationLerpRate)
        .Field("minDistanceMoveThreshold", &PathScript::minDistanceMoveThreshold)
        .Field("stateMachineTransform", &PathScript::stateMachineTransform)
        .Field("movementSpeed", &PathScript::movementSpeed)
        .Field("rotationSpeed", &PathScript::rotationSpeed)
        .Field("h", &PathScript::h)
        .Field("v", &PathScript::v)
        .Field("curPoint", &PathScript::curPoint);
    // There are no fields to set: putting the component in a scene is its whole configuration.
    engine::Register<CachePlayerTagsOnAwake>("Mindrel.CachePlayerTagsOnAwake");
}

}  // namespace

// RegisterBases has to stay ahead of RegisterBrain, since the brain's entry names AIComponent as
// its base.
void RegisterCoreTypes() {
    RegisterRecords();
    RegisterAnimationEntries();
    RegisterBases();
    RegisterBrain();
    RegisterAnimationBridge();
}

// Static members outlive the agents of a scene, so without this call the next run would go on with
// the id and difficulty the last one left.
void ResetCoreStatics() {
    SaveIdDistributor::currentId = 0;
    BaseState::difficulty = 1;
}

}  // namespace Mindrel
