// Small navigation meshes baked from box colliders made in the test, and agents walking on them.
#pragma once

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "support/test_world.h"

namespace nav_testing {

inline constexpr float kFrame = 1.0f / 60;

class NavTest : public testing_support::WorldTest {
protected:
    // A navigation-static box; `top` is the height of its upper face.
    engine::SceneObject& Box(const std::string& name, glm::vec3 center, glm::vec3 size) {
        engine::SceneObject& object = scene->Create(name);
        object.node().SetPosition(center);
        object.AddComponent<engine::BoxCollider>().size = size;
        object.SetNavigationStatic(true);
        return object;
    }
    // A floor whose top is at y = 0.
    engine::SceneObject& Floor(glm::vec3 center, glm::vec2 size) {
        return Box("Floor", {center.x, center.y - 0.5f, center.z}, {size.x, 1, size.y});
    }
    void Bake(const engine::NavBakeSettings& settings = {}) {
        const engine::Status status = scene->navigation().Bake(settings);
        ASSERT_TRUE(status.ok()) << status.message();
    }
    engine::NavMeshAgent& Agent(glm::vec3 position, const std::string& name = "Agent") {
        engine::SceneObject& object = scene->Create(name);
        object.node().SetPosition(position);
        return object.AddComponent<engine::NavMeshAgent>();
    }
    // Frames until `done` holds or `limit` seconds have passed; the game time it took.
    float RunUntil(const std::function<bool()>& done, float limit) {
        const double start = world.time().gameTime;
        while (!done() && world.time().gameTime - start < limit) {
            world.Step(kFrame);
        }
        return static_cast<float>(world.time().gameTime - start);
    }
    void RunFor(float seconds) { world.RunFor(seconds, kFrame); }
};

inline float FlatDistance(glm::vec3 a, glm::vec3 b) {
    return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z));
}

}  // namespace nav_testing
