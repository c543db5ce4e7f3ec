/*
 * Works out the matrices and eye axes a picture is drawn with. ViewThrough takes them from a
 * camera and its world matrix; Overview places an eye of its own around the box that CollidersBox
 * finds. Both end in LookingFrom, which drops any scale and turns the view to OpenGL's direction.
 */
#include "app/window/view_point.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/media/camera.h"
#include "engine/physics/collider.h"
#include "engine/scene.h"

namespace app {

namespace {

// Scale on the camera's node would otherwise resize the whole picture. The position in the fourth
// column is kept; no axis may have zero length, as it could not be normalized.
glm::mat4 WithoutScale(const glm::mat4& matrix) {
    glm::mat4 result = matrix;
    for (int column = 0; column < 3; ++column) {
        result[column] = glm::vec4(glm::normalize(glm::vec3(matrix[column])), 0);
    }
    return result;
}

ViewPoint LookingFrom(glm::mat4 eyeWorld, glm::mat4 projection) {
    ViewPoint view;
    eyeWorld = WithoutScale(eyeWorld);
    // The inverse brings the world into the eye's space, where forward is still +Z; the mirror
    // then turns a point 5 units ahead from z = 5 to z = -5. The axes below are taken unmirrored,
    // in world space.
    view.view = glm::scale(glm::mat4(1), {1, 1, -1}) * glm::inverse(eyeWorld);
    view.projection = projection;
    view.eye = glm::vec3(eyeWorld[3]);
    view.right = glm::vec3(eyeWorld[0]);
    view.up = glm::vec3(eyeWorld[1]);
    view.forward = glm::vec3(eyeWorld[2]);
    return view;
}

}  // namespace

ViewPoint ViewThrough(const engine::Camera& camera, const glm::mat4& cameraWorld, float aspect) {
    // A perspective needs a near plane above 0 and a far plane beyond it: near 0 becomes 0.01, and
    // near 0.3 with far 0.1 gets a far plane of 0.6.
    const float nearPlane = std::max(camera.nearClipPlane, 0.01f);
    return LookingFrom(cameraWorld, glm::perspective(glm::radians(camera.fieldOfView), aspect, nearPlane,
                                                     std::max(camera.farClipPlane, nearPlane * 2)));
}

engine::Bounds CollidersBox(const engine::Scene& scene) {
    engine::Bounds box;
    bool any = false;
    for (const auto& object : scene.objects()) {
        if (const auto* collider = object->GetComponent<engine::Collider>()) {
            const engine::Bounds part{(collider->boundsMin() + collider->boundsMax()) * 0.5f,
                                      (collider->boundsMax() - collider->boundsMin()) * 0.5f};
            // The first box replaces the default one instead of joining it, so the default cannot
            // stretch the result. Without colliders the default box is returned.
            any ? box.Encapsulate(part) : void(box = part);
            any = true;
        }
    }
    return box;
}

ViewPoint Overview(engine::Scene& scene, float aspect) {
    const engine::Bounds box = CollidersBox(scene);
    const float reach = std::max(glm::length(box.extents), 5.0f);
    // With a reach of 10 the eye is 9 above and 11 behind the centre, about 14.2 away, well inside
    // the far plane at 60. The offset along z keeps forward from being parallel to the up axis,
    // which the cross product below relies on.
    const glm::vec3 eye = box.center + glm::vec3{0, reach * 0.9f, -reach * 1.1f};
    glm::mat4 eyeWorld(1);
    const glm::vec3 forward = glm::normalize(box.center - eye);
    const glm::vec3 right = glm::normalize(glm::cross(glm::vec3{0, 1, 0}, forward));
    eyeWorld[0] = glm::vec4(right, 0);
    eyeWorld[1] = glm::vec4(glm::cross(forward, right), 0);
    eyeWorld[2] = glm::vec4(forward, 0);
    eyeWorld[3] = glm::vec4(eye, 1);
    return LookingFrom(eyeWorld, glm::perspective(glm::radians(50.0f), aspect, 0.1f, reach * 6));
}

}  // namespace app
