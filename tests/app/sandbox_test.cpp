// The sandbox walker: routes that cannot be walked in the usual way still let every frame end.
#include <limits>

#include <gtest/gtest.h>

#include "app/sandbox.h"
#include "support/test_world.h"

namespace {

// Walks one object per route for ten frames and compares where it ends up with a position worked
// out by hand. The cases are single points, repeated points and speeds up to the largest float.
// Coming back from Frames at all is half the test, since a walker that loops within a frame would
// hang there.
struct Route {
    const char* name;
    std::vector<glm::vec3> waypoints;
    float speed;
    glm::vec3 expected;
};

class WalkerTest : public testing_support::WorldTest {};

TEST_F(WalkerTest, EveryFrameEndsWhateverTheRouteAndSpeed) {
    const float huge = std::numeric_limits<float>::max();
    const Route routes[] = {
        {"one point", {{3, 0, 0}}, 60, {3, 0, 0}},
        {"one point, huge speed", {{3, 0, 0}}, huge, {3, 0, 0}},
        {"two points, huge speed: a lap a frame", {{0, 0, 0}, {1e6f, 0, 0}}, huge, {1e6f, 0, 0}},
        {"points on one spot", {{1, 0, 1}, {1, 0, 1}, {1, 0, 1}}, 60, {1, 0, 1}},
        {"a normal leg", {{0, 0, 10}}, 6, {0, 0, 1}},
    };
    for (const Route& route : routes) {
        engine::SceneObject& walker = scene->Create(route.name);
        auto& walk = walker.AddComponent<app::Walker>();
        walk.waypoints = route.waypoints;
        walk.speed = route.speed;
        // In the normal leg, speed 6 must bring z to 1 in these ten frames, or 0.1 a frame.
        Frames(10);
        EXPECT_NEAR(glm::distance(walker.node().position(), route.expected), 0, 1e-3f) << route.name;
        scene->Destroy(walker);
        Frames(1);
    }
}

}  // namespace
