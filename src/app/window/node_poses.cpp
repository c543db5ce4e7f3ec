#include "app/window/node_poses.h"

#include "engine/scene.h"

namespace app {

void NodePoses::Record(engine::Scene& scene) {
    for (const auto& object : scene.objects()) {
        const engine::Node& node = object->node();
        if (node.handleIndex() >= poses_.size()) {
            poses_.resize(node.handleIndex() + 1);
        }
        Pose& pose = poses_[node.handleIndex()];
        const glm::mat4 now = node.localToWorldMatrix();
        pose.previous = pose.generation == node.handleGeneration() ? pose.current : now;
        pose.current = now;
        pose.generation = node.handleGeneration();
    }
}

glm::mat4 NodePoses::Interpolated(const engine::Node& node, float alpha) const {
    const glm::mat4 now = node.localToWorldMatrix();
    if (node.handleIndex() >= poses_.size()) {
        return now;
    }
    const Pose& pose = poses_[node.handleIndex()];
    if (pose.generation != node.handleGeneration() || pose.current != now) {
        return now;  // moved outside a step (a load, a teleport between frames): nothing to blend from
    }
    // Between two 1/60 s steps the turn is small, so blending the matrices' entries is as good as a slerp.
    return pose.previous + (pose.current - pose.previous) * alpha;
}

}  // namespace app
