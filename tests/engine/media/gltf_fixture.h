// Small glTF models built in code and written as .glb bytes, for the model reader's and the pose's tests:
// a test starts from the figure below and breaks one thing in it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <tiny_gltf.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace gltf_fixture {

// Node indices of Figure().
enum FigureNode { kFigure = 0, kBody = 1, kHips = 2, kSpine = 3 };

// A tinygltf model with helpers that append data to its one buffer.
struct Builder {
    tinygltf::Model model;

    Builder();
    // A new buffer view and accessor over `data`; returns the accessor's index.
    int Add(const void* data, size_t bytes, int componentType, int type, size_t count);
    template <class T>
    int Add(const std::vector<T>& values, int componentType, int type) {
        return Add(values.data(), values.size() * sizeof(T), componentType, type, values.size());
    }
    int AddNode(const std::string& name, glm::vec3 translation = glm::vec3(0));
    // An animation channel with its own sampler; values are vec3s for translation and scale, quaternions
    // (x, y, z, w) for rotation.
    void AddChannel(int animation, int node, const std::string& path, const std::string& interpolation,
                    const std::vector<float>& times, const std::vector<glm::vec4>& values);

    // The model as a .glb file's bytes.
    std::string Glb() const;
};

// A rigged figure: "Figure" holds "Body" (a skinned quad of four vertices with a textured material) and
// "Hips" (at (0, 1, 0)) with "Spine" (0.5 above it), the skin's two joints. Its clips:
// - "Walk", linear: the hips slide from (0, 1, 0) to (2, 1, 0) over 2 s; the spine turns about X from 0°
//   to 90° at 1 s and back to 0° at 2 s.
// - "Idle", step: the hips stand at (0, 1, 0), then at (0, 2, 0) from 1 s on.
// - "Attack", linear: the spine's scale grows from 1 to 3 over 1 s.
Builder Figure();

// Whether two rotations are the same up to sign.
bool SameRotation(glm::quat a, glm::quat b, float tolerance = 1e-4f);

}  // namespace gltf_fixture
