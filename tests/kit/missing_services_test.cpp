// A kit component whose per-frame step lacks what it reads (a camera, the input manager) skips the step
// and says so once, not every frame.
#include <gtest/gtest.h>

#include "engine/media/camera.h"
#include "kit/interaction_manager.h"
#include "kit/player_controller.h"
#include "support/test_world.h"

namespace {

// Lacks both a camera and an input manager, yet only the camera is reported: the step stops at the
// first thing it misses.
void HandsAlone(engine::Scene& scene) {
    scene.Create("Hands").AddComponent<kit::InteractionManager>();
}

// Supplies the camera so that the step gets past that check and reaches the one for input.
void HandsAndCamera(engine::Scene& scene) {
    engine::SceneObject& camera = scene.Create("Main Camera");
    camera.SetTag("MainCamera");
    camera.AddComponent<engine::Camera>();
    HandsAlone(scene);
}

void PlayerAlone(engine::Scene& scene) {
    scene.Create("Player").AddComponent<kit::PlayerController>();
}

// The build function fills an empty scene, and line is the error expected from it, including the
// name that function gave its object.
struct MissingServiceCase {
    const char* name;
    void (*build)(engine::Scene& scene);
    const char* line;
};

class MissingServiceTest : public testing_support::WorldTest,
                           public testing::WithParamInterface<MissingServiceCase> {};

TEST_P(MissingServiceTest, IsOneErrorLineHoweverManyFramesRun) {
    const MissingServiceCase& c = GetParam();
    c.build(*scene);
    Frames(30);
    // A report on every frame would make 30 lines instead of 1. Asserting the count also ensures
    // the log has a last line for the failure message below to print.
    ASSERT_EQ(world.log().Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, c.line)) << world.log().Lines().back().text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MissingServiceTest,
    testing::Values(
        MissingServiceCase{"HandsWithoutCamera", HandsAlone,
                           "InteractionManager on 'Hands': no camera to look from"},
        MissingServiceCase{"HandsWithoutInput", HandsAndCamera,
                           "InteractionManager on 'Hands': no input manager to read"},
        MissingServiceCase{
            "PlayerWithoutInput", PlayerAlone,
            "PlayerController on 'Player': no kit.InputManager in the scene; the player does not move"}),
    [](const testing::TestParamInfo<MissingServiceCase>& info) { return info.param.name; });

}  // namespace
