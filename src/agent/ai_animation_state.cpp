/*
 * Finds an agent's animation entries by name and registers the entry types with their fields. The
 * lookup keeps a small list of names already resolved and falls back to scanning the agent's
 * states, so repeated requests for one name skip that scan.
 */
#include "agent/ai_animation_state.h"

#include <algorithm>

#include "engine/registration.h"

namespace Mindrel {

// A remembered entry is returned without comparing its present name or looking for it in states
// again. An entry renamed or taken out of the list after its first lookup is therefore still found
// under the old name.
AIAnimationState* AIAnimationStates::GetStateWithName(std::string_view stateName) {
    const auto cached = std::find_if(statesDictionary.begin(), statesDictionary.end(),
                                     [&](const auto& remembered) { return remembered.first == stateName; });
    if (cached != statesDictionary.end()) {
        if (cached->second) {
            return cached->second.get();
        }
        // The dead pair has to go before a new one is appended. The search stops at the first
        // match, so it would keep meeting the dead pair, and each call would scan again and add
        // another. The iterator is invalid after this.
        statesDictionary.erase(cached);
    }
    for (const engine::Ref<AIAnimationState>& entry : states) {
        // Slots in states may be empty and are skipped. When two entries share a name, the earlier
        // one wins.
        if (entry && entry->name == stateName) {
            statesDictionary.emplace_back(std::string(stateName), entry);
            return entry.get();
        }
    }
    return nullptr;
}

// The strings are the names scene files use for these types and fields, so renaming a member in
// C++ must leave its string alone.
void RegisterAIAnimationStateTypes() {
    engine::Register<AIAnimationState>("Mindrel.AIAnimationState")
        .Field("name", &AIAnimationState::name,
               "the clip (clip animation) or animator state (state machine) this entry plays")
        .Field("startFrame", &AIAnimationState::startFrame, "first frame of the entry's range; not read")
        .Field("endFrame", &AIAnimationState::endFrame, "last frame of the entry's range; not read")
        .Field("speed", &AIAnimationState::speed, "playback speed given to the clip")
        .Field("animationWrapMode", &AIAnimationState::animationWrapMode, "how the clip repeats")
        .Field("crossFadeIn", &AIAnimationState::crossFadeIn, "cross-fade into this entry (state machine)")
        .Field("crossFadeOut", &AIAnimationState::crossFadeOut,
               "cross-fade out of this entry into the next one (state machine)")
        .Field("transitionTime", &AIAnimationState::transitionTime,
               "cross-fade length, as a fraction of the length of the animator state being left")
        .Field("foldoutOpen", &AIAnimationState::foldoutOpen, "an editor's display flag; not read");
    engine::RegisterEnum<AnimationType>({{AnimationType::Auto, "Auto"},
                                         {AnimationType::StateMachine, "StateMachine"},
                                         {AnimationType::Legacy, "Legacy"},
                                         {AnimationType::TwoD, "TwoD"}});
    engine::Register<AIAnimationStates>("Mindrel.AIAnimationStates")
        .Field("animationType", &AIAnimationStates::animationType,
               "which animation system the agent uses; not read by the package")
        .Field("states", &AIAnimationStates::states,
               "the agent's animation entries, which states pick theirs from")
        .Field("animationStatesObject", &AIAnimationStates::animationStatesObject,
               "the object holding the entry components; not read");
}

}  // namespace Mindrel
