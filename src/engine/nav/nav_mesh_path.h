// A planned path over the navigation mesh: its corners and whether it reaches the requested point.
#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace engine {

enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };

inline constexpr int kAllAreas = -1;

struct NavMeshPath {
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    std::vector<glm::vec3> corners;  // from the start point to the path's end, reused between queries

    void Clear() {
        status = NavMeshPathStatus::PathInvalid;
        corners.clear();
    }
};

}  // namespace engine
