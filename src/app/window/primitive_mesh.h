// The unit meshes of the primitive kinds scene files name, as triangle lists for the GPU: a cube, sphere
// or quad of size 1, a capsule or cylinder of radius 0.5 and height 2, a plane of 10 by 10 in X and Z.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/media/renderer.h"

namespace app {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
};

MeshData BuildPrimitiveMesh(engine::PrimitiveType type);

}  // namespace app
