// A camera: the view the front end draws from, with a perspective projection from world points to screen
// pixels; the main camera is the one the player looks through. A camera draws on the whole screen or on a
// rectangle of it (an inset view, such as a mirror's).
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/ref.h"

namespace engine {

struct Bounds;

class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    // The part of the screen it draws on: the bottom-left corner's x and y, then width and height, each a
    // fraction of the screen's size.
    glm::vec4 rect{0, 0, 1, 1};

    // Whether its rectangle covers the whole screen.
    bool fullScreen() const;
    // The size of its rectangle in pixels.
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    // x and y in pixels from the screen's bottom-left corner; z the depth along the camera's forward axis in
    // world units, negative behind the camera (where x and y come out mirrored, as with any perspective).
    glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
    // Whether any part of the box lies inside the view volume between the clip planes.
    bool CanSee(const Bounds& box) const;

    // The first enabled camera on an active object tagged "MainCamera", in creation order; null if none.
    static Camera* main(const Scene& scene);
    // Cameras that are enabled on active objects, in every scene.
    static const std::vector<Ref<Camera>>& enabledCameras() { return enabledCameras_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    static inline std::vector<Ref<Camera>> enabledCameras_;
};

void RegisterCameraTypes();

}  // namespace engine
