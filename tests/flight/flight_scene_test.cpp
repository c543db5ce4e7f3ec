// The flight types in scene files, their debug drawing, and navigators missing their brain or provider.
#include <string>

#include <gtest/gtest.h>

#include "agent/agent.h"
#include "engine/engine.h"
#include "engine/gizmos.h"
#include "engine/math.h"
#include "flight/flight.h"
#include "flight/flight_test_support.h"
#include "support/test_world.h"

namespace {

using testing_support::TempFolder;
using testing_support::WorldTest;
using Axis = Mindrel::FlightNavigator::Axis;

// Both objects are built bare, without a scene, so these values come from the constructors alone.
// Other tests count on them: the flight of 8 units in 8 s on the speed of 1, the bursts of eleven
// on maxFailureCount being 10.
TEST(FlightDefaults, AreThoseOfConstruction) {
    const Mindrel::FlightArea area;
    EXPECT_EQ(area.size, glm::vec3(Mindrel::FlightArea::defaultSize));
    EXPECT_EQ(Mindrel::FlightArea::defaultSize, 10);
    const Mindrel::FlightNavigator navigator;
    EXPECT_EQ(navigator.speed, 1);
    EXPECT_EQ(navigator.rotationSpeed, 90);
    EXPECT_EQ(navigator.center, glm::vec3(0));
    EXPECT_EQ(navigator.height, 0);
    EXPECT_EQ(navigator.radius, 0.5f);
    EXPECT_EQ(navigator.axis, Axis::y);
    EXPECT_FALSE(navigator.flying);
    EXPECT_EQ(navigator.maxFailureCount, 10);
    EXPECT_EQ(navigator.GetFlightProgress(), 0);
}

class FlightSceneTest : public WorldTest {
protected:
    // Members are constructed before this body runs, so the folder already exists when the world
    // is pointed at it.
    FlightSceneTest() { world.SetDataFolder(data.path()); }
    // The text goes through a real file, so a test covers the same loading path as a scene on
    // disk, and a refused scene comes back as a failed status.
    engine::Status Load(const std::string& text) {
        return world.LoadScene(data.Write("scenes/flight.json", text));
    }

    TempFolder data;
};

TEST_F(FlightSceneTest, LoadsEveryFieldAndHooksTheNavigatorToItsBrain) {
    // The navigator is listed before the brain on purpose: it wakes first and must still find it.
    // The references "air" and "nav" are object ids, which loading has to turn into the components
    // on those objects.
    ASSERT_TRUE(Load(R"({"objects": [
        {"id": "air", "name": "Air", "position": [0, 5, 0],
         "components": [{"type": "Mindrel.FlightArea", "size": [20, 4, 20]}]},
        {"id": "nav", "name": "Navigation",
         "components": [{"type": "Mindrel.FlightNavigation", "flightAreas": ["air"]}]},
        {"id": "bat", "name": "Bat",
         "components": [{"type": "Mindrel.FlightNavigator", "navigation": "nav", "speed": 3, "rotationSpeed": 45,
                         "center": [0, 1, 0], "height": 2, "radius": 0.25, "axis": "z", "maxFailureCount": 4},
                        {"type": "Mindrel.Mindrels"}]}
    ]})")
                    .ok());
    engine::Scene& loaded = world.scene();
    auto* navigation = loaded.Find("Navigation")->GetComponent<Mindrel::FlightNavigation>();
    auto* navigator = loaded.Find("Bat")->GetComponent<Mindrel::FlightNavigator>();
    auto* brain = loaded.Find("Bat")->GetComponent<Mindrel::Mindrels>();
    // Stops the test here if a component was not found, since the lines below dereference all
    // three pointers.
    ASSERT_TRUE(navigation && navigator && brain);
    ASSERT_EQ(navigation->flightAreas.size(), 1u);
    EXPECT_EQ(navigation->flightAreas[0]->size, glm::vec3(20, 4, 20));
    EXPECT_EQ(navigator->navigation.get(), navigation);
    EXPECT_EQ(navigator->ai.get(), brain) << "found on its own object although it woke first";
    EXPECT_EQ(navigator->speed, 3);
    EXPECT_EQ(navigator->rotationSpeed, 45);
    EXPECT_EQ(navigator->center, glm::vec3(0, 1, 0));
    EXPECT_EQ(navigator->height, 2);
    EXPECT_EQ(navigator->radius, 0.25f);
    EXPECT_EQ(navigator->axis, Axis::z);
    EXPECT_EQ(navigator->maxFailureCount, 4);
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error), 0u);

    // A move ordered through the brain proves that the hook is in place: the navigator starts
    // flying and takes the speed 2 from the call instead of the 3 loaded from the scene.
    brain->MoveAgent(glm::vec3(0, 0, 4), 2, 90);
    EXPECT_TRUE(navigator->flying);
    EXPECT_EQ(navigator->speed, 2);
}

// A wrong axis name fails the load instead of falling back to the default y axis.
TEST_F(FlightSceneTest, AnUnknownAxisNameIsRefused) {
    const engine::Status status = Load(R"({"objects": [
        {"name": "Bat", "components": [{"type": "Mindrel.FlightNavigator", "axis": "w"}]}]})");
    EXPECT_FALSE(status.ok());
}

TEST_F(WorldTest, FlightAreasDrawTranslucentCyanBoxesAlsoThroughTheirNavigation) {
    engine::SceneObject& air = scene->Create("Air");
    air.node().SetPosition({1, 2, 3});
    auto& area = air.AddComponent<Mindrel::FlightArea>();
    auto& navigation = scene->Create("Navigation").AddComponent<Mindrel::FlightNavigation>();
    // The second entry is empty, as a list slot without an area would be; drawing has to step over
    // it.
    navigation.flightAreas = {&area, nullptr};

    engine::Gizmos gizmos;
    navigation.DrawGizmos(gizmos);
    ASSERT_EQ(gizmos.items().size(), 1u) << "an empty entry draws nothing";
    const engine::Gizmos::Item& box = gizmos.items()[0];
    EXPECT_EQ(box.shape, engine::Gizmos::Shape::Cube);
    // The box is described by its centre, which is the object's position, and its full size, here
    // the default of 10 on each side.
    EXPECT_EQ(box.a, glm::vec3(1, 2, 3));
    EXPECT_EQ(box.b, glm::vec3(10));
    EXPECT_EQ(box.color, glm::vec4(0, 1, 1, 0.25f));
}

// Caps lie half the height from the centre along the chosen local axis. With height 2 and axis x
// that is 1 unit along the agent's right, here -Z, so the first cap is (0, 1, 5) + (0, 0, -1) =
// (0, 1, 4).
struct CapCase {
    const char* label;
    float height;
    Axis axis;
    glm::vec3 first;  // the second cap mirrors it about the transformed centre
};

TEST_F(WorldTest, TheNavigatorDrawsRedSpheresAtItsCapsuleCapsAndOneSpotForHeightZero) {
    // An agent at (0, 0, 5) turned 90° about Y (its right is -Z, its forward +X) with its centre 1 up.
    const CapCase cases[] = {
        {"height 0 is a sphere", 0, Axis::y, {0, 1, 5}},
        {"along the local up", 2, Axis::y, {0, 2, 5}},
        {"along the local right", 2, Axis::x, {0, 1, 4}},
        {"along the local forward", 2, Axis::z, {1, 1, 5}},
    };
    engine::SceneObject& bat = scene->Create("Bat");
    bat.node().SetPosition({0, 0, 5});
    bat.node().SetEulerAngles({0, 90, 0});
    auto& navigator = bat.AddComponent<Mindrel::FlightNavigator>();
    navigator.center = {0, 1, 0};
    navigator.radius = 0.75f;
    for (const CapCase& c : cases) {
        SCOPED_TRACE(c.label);
        navigator.height = c.height;
        navigator.axis = c.axis;
        engine::Gizmos gizmos;
        navigator.DrawGizmos(gizmos);
        // Two spheres are drawn even at height 0, where they coincide.
        ASSERT_EQ(gizmos.items().size(), 2u);
        const glm::vec3 centre{0, 1, 5};
        // Mirroring about the centre gives the second cap: (0, 2, 5) becomes 2 * (0, 1, 5) - (0,
        // 2, 5) = (0, 0, 5), and a cap at the centre stays there.
        const glm::vec3 expected[] = {c.first, 2.0f * centre - c.first};
        for (int i = 0; i < 2; ++i) {
            const engine::Gizmos::Item& sphere = gizmos.items()[i];
            EXPECT_EQ(sphere.shape, engine::Gizmos::Shape::Sphere);
            // The caps pass through a rotation, whose rounding rules out an exact comparison.
            EXPECT_LT(glm::distance(sphere.a, expected[i]), 1e-5f);
            EXPECT_EQ(sphere.b.x, 0.75f);
            EXPECT_EQ(sphere.color, glm::vec4(1, 0, 0, 0.25f));
        }
    }
}

// Two halves, one for each missing partner. The provider exists during the first, so its error can
// only concern the brain; it is destroyed before the second, where the brain is present and the
// provider is not.
TEST_F(WorldTest, ANavigatorMissingItsBrainOrNavigationSaysSoOnceAndNeverFlies) {
    engine::SceneObject& navigationObject = scene->Create("Navigation");
    auto& navigation = navigationObject.AddComponent<flight_testing::CountingNavigation>();
    engine::SceneObject& lone = scene->Create("Lone");
    lone.AddComponent<Mindrel::FlightNavigator>();
    auto& lateBrain = lone.AddComponent<Mindrel::Mindrels>();
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error), 1u);
    lateBrain.MoveAgent(glm::vec3(0, 0, 5), 1, 90);
    EXPECT_TRUE(navigation.requests.empty()) << "a brain added after waking gets no hook";

    scene->Destroy(navigationObject);
    Frames(1);
    world.log().Clear();
    engine::SceneObject& bat = scene->Create("Bat");
    auto& brain = bat.AddComponent<Mindrel::Mindrels>();
    auto& navigator = bat.AddComponent<Mindrel::FlightNavigator>();
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error), 1u);
    // Without a provider the navigator does not hook itself to the brain, so the requests below
    // have to call SetDestination directly.
    EXPECT_TRUE(brain.externalMove.empty());
    navigator.SetDestination({0, 0, 5});
    navigator.SetDestination({0, 0, 5});
    // One error came from waking and one from the first SetDestination; repeating the same
    // destination adds none, so the total is 2 and not 3.
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error), 2u)
        << "one line for each destination it cannot ask for";
    EXPECT_FALSE(navigator.flying);
}

TEST_F(WorldTest, TheNavigatorReplacesEarlierHooksAndAGoneNavigatorOrNavigationIsSkipped) {
    engine::SceneObject& navigationObject = scene->Create("Navigation");
    auto& navigation = navigationObject.AddComponent<flight_testing::CountingNavigation>();
    engine::SceneObject& bat = scene->Create("Bat");
    auto& brain = bat.AddComponent<Mindrel::Mindrels>();
    int earlierHookCalls = 0;
    // Added before the navigator wakes, so that the navigator has an earlier hook to replace. If
    // it merely added its own, the move below would raise this count to 1.
    brain.externalMove.Add([&](glm::vec3, float, float) { ++earlierHookCalls; });
    auto& navigator = bat.AddComponent<Mindrel::FlightNavigator>();
    brain.MoveAgent(glm::vec3(0, 0, 5), 1, 90);
    EXPECT_EQ(earlierHookCalls, 0);
    EXPECT_EQ(navigation.requests.size(), 1u);

    scene->Destroy(navigationObject);
    Frames(1);
    // The hook is still there and its navigator alive, so the move gets as far as the absent
    // provider and logs one error. The destination differs from the last one, as an unchanged one
    // might be passed over.
    brain.MoveAgent(glm::vec3(0, 0, 6), 1, 90);
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error), 1u);

    scene->Destroy(navigator);
    Frames(1);
    brain.MoveAgent(glm::vec3(0, 0, 7), 1, 90);  // the hook finds its navigator gone
    // The count stays at 1: with the navigator gone the hook returns quietly, without reporting
    // the provider as well.
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error), 1u);
}

}  // namespace
