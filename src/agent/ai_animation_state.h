// Animation entries of an agent (a clip or animator state to play, with speed, wrap mode and cross-fade
// settings) and the list of them on the agent's body, with a cached lookup by name.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/media/animation.h"
#include "engine/ref.h"

namespace engine {
class SceneObject;
}

namespace Mindrel {

class AIAnimationState : public engine::Component {
public:
    std::string name = "Untitled";
    // Not read: a clip plays whole; kept so scene files that carry a frame range load.
    int startFrame = 0;
    int endFrame = 0;
    float speed = 1;
    engine::WrapMode animationWrapMode = engine::WrapMode::Loop;
    bool crossFadeIn = false;
    bool crossFadeOut = false;
    // Cross-fade duration for the state-machine animator, as a fraction of the length of the state left.
    float transitionTime = 0.2f;
    // Not read: an editor's panel state; kept so scene files that carry it load.
    bool foldoutOpen = false;
};

// Which animation system the agent uses.
enum class AnimationType { Auto, StateMachine, Legacy, TwoD };

class AIAnimationStates : public engine::Component {
public:
    // Not read: the brain's animation receiver decides how an entry plays; kept for scene files.
    AnimationType animationType = AnimationType::Auto;
    std::vector<engine::Ref<AIAnimationState>> states{1};
    // Not read: the entries are found through `states`; kept so scene files naming their holder load.
    engine::Ref<engine::SceneObject> animationStatesObject;

    // The first entry of `states` with that name, remembered from then on; null when none has it (nothing
    // is remembered then, so the next call looks again). A remembered entry that was destroyed is looked
    // up afresh.
    AIAnimationState* GetStateWithName(std::string_view stateName);

private:
    // Few entries, looked up in turn: a vector costs a third of a map's room in every agent.
    std::vector<std::pair<std::string, engine::Ref<AIAnimationState>>> statesDictionary;
};

void RegisterAIAnimationStateTypes();

}  // namespace Mindrel
