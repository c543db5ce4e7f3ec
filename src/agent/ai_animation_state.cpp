#include "agent/ai_animation_state.h"

namespace Mindrel {

AIAnimationState* AIAnimationStates::GetStateWithName(std::string_view stateName) {
    if (auto cached = statesDictionary.find(stateName); cached != statesDictionary.end()) {
        if (cached->second) {
            return cached->second.get();
        }
        statesDictionary.erase(cached);
    }
    for (const engine::Ref<AIAnimationState>& entry : states) {
        if (entry && entry->name == stateName) {
            statesDictionary.emplace(std::string(stateName), entry);
            return entry.get();
        }
    }
    return nullptr;
}

}  // namespace Mindrel
