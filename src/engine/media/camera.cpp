/*
 * Projects world points to screen pixels, tests boxes against the view volume and keeps track of
 * which cameras are enabled. Projection and visibility both first bring points into the camera's
 * own axes through ViewOf, then use the tangent of half the vertical field of view, widened by the
 * aspect for x. Pixel sizes follow the current Screen size, so nothing has to be refreshed when it
 * changes. The enabled list is shared by all cameras and changes in OnEnable and OnDisable.
 */
#include "engine/media/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/media/renderer.h"
#include "engine/media/screen.h"
#include "engine/node.h"
#include "engine/registration.h"
#include "engine/scene.h"

namespace engine {

namespace {

// Keeps a projection finite for a point in the camera's own plane.
constexpr float kMinDepth = 1e-6f;

float SafeDepth(float depth) {
    // Keeps the sign, so a point just behind the camera still comes out mirrored; a depth of 0
    // becomes 0.000001.
    return std::abs(depth) >= kMinDepth ? depth : std::copysign(kMinDepth, depth);
}

// The camera's own axes (x right, y up, z forward) at its position, ignoring the node's scale.
struct ViewSpace {
    glm::quat toView;
    glm::vec3 eye;

    // The eye is subtracted before turning, because the rotation must be about the camera and not
    // the world's origin.
    glm::vec3 operator()(glm::vec3 world) const { return toView * (world - eye); }
};

ViewSpace ViewOf(const Node& node) {
    return {glm::inverse(node.rotation()), node.position()};
}

}  // namespace

bool Camera::fullScreen() const {
    return rect.x <= 0 && rect.y <= 0 && rect.x + rect.z >= 1 && rect.y + rect.w >= 1;
}
int Camera::pixelWidth() const {
    return static_cast<int>(std::lround(static_cast<float>(Screen::width) * rect.z));
}
int Camera::pixelHeight() const {
    return static_cast<int>(std::lround(static_cast<float>(Screen::height) * rect.w));
}
float Camera::aspect() const {
    const int height = pixelHeight();
    // A rectangle rounded to no height gives 1 rather than a division by zero.
    return height > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(height) : 1;
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
    const glm::vec3 view = ViewOf(node())(world);
    const float tanHalfHeight = std::tan(glm::radians(fieldOfView) * 0.5f);
    const float depth = SafeDepth(view.z);
    // Both are -1 to 1 across the rectangle: at 90 degrees, a point 5 up and 10 ahead has y 0.5,
    // which is pixel 810 of a full 1080-pixel height.
    const float x = view.x / (depth * tanHalfHeight * aspect());
    const float y = view.y / (depth * tanHalfHeight);
    return {rect.x * static_cast<float>(Screen::width) + (x + 1) * 0.5f * static_cast<float>(pixelWidth()),
            rect.y * static_cast<float>(Screen::height) + (y + 1) * 0.5f * static_cast<float>(pixelHeight()),
            view.z};
}

bool Camera::CanSee(const Bounds& box) const {
    const float tanY = std::tan(glm::radians(fieldOfView) * 0.5f);
    const float tanX = tanY * aspect();
    const ViewSpace toView = ViewOf(node());
    glm::vec3 corners[8];
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the signs: 5 is +x, -y, +z.
        const glm::vec3 sign{(i & 1) ? 1 : -1, (i & 2) ? 1 : -1, (i & 4) ? 1 : -1};
        corners[i] = toView(box.center + sign * box.extents);
    }
    // The box is outside when all its corners lie beyond one of the six planes of the view volume.
    const auto allBeyond = [&](auto beyond) {
        return std::all_of(std::begin(corners), std::end(corners), beyond);
    };
    // The side planes pass through the eye, so their limits widen with depth. A box that straddles
    // planes without being wholly beyond any single one counts as seen.
    return !(allBeyond([&](glm::vec3 p) { return p.z < nearClipPlane; }) ||
             allBeyond([&](glm::vec3 p) { return p.z > farClipPlane; }) ||
             allBeyond([&](glm::vec3 p) { return p.x > p.z * tanX; }) ||
             allBeyond([&](glm::vec3 p) { return p.x < -p.z * tanX; }) ||
             allBeyond([&](glm::vec3 p) { return p.y > p.z * tanY; }) ||
             allBeyond([&](glm::vec3 p) { return p.y < -p.z * tanY; }));
}

Camera* Camera::main(const Scene& scene) {
    for (const auto& object : scene.objects()) {
        // A tagged object without an enabled camera does not end the search; the loop goes on to
        // the next one.
        if (!object->CompareTag("MainCamera") || !object->activeInHierarchy() || object->destroyRequested()) {
            continue;
        }
        if (Camera* camera = object->GetComponent<Camera>(); camera && camera->enabled()) {
            return camera;
        }
    }
    return nullptr;
}

void Camera::OnEnable() {
    // References whose camera is gone are dropped here, so the list does not gather them as scenes
    // come and go.
    std::erase_if(enabledCameras_, [](const Ref<Camera>& camera) { return !camera; });
    enabledCameras_.push_back(*this);
}

void Camera::OnDisable() {
    std::erase(enabledCameras_, Ref<Camera>(*this));
}

void RegisterCameraTypes() {
    Register<Camera>("Camera")
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("rect", &Camera::rect);
}

}  // namespace engine
