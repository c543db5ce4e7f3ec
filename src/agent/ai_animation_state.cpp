#include "agent/ai_animation_state.h"

#include <algorithm>

#include "engine/registration.h"

namespace Mindrel {

AIAnimationState* AIAnimationStates::GetStateWithName(std::string_view stateName) {
    const auto cached = std::find_if(statesDictionary.begin(), statesDictionary.end(),
                                     [&](const auto& remembered) { return remembered.first == stateName; });
    if (cached != statesDictionary.end()) {
        if (cached->second) {
            return cached->second.get();
        }
        statesDictionary.erase(cached);
    }
    for (const engine::Ref<AIAnimationState>& entry : states) {
        if (entry && entry->name == stateName) {
            statesDictionary.emplace_back(std::string(stateName), entry);
            return entry.get();
        }
    }
    return nullptr;
}

void RegisterAIAnimationStateTypes() {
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
    engine::RegisterEnum<AnimationType>({{AnimationType::Auto, "Auto"},
                                         {AnimationType::StateMachine, "StateMachine"},
                                         {AnimationType::Legacy, "Legacy"},
                                         {AnimationType::TwoD, "TwoD"}});
    engine::Register<AIAnimationStates>("Mindrel.AIAnimationStates")
        .Field("animationType", &AIAnimationStates::animationType)
        .Field("states", &AIAnimationStates::states)
        .Field("animationStatesObject", &AIAnimationStates::animationStatesObject);
}

}  // namespace Mindrel
