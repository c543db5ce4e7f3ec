// The world's state hash: equal for two worlds that went the same way, different as soon as anything a
// run's outcome depends on differs.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/media/camera.h"
#include "engine/media/light.h"
#include "engine/nav/nav_mesh_agent.h"

namespace {

// Two identical worlds with a moving object and a camera.
struct Twins {
    // Members are built before this body runs, so both pointers are valid here. Both worlds get
    // the same calls in the same order, which makes any later difference in their hashes the doing
    // of the test alone.
    Twins() {
        for (engine::World* world : {&a, &b}) {
            engine::SceneObject& mover = world->scene().Create("Mover");
            mover.node().SetPosition({1, 2, 3});
            world->scene().Create("Eye").AddComponent<engine::Camera>();
            world->Step(1.0f / 60);
        }
    }
    engine::World a{7};
    engine::World b{7};
};

// The hashes are compared before each pair of steps. Frame 0 checks the state after the one step
// taken in Twins, and frame 4 the state after five. The assertion stops at the first frame that
// differs, since later ones would only repeat the news.
TEST(StateHash, IsEqualForWorldsThatWentTheSameWayAndStaysSoFrameByFrame) {
    Twins twins;
    for (int frame = 0; frame < 5; ++frame) {
        ASSERT_EQ(twins.a.StateHash(), twins.b.StateHash()) << "frame " << frame;
        twins.a.Step(1.0f / 60);
        twins.b.Step(1.0f / 60);
    }
}

struct Divergence {
    const char* name;
    std::function<void(engine::World&)> apply;
    // Entries that leave this out expect a different hash; the ones that must leave it equal pass
    // false.
    bool changesTheHash = true;
};

class StateHashDivergence : public testing::TestWithParam<Divergence> {};

// Only b is changed, and a stays as the reference. No step follows the change, so the hash has to
// reflect it at once. Comparing two bools lets one test check both directions.
TEST_P(StateHashDivergence, ChangesTheHashWhenTheOutcomeCanDependOnIt) {
    Twins twins;
    GetParam().apply(twins.b);
    EXPECT_EQ(twins.a.StateHash() != twins.b.StateHash(), GetParam().changesTheHash);
}

// The last two only show: a flashlight the player leaves on, the packages' own screens.
INSTANTIATE_TEST_SUITE_P(
    Kinds, StateHashDivergence,
    testing::Values(
        Divergence{"OneRandomDraw", [](engine::World& w) { w.random().Value(); }},
        Divergence{"AQueuedDraw", [](engine::World& w) { w.random().Queue({0.5f}); }},
        Divergence{"TheLastBitOfAPosition",
                   [](engine::World& w) {
                       // The x of 1 moves to the next float towards 2, about 1.00000012. A hash
                       // that rounded positions would miss it.
                       engine::Node& node = w.scene().Find("Mover")->node();
                       glm::vec3 p = node.position();
                       p.x = std::nextafter(p.x, 2.0f);
                       node.SetPosition(p);
                   }},
        Divergence{"ATurn",
                   [](engine::World& w) {
                       w.scene().Find("Mover")->node().SetRotation(engine::EulerToQuat({0, 1, 0}));
                   }},
        Divergence{"ADeactivatedObject", [](engine::World& w) { w.scene().Find("Mover")->SetActive(false); }},
        Divergence{"AnotherObject", [](engine::World& w) { w.scene().Create("Extra"); }},
        Divergence{"ADisabledNavigationAgent",
                   [](engine::World& w) {
                       // Even switched off, the added component must count.
                       w.scene().Find("Mover")->AddComponent<engine::NavMeshAgent>().SetEnabled(false);
                   }},
        Divergence{"ALight",
                   [](engine::World& w) { w.scene().Find("Mover")->AddComponent<engine::Light>(); }},
        Divergence{
            "ACamerasLightSwitchedOff",
            [](engine::World& w) { w.scene().Find("Eye")->AddComponent<engine::Light>().SetEnabled(false); }},
        Divergence{"TheTimeScale", [](engine::World& w) { w.SetTimeScale(0.5f); }},
        Divergence{"OneMoreFrame", [](engine::World& w) { w.Step(1.0f / 60); }},
        Divergence{"ACamerasLightLeftOn",
                   [](engine::World& w) {
                       // The same component on Mover, or disabled on Eye, must change the hash.
                       // Enabled on the camera's object, it must not.
                       w.scene().Find("Eye")->AddComponent<engine::Light>().type = engine::LightType::Spot;
                   },
                   false},
        Divergence{"AnObjectOfThePersistentScene",
                   [](engine::World& w) { w.persistentScene().Create("Panel"); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
