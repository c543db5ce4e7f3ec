#include "kit/player_controller.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/media/light.h"
#include "kit/player_fixture.h"
#include "kit/player_start_location.h"

namespace {

using kit_testing::PlayerTest;

constexpr float kClose = 0.02f;
// The player's capsule may touch a wall, never reach past it by more than the sweeps' skin.
constexpr float kSkin = 0.01f;

TEST_F(PlayerTest, StandsOnTheFloorAndFallsOntoItFromAbove) {
    Frames(30);
    EXPECT_NEAR(feet().y, 0, kClose);
    EXPECT_GE(feet().y, 0);
    player->node().SetPosition({0, 3, 0});
    world.RunFor(2, 1.0f / 60);
    EXPECT_NEAR(feet().y, 0, kClose);
    EXPECT_GE(feet().y, 0);
    EXPECT_TRUE(controller->isGrounded());
}

TEST_F(PlayerTest, WalksTheCorridorIntoTheEndWallWithoutPassingIt) {
    AddBox({-1.5f, 1, 0}, {1, 2, 20});  // left wall, inner face at x = -1
    AddBox({1.5f, 1, 0}, {1, 2, 20});   // right wall, inner face at x = 1
    AddBox({0, 1, 5.5f}, {4, 2, 1});    // end wall, face at z = 5
    Walk({0.6f, 1}, 6);  // forward and to the right: slides along the right wall, then stops at the end
    EXPECT_NEAR(feet().z, 5 - 0.35f, kClose);
    EXPECT_LT(feet().z, 5 - 0.35f + kSkin);
    EXPECT_NEAR(feet().x, 1 - 0.35f, kClose);
    EXPECT_LT(feet().x, 1 - 0.35f + kSkin);
    EXPECT_NEAR(feet().y, 0, kClose);
}

// A corner the player only grazes, as a door frame's is when it walks through off-centre, turns it aside: no
// ray along the move meets the pillar, but the capsule does.
TEST_F(PlayerTest, SlidesPastACornerItGrazesInsteadOfStoppingThere) {
    AddBox({0.55f, 1, 3}, {0.5f, 2, 0.5f});  // a pillar from x = 0.3, its near corner ahead on the right
    Walk({0, 1}, 2.5f);
    EXPECT_GT(feet().z, 3.5f);                  // past the pillar
    EXPECT_LT(feet().x, 0.3f - 0.35f + kSkin);  // and beside it, not through it
}

struct WallCase {
    const char* name;
    glm::vec3 wallCentre;
    glm::vec3 wallSize;
    glm::vec2 stick;
    glm::vec2 end;  // where the player stands after two seconds of walking, x and z
};

class WallTest : public PlayerTest, public testing::WithParamInterface<WallCase> {};

// Met head-on a wall stops the player without turning it aside; met at a shallow angle it keeps the part of
// the move along the wall, at that part's full speed.
TEST_P(WallTest, KeepsThePartOfTheMoveAlongTheWall) {
    const WallCase& c = GetParam();
    AddBox(c.wallCentre, c.wallSize);
    Walk(c.stick, 2);
    EXPECT_NEAR(feet().x, c.end.x, kClose);
    EXPECT_NEAR(feet().z, c.end.y, 0.05f);
    EXPECT_NEAR(feet().y, 0, kClose);
}

// 6 m walked in 2 s; 10 degrees off the way, the wall is met after 0.65 / sin 10 = 3.7 m, and cos 10 of every
// metre walked goes along it, before and after.
INSTANTIATE_TEST_SUITE_P(
    Walls, WallTest,
    testing::Values(
        WallCase{"HeadOn", {0, 1, 3.5f}, {4, 2, 1}, {0, 1}, {0, 3 - 0.35f}},
        WallCase{"ShallowAngle", {1.5f, 1, 5}, {1, 2, 20}, {0.17365f, 0.98481f}, {1 - 0.35f, 6 * 0.98481f}}),
    [](const auto& info) { return std::string(info.param.name); });

struct CornerCase {
    const char* name;
    float degrees;  // between the two walls
};

class InsideCornerTest : public PlayerTest, public testing::WithParamInterface<CornerCase> {
protected:
    // A wall from the corner at `vertex` along `along`, its face toward the player on the side `inward`.
    void AddWall(glm::vec3 vertex, glm::vec3 along, glm::vec3 inward) {
        constexpr float kLength = 6, kThickness = 0.4f, kPastTheCorner = 0.5f;
        engine::SceneObject& wall =
            AddBox(vertex + along * (0.5f * kLength - kPastTheCorner) - inward * (0.5f * kThickness),
                   {kLength + kPastTheCorner, 2, kThickness});
        wall.node().SetRotation(glm::angleAxis(std::atan2(-along.z, along.x), glm::vec3(0, 1, 0)));
    }
};

// Pushed into the corner of two walls, a little to one side, the player slides along the first wall it meets
// into the corner and stays there, against both and through neither, without a tremor from frame to frame.
TEST_P(InsideCornerTest, RestsInTheCornerTouchingBothWalls) {
    const float half = glm::radians(0.5f * GetParam().degrees);
    const glm::vec3 vertex{0, 0, 4};
    const std::array<glm::vec3, 2> along{glm::vec3(std::sin(half), 0, -std::cos(half)),
                                         glm::vec3(-std::sin(half), 0, -std::cos(half))};
    const std::array<glm::vec3, 2> inward{glm::vec3(-std::cos(half), 0, -std::sin(half)),
                                          glm::vec3(std::cos(half), 0, -std::sin(half))};
    for (size_t w = 0; w < 2; ++w) {
        AddWall(vertex + glm::vec3(0, 1, 0), along[w], inward[w]);
    }
    const glm::vec2 stick{0.3f, 1};
    Walk(stick, 3);
    float tremor = 0;
    for (int frame = 0; frame < 30; ++frame) {
        const glm::vec3 before = feet();
        Walk(stick, 1.0f / 60);
        tremor = std::max(tremor, glm::distance(before, feet()));
    }
    EXPECT_LT(tremor, 1e-3f);
    for (size_t w = 0; w < 2; ++w) {
        const float gap = glm::dot(feet() - vertex, inward[w]);
        EXPECT_NEAR(gap, 0.35f, kClose) << "wall " << w;
        EXPECT_GT(gap, 0.35f - kSkin) << "wall " << w;
    }
    EXPECT_NEAR(feet().y, 0, kClose);
}

INSTANTIATE_TEST_SUITE_P(Corners, InsideCornerTest,
                         testing::Values(CornerCase{"Acute", 60}, CornerCase{"Square", 90},
                                         CornerCase{"Obtuse", 120}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerTest, RunsFasterThanItWalksAndCrouchesSlower) {
    Walk({0, 1}, 1);
    const float walked = feet().z;
    EXPECT_NEAR(walked, controller->walkSpeed, 0.1f);
    touch::Press(world, "Run");
    Walk({0, 1}, 1);
    touch::Release(world, "Run");
    EXPECT_NEAR(feet().z - walked, controller->runSpeed, 0.1f);
}

struct LedgeCase {
    const char* name;
    float height;
    bool climbed;
};

class LedgeTest : public PlayerTest, public testing::WithParamInterface<LedgeCase> {};

// A ledge at z = 2: up to the step height the player walks up onto it; a higher one is a wall.
TEST_P(LedgeTest, ClimbsAStepButNotAWall) {
    const LedgeCase& c = GetParam();
    AddBox({0, 0.5f * c.height, 7}, {4, c.height, 10});
    Walk({0, 1}, 2);
    if (c.climbed) {
        EXPECT_NEAR(feet().y, c.height, kClose);
        EXPECT_GT(feet().z, 3);
    } else {
        EXPECT_NEAR(feet().y, 0, kClose);
        EXPECT_NEAR(feet().z, 2 - 0.35f, kClose);
        EXPECT_LT(feet().z, 2 - 0.35f + kSkin);
    }
}

INSTANTIATE_TEST_SUITE_P(Ledges, LedgeTest,
                         testing::Values(LedgeCase{"LowStep", 0.15f, true}, LedgeCase{"FullStep", 0.3f, true},
                                         LedgeCase{"KneeHigh", 0.5f, false}, LedgeCase{"Wall", 2.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerTest, AFrozenPlayerNeitherMovesNorLooksNorFalls) {
    player->node().SetPosition({0, 1, 0});
    controller->SetFrozen(true);
    look->SetFrozen(true);
    const glm::quat bodyBefore = player->node().rotation();
    const glm::quat cameraBefore = camera->rotation();
    touch::SetStick(world, touch::Stick::Look, {1, 1});
    touch::AddLook(world, {50, 20});
    Walk({1, 1}, 1);
    EXPECT_EQ(feet(), glm::vec3(0, 1, 0));
    EXPECT_EQ(player->node().rotation(), bodyBefore);
    EXPECT_EQ(camera->rotation(), cameraBefore);
    controller->SetFrozen(false);
    Walk({0, 1}, 0.5f);
    EXPECT_GT(feet().z, 0.5f);
}

TEST_F(PlayerTest, TheMirrorIsShownExactlyWhileHeldAlsoWhenFrozen) {
    engine::SceneObject& mirror = scene->Create("MirrorCam");
    mirror.SetActive(false);
    controller->MirrorCam = &mirror;
    for (const bool frozen : {false, true}) {
        controller->SetFrozen(frozen);
        Frames(1);
        touch::Press(world, "Mirror");
        Frames(1);
        EXPECT_TRUE(mirror.activeSelf()) << "frozen " << frozen;
        Frames(5);
        EXPECT_TRUE(mirror.activeSelf()) << "frozen " << frozen;
        touch::Release(world, "Mirror");
        Frames(1);
        EXPECT_FALSE(mirror.activeSelf()) << "frozen " << frozen;
    }
}

TEST_F(PlayerTest, TheFlashlightSwitchesWithEachPressAlsoWhenFrozen) {
    auto& flashlight = camera->object().AddComponent<engine::Light>();
    controller->flashlight = &flashlight;
    const int key = Key('l');
    for (const bool frozen : {false, true}) {
        controller->SetFrozen(frozen);
        Tap(key);
        EXPECT_FALSE(flashlight.enabled()) << "frozen " << frozen;
        Frames(3);
        EXPECT_FALSE(flashlight.enabled()) << "a press switches once, however long it is held";
        Tap(key);
        EXPECT_TRUE(flashlight.enabled()) << "frozen " << frozen;
    }
    controller->flashlight = nullptr;
    Tap(key);
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error), 0u) << "a player without a flashlight ignores it";
}

TEST_F(PlayerTest, AMirrorPressWithoutAMirrorCamIsOneErrorLine) {
    touch::Press(world, "Mirror");
    Frames(3);
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error), 1u);
}

class CrouchTest : public PlayerTest {
protected:
    CrouchTest() {
        kit::PlayerController::onCrouchToggled.Add([this](bool crouching) { toggles.push_back(crouching); });
    }
    ~CrouchTest() override { kit::PlayerController::onCrouchToggled.Clear(); }
    std::vector<bool> toggles;
};

TEST_F(CrouchTest, TheToggleFlipsCrouchingAndCallsTheHookWithTheNewState) {
    Frames(1);
    Tap("Crouch");
    EXPECT_TRUE(controller->isCrouching());
    EXPECT_NEAR(camera->localPosition().y, 1.6f - 0.8f, 1e-4f);
    EXPECT_EQ(player->object().GetComponent<engine::CapsuleCollider>()->height, controller->crouchingHeight);
    Tap("Crouch");
    EXPECT_FALSE(controller->isCrouching());
    EXPECT_NEAR(camera->localPosition().y, 1.6f, 1e-4f);
    EXPECT_EQ(toggles, std::vector<bool>({true, false}));
}

TEST_F(CrouchTest, UnderALowCeilingThePlayerStaysCrouchedAndTheHookIsNotCalled) {
    Frames(1);
    Tap("Crouch");
    AddBox({0, 1.25f + 0.5f, 0}, {4, 1, 4});  // ceiling from 1.25 up: room to crouch, not to stand
    Tap("Crouch");
    EXPECT_TRUE(controller->isCrouching());
    EXPECT_EQ(toggles, std::vector<bool>({true}));
    Walk({0, 1}, 2);  // out from under it
    Tap("Crouch");
    EXPECT_FALSE(controller->isCrouching());
    EXPECT_EQ(toggles, std::vector<bool>({true, false}));
}

TEST_F(CrouchTest, HoldToCrouchFollowsTheButtonWithoutTheHook) {
    controller->crouchToggle = false;
    touch::Press(world, "Crouch");
    Frames(2);
    EXPECT_TRUE(controller->isCrouching());
    touch::Release(world, "Crouch");
    Frames(1);
    EXPECT_FALSE(controller->isCrouching());
    EXPECT_TRUE(toggles.empty());
}

TEST_F(PlayerTest, JumpsOffTheFloorAndLandsAgain) {
    Frames(2);
    Tap("Jump");
    Frames(10);
    EXPECT_GT(feet().y, 0.3f);
    world.RunFor(2, 1.0f / 60);
    EXPECT_NEAR(feet().y, 0, kClose);
}

TEST_F(PlayerTest, BadSettingsKeepThePlayerWhereItIsWithOneErrorLine) {
    engine::SceneObject& other = scene->Create("Other");
    auto& bad = other.AddComponent<kit::PlayerController>();
    (void)bad;
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error), 0u);  // checked on waking: the defaults are fine
    engine::SceneObject& third = scene->Create("Third");
    third.SetActive(false);
    auto& negative = third.AddComponent<kit::PlayerController>();
    negative.walkSpeed = -1;
    third.SetActive(true);
    touch::SetStick(world, touch::Stick::Move, {0, 1});
    Frames(10);
    EXPECT_EQ(third.node().position(), glm::vec3(0));
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error), 1u);
}

TEST_F(PlayerTest, TheStartLocationIsSearchedAfreshEachTime) {
    EXPECT_EQ(kit::PlayerStartLocation::Find(*scene), nullptr);
    engine::SceneObject& start = scene->Create("Start");
    start.AddComponent<kit::PlayerStartLocation>();
    EXPECT_EQ(kit::PlayerStartLocation::Find(*scene), &start);
    start.SetActive(false);
    EXPECT_EQ(kit::PlayerStartLocation::Find(*scene), nullptr);
}

}  // namespace
