// Transition on a tagged object (by default a player) moving faster than a limit near the agent, e.g.
// running up behind it; the fast node can be pinned as the chase's target.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "agent/base_trigger.h"
#include "engine/ref.h"

namespace engine {
class Node;
}

namespace Mindrel {

class SeekState;

class SpeedExceededTrigger : public BaseTrigger {
public:
    float speedThreshold = 1;
    // Only candidates nearer than this to the trigger's own node are measured.
    float maxDistanceFromAI = 10;
    bool setTransformAsSeekTarget = false;
    engine::Ref<SeekState> seekState;

    std::string DefaultDisplayName() const override { return "Speed Exceeded"; }
    // Forgets every recorded position: the first evaluation after entry only records.
    void Init(Mindrels& fsm) override;
    bool Evaluate(Mindrels& fsm) override;

    // The first candidate, in list order, that covered more than speedThreshold × the game time since the
    // last evaluation that did not fire. Two evaluations at the same game time measure nothing (a move
    // without time is a teleport, not a speed): they only record positions.
    bool SpeedExceededForTarget(engine::Node*& target, float time);

private:
    glm::vec3* PreviousPosition(const engine::Node& node);
    void RecordPosition(engine::Node& node, glm::vec3 position);

    // Each candidate's position at the previous evaluation; a small list, as there are few candidates.
    std::vector<std::pair<engine::Ref<engine::Node>, glm::vec3>> transformPreviousPositions;
    float previousCheckTime = 0;
};

void RegisterSpeedTriggerTypes();

}  // namespace Mindrel
