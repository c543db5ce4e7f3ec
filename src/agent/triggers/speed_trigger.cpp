/*
 * Estimates how fast each candidate moves from the distance between its recorded position and its
 * present one, divided by the game time since previousCheckTime. Init empties the records and
 * restarts that time, and Evaluate then measures, optionally pins the fast node on the seek state,
 * and reports. A candidate needs a recorded position before it can fire, so one that newly appears
 * in the list is only recorded at first.
 */
#include "agent/triggers/speed_trigger.h"

#include "agent/mindrels.h"
#include "agent/triggers/seek_target.h"
#include "engine/clock.h"
#include "engine/math.h"
#include "engine/node.h"
#include "engine/registration.h"

namespace Mindrel {

void SpeedExceededTrigger::Init(Mindrels&) {
    transformPreviousPositions.clear();
    previousCheckTime = time().time();
}

bool SpeedExceededTrigger::Evaluate(Mindrels&) {
    const float now = time().time();
    engine::Node* target = nullptr;
    if (SpeedExceededForTarget(target, now)) {
        // The pin is optional: without the flag or a seek state the trigger still fires.
        if (setTransformAsSeekTarget && seekState) {
            PinSeekTarget(*seekState, target);
        }
        return true;
    }
    previousCheckTime = now;
    return false;
}

bool SpeedExceededTrigger::SpeedExceededForTarget(engine::Node*& target, float time) {
    const float maxSq = maxDistanceFromAI * maxDistanceFromAI;
    // Distances and speeds are compared as squares, which saves the roots. With speedThreshold 4
    // and dt 0.5, a move of 3 units gives 9 / 0.25 = 36, above 16, and fires; 1.5 units gives 9
    // and does not.
    const float limitSq = speedThreshold * speedThreshold;
    const float dt = time - previousCheckTime;
    const glm::vec3 ownPosition = node().position();
    for (const engine::Ref<engine::Node>& candidate : objectFinder->GetTransforms()) {
        const glm::vec3 position = candidate->position();
        const glm::vec3* previous = PreviousPosition(*candidate);
        // The first two tests must stay in front: they guard the dereference of previous and the
        // division by dt.
        if (previous && dt > 0 && engine::SquaredDistance(position, ownPosition) < maxSq &&
            engine::SquaredDistance(position, *previous) / (dt * dt) > limitSq) {
            target = candidate.get();
            return true;
        }
        // Candidates out of range are recorded too, so one that comes near is measured from its
        // latest position, not from an old one.
        RecordPosition(*candidate, position);
    }
    target = nullptr;
    return false;
}

// The result points into the vector, so it must not be used after RecordPosition, which may append
// and move the entries.
glm::vec3* SpeedExceededTrigger::PreviousPosition(const engine::Node& node) {
    for (auto& [recorded, position] : transformPreviousPositions) {
        if (recorded == &node) {
            return &position;
        }
    }
    return nullptr;
}

void SpeedExceededTrigger::RecordPosition(engine::Node& node, glm::vec3 position) {
    if (glm::vec3* previous = PreviousPosition(node)) {
        *previous = position;
        return;
    }
    // A destroyed node's slot is taken over, so the list does not grow with candidates that came and went.
    for (auto& entry : transformPreviousPositions) {
        if (!entry.first) {
            entry = {&node, position};
            return;
        }
    }
    transformPreviousPositions.emplace_back(&node, position);
}

void RegisterSpeedTriggerTypes() {
    engine::Register<SpeedExceededTrigger>("Mindrel.SpeedExceededTrigger")
        .Base<BaseTrigger>()
        .Field("speedThreshold", &SpeedExceededTrigger::speedThreshold,
               "speed, units a second, above which a candidate fires the trigger")
        .Field("maxDistanceFromAI", &SpeedExceededTrigger::maxDistanceFromAI,
               "only candidates nearer than this to the trigger's node are measured")
        .Field("setTransformAsSeekTarget", &SpeedExceededTrigger::setTransformAsSeekTarget,
               "pin the fast node as seekState's target when firing")
        .Field("seekState", &SpeedExceededTrigger::seekState, "the seek state that gets the target");
}

}  // namespace Mindrel
