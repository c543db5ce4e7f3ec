/*
 * Gathers the agent module's type registration into one call and puts its class-wide values back
 * to their starting state. Each header included here has one matching Register call below, which
 * covers the types of that family. Registration is by plain calls, not by static initialisers, so
 * it happens when the program asks for it.
 */
#include "agent/agent_types.h"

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
#include "agent/states/attack_state.h"
#include "agent/states/change_state.h"
#include "agent/states/change_tag_state.h"
#include "agent/states/dead_state.h"
#include "agent/states/defend_state.h"
#include "agent/states/flee_state.h"
#include "agent/states/get_help_state.h"
#include "agent/states/get_invisible_state.h"
#include "agent/states/got_hit_state.h"
#include "agent/states/help_state.h"
#include "agent/states/idle_state.h"
#include "agent/states/off_mesh_link_state.h"
#include "agent/states/patrol_state.h"
#include "agent/states/seek_state.h"
#include "agent/states/state_machine_attack_state.h"
#include "agent/states/step_back_state.h"
#include "agent/states/wander_state.h"
#include "agent/tagged_object_finder.h"
#include "agent/triggers/audio_trigger.h"
#include "agent/triggers/comparison_triggers.h"
#include "agent/triggers/distance_triggers.h"
#include "agent/triggers/group_triggers.h"
#include "agent/triggers/health_triggers.h"
#include "agent/triggers/key_triggers.h"
#include "agent/triggers/navigation_triggers.h"
#include "agent/triggers/random_state_trigger.h"
#include "agent/triggers/sight_triggers.h"
#include "agent/triggers/speed_trigger.h"
#include "agent/triggers/timer_trigger.h"
#include "agent/triggers/view_triggers.h"

namespace Mindrel {

// Each family registers at the end of its own .cpp; the order here does not matter.
void RegisterAgentTypes() {
    // The brain, the state and trigger bases, the finder, variables and the animation bridge.
    RegisterTaggedObjectFinderTypes();
    // A new family needs its header above and its call in this list; nothing here finds families
    // by itself.
    RegisterMindrelVariableTypes();
    RegisterAIAnimationStateTypes();
    RegisterAIComponentTypes();
    RegisterBaseStateTypes();
    RegisterCooldownableStateTypes();
    RegisterBaseTriggerTypes();
    RegisterMindrelsTypes();
    RegisterAnimationReceiverTypes();
    RegisterAIAnimatorControllerTypes();
    RegisterStateMachineNavMeshPathScriptTypes();
    RegisterCachePlayerTagsOnAwakeTypes();
    // States.
    RegisterChangeStateTypes();
    // One call for each header under states/. A state left out would still compile, but its
    // family's registration would not run from here.
    RegisterDeadStateTypes();
    RegisterGotHitStateTypes();
    RegisterGetHelpStateTypes();
    RegisterHelpStateTypes();
    RegisterGetInvisibleStateTypes();
    RegisterIdleStateTypes();
    RegisterPatrolStateTypes();
    RegisterWanderStateTypes();
    RegisterChangeTagStateTypes();
    RegisterDefendStateTypes();
    RegisterFleeStateTypes();
    RegisterOffMeshLinkStateTypes();
    RegisterAttackStateTypes();
    RegisterStateMachineAttackStateTypes();
    RegisterSeekStateTypes();
    RegisterStepBackStateTypes();
    // Triggers.
    RegisterDistanceTriggerTypes();
    // One call for each header under triggers/, some of which are named for a group of triggers,
    // such as comparison_triggers.h.
    RegisterSightTriggerTypes();
    RegisterSpeedTriggerTypes();
    RegisterTimerTriggerTypes();
    RegisterHealthTriggerTypes();
    RegisterNavigationTriggerTypes();
    RegisterComparisonTriggerTypes();
    RegisterKeyTriggerTypes();
    RegisterGroupTriggerTypes();
    RegisterAudioTriggerTypes();
    RegisterViewTriggerTypes();
    RegisterRandomStateTriggerTypes();
}

// Statics belong to the process and outlive a World, so without this a second run in the same
// process would start from the values the first one left.
void ResetAgentStatics() {
    SaveIdDistributor::currentId = 0;
    // The starting value is 1, so clearing this to 0 along with the id would not restore it.
    BaseState::difficulty = 1;
}

}  // namespace Mindrel
