// The placements of a scene's nodes after the last two fixed steps, so that a frame drawn between steps
// shows every object where it is at that moment rather than where the last step left it.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace app {

class NodePoses {
public:
    // Called after each step: the current placements become the previous ones.
    void Record(engine::Scene& scene);
    // The node's world matrix `alpha` of the way from the previous step to the last; a node that appeared
    // in the last step (or was never recorded) is drawn where it is now.
    glm::mat4 Interpolated(const engine::Node& node, float alpha) const;

private:
    struct Pose {
        uint32_t generation = 0;
        glm::mat4 previous{1};
        glm::mat4 current{1};
    };
    std::vector<Pose> poses_;  // by the node's handle index
};

}  // namespace app
