// Footsteps: one step per stride walked on the ground, each from the clips of the surface underfoot in turn,
// none for a teleport; and a walker with no sounds for the floor it is on stays quiet.
#include "game/sound/footsteps.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "support/test_world.h"

namespace {

using game::MorvFootsteps;

engine::AudioClipPtr Clip(const std::string& name) {
    return std::make_shared<const engine::AudioClip>(name, 1, 1000, std::vector<float>(100, 0.5f));
}

struct Walk {
    const char* name;
    glm::vec3 from;
    glm::vec3 to;
    int frames;          // the walk from `from` to `to` takes this many
    bool withBareFloor;  // whether the walker has steps for the bare floor
    std::vector<std::string> heard;
};

class FootstepsTest : public testing_support::WorldTest, public testing::WithParamInterface<Walk> {};

// The rug lies across x from 4 to 6; the stride is 0.75 m.
TEST_P(FootstepsTest, StepsInTimeWithTheWalkOnTheFloorUnderfoot) {
    const Walk& c = GetParam();
    engine::SceneObject& rug = scene->Create("Rug");
    rug.node().SetPosition({5, 0, 0});
    rug.node().SetLocalScale({2, 0.01f, 2});
    rug.AddComponent<game::MorvFloorSurface>();
    engine::SceneObject& walker = scene->Create("Walker");
    walker.node().SetPosition(c.from);
    auto& source = walker.AddComponent<engine::AudioSource>();
    source.playOnAwake = false;
    auto& steps = walker.AddComponent<MorvFootsteps>();
    if (c.withBareFloor) {
        steps.Surfaces.push_back({"", {Clip("wood1"), Clip("wood2")}});
    }
    steps.Surfaces.push_back({"Rug", {Clip("rug1")}});
    world.Step(1.0f / 60);

    std::vector<std::string> heard;
    uint32_t cue = source.cueCount();
    for (int frame = 1; frame <= c.frames; ++frame) {
        walker.node().SetPosition(glm::mix(c.from, c.to, static_cast<float>(frame) / c.frames));
        world.Step(1.0f / 60);
        if (source.cueCount() != cue) {
            cue = source.cueCount();
            heard.push_back(source.clip->name());
            EXPECT_NEAR(source.pitch, 1, steps.PitchJitter + 1e-4f);
        }
    }
    EXPECT_EQ(heard, c.heard);
}

INSTANTIATE_TEST_SUITE_P(
    Walks, FootstepsTest,
    testing::Values(Walk{"ThreeMetresOfFloorAreFourStepsInTurn",
                         {0, 0, 0},
                         {0, 0, 3.1f},
                         62,
                         true,
                         {"wood1", "wood2", "wood1", "wood2"}},
                    Walk{"ClimbingIsNoWalk", {0, 0, 0}, {0, 3, 0}, 60, true, {}},
                    Walk{"OntoTheRug", {2, 0, 0}, {5.1f, 0, 0}, 62, true, {"wood1", "wood2", "rug1", "rug1"}},
                    Walk{"ATeleportIsNoStep", {0, 0, 0}, {0, 0, 30}, 1, true, {}},
                    Walk{"NoSoundsForTheBareFloor", {0, 0, 0}, {3, 0, 0}, 60, false, {}}),
    [](const testing::TestParamInfo<Walk>& info) { return info.param.name; });

}  // namespace
