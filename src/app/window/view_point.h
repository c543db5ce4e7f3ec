// Where the window's pictures are taken from: through a camera, or from above the scene.
#pragma once

#include <glm/glm.hpp>

#include "engine/media/renderer.h"

namespace engine {
class Camera;
class Scene;
}  // namespace engine

namespace app {

// Where a picture is taken from: OpenGL's view and projection and the eye's axes in the world.
struct ViewPoint {
    glm::mat4 view{1};
    glm::mat4 projection{1};
    glm::vec3 eye{0};
    glm::vec3 forward{0, 0, 1};
    glm::vec3 right{1, 0, 0};
    glm::vec3 up{0, 1, 0};
};

// The view through a camera placed by `cameraWorld` (the world has +Z forward, OpenGL looks down -Z).
ViewPoint ViewThrough(const engine::Camera& camera, const glm::mat4& cameraWorld, float aspect);
// The box around the scene's colliders (the extent of its rooms and walls).
engine::Bounds CollidersBox(const engine::Scene& scene);
// A view from above and behind the scene's objects, for a scene without a camera (the agent sandbox).
ViewPoint Overview(engine::Scene& scene, float aspect);

}  // namespace app
