// The navigation mesh handed out as triangles: they cover the walkable floors and nothing else.
#include <gtest/gtest.h>

#include <vector>

#include "engine/nav/nav_fixture.h"

namespace {

using nav_testing::NavTest;

// Bakes floors through the fixture, asks the scene's navigation for its triangles and checks them
// as seen from above, on x and z. The list is flat, three corners in a row to a triangle, so area
// is summed and points are tested triple by triple. Without a bake the list stays empty.
float FlatArea(glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    return 0.5f * std::abs((b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z));
}

// The edge products share a sign for an inside point whichever way the triangle winds; zero
// counts, so edges are covered. p.y holds the world z.
bool FlatInside(glm::vec2 p, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    const auto side = [p](glm::vec3 from, glm::vec3 to) {
        return (to.x - from.x) * (p.y - from.z) - (to.z - from.z) * (p.x - from.x);
    };
    const float ab = side(a, b), bc = side(b, c), ca = side(c, a);
    return (ab >= 0 && bc >= 0 && ca >= 0) || (ab <= 0 && bc <= 0 && ca <= 0);
}

class NavigationTriangles : public NavTest {
protected:
    bool Covered(const std::vector<glm::vec3>& triangles, glm::vec2 point) const {
        for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
            if (FlatInside(point, triangles[i], triangles[i + 1], triangles[i + 2])) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(NavigationTriangles, CoverTheFloorsAndNotTheGapBetweenThem) {
    Floor({0, 0, 0}, {10, 10});
    Floor({14, 1, 0}, {6, 6});  // a raised floor 2 units beyond the first
    Bake();
    std::vector<glm::vec3> triangles;
    scene->navigation().Triangles(triangles);
    ASSERT_FALSE(triangles.empty());
    // Stops the test here because the loop below reads i + 1 and i + 2 unchecked.
    ASSERT_EQ(triangles.size() % 3, 0u);

    float area = 0;
    for (size_t i = 0; i < triangles.size(); i += 3) {
        area += FlatArea(triangles[i], triangles[i + 1], triangles[i + 2]);
        for (size_t k = i; k < i + 3; ++k) {
            const float floorTop = triangles[k].x > 10.5f ? 1.0f : 0.0f;
            EXPECT_NEAR(triangles[k].y, floorTop, 0.25f) << "corner " << k << " lies on its floor";
        }
    }
    // Each floor less the agent's radius all round.
    const float inset = 2 * (engine::NavBakeSettings{}.agentRadius + 0.2f);
    // The inset comes off both ends of each side with 0.2 to spare per edge: a radius of 0.5 would
    // give 8.6 squared plus 4.6 squared, 95.12, against the full 136.
    EXPECT_GT(area, (10 - inset) * (10 - inset) + (6 - inset) * (6 - inset));
    EXPECT_LT(area, 10 * 10 + 6 * 6);
    EXPECT_TRUE(Covered(triangles, {0, 0}));
    EXPECT_TRUE(Covered(triangles, {14, 0}));
    EXPECT_FALSE(Covered(triangles, {6, 0})) << "the gap between the floors is not walkable";
}

TEST_F(NavigationTriangles, NoneBeforeABake) {
    Floor({0, 0, 0}, {10, 10});
    std::vector<glm::vec3> triangles;
    scene->navigation().Triangles(triangles);
    EXPECT_TRUE(triangles.empty());
}

}  // namespace
