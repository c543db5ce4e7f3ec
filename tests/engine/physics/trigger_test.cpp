// Trigger volumes: enters and exits to both objects once per step, exits before enters in a fixed order,
// teleports, objects that drop out, and callbacks that change the scene while events are delivered.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/physics/physics_fixture.h"

namespace {

// Drives a physics world one step at a time and compares the exact list of trigger callbacks it
// delivers. Each log component appends its callbacks to this shared list, and the fixture's step
// helper empties the list, advances the world and returns a copy. A test therefore places
// colliders, steps, changes something and steps again, with each expectation covering one step
// alone. Because whole lists are compared, a duplicate, a missing event or a changed order fails
// as surely as a wrong name. The list is file-wide so that callbacks can reach it without knowing
// the fixture.
std::vector<std::string> events;

// Records "Receiver+Other" for enters and "Receiver-Other" for exits, with the other collider's object.
class TriggerLog : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override { Record('+', other); }
    void OnTriggerExit(engine::Collider& other) override { Record('-', other); }
    // Optional hook that lets a test change the scene in the middle of delivery; it runs for
    // enters, not for exits, and may stay empty.
    std::function<void(engine::Collider&)> onEnter;

private:
    void Record(char sign, engine::Collider& other) {
        // The event is stored before the hook runs, so it stays in the list even when the hook
        // disables or destroys one of the two objects.
        events.push_back(object().name() + sign + other.object().name());
        if (sign == '+' && onEnter) {
            onEnter(other);
        }
    }
};

class TriggerTest : public physics_test::PhysicsTest {
protected:
    // The list outlives each test, so events left by an earlier test in the same process are
    // dropped here.
    TriggerTest() { events.clear(); }

    // A 2 m trigger cube with a log.
    engine::BoxCollider& Volume(const std::string& name, glm::vec3 position) {
        // The cube reaches 1 m from its centre on each axis, so a ball of radius 0.3 m overlaps it
        // until its centre is more than 1.3 m away along an axis.
        auto& volume = Box(name, position, glm::vec3(2));
        volume.isTrigger = true;
        volume.object().AddComponent<TriggerLog>();
        return volume;
    }
    // A solid ball with a log.
    engine::SphereCollider& Ball(const std::string& name, glm::vec3 position) {
        auto& ball = Sphere(name, position, 0.3f);
        ball.object().AddComponent<TriggerLog>();
        return ball;
    }
    // The events of one step.
    std::vector<std::string> Step() {
        // Clearing first also discards what earlier steps recorded, so a test can call this once
        // without looking at the result just to establish its overlaps.
        events.clear();
        world.Step(1.0f / 60);
        return events;
    }
    using Events = std::vector<std::string>;
};

TEST_F(TriggerTest, EnterOnceThenExitToBothObjects) {
    Volume("Volume", {0, 0, 0});
    auto& player = Ball("Player", {5, 0, 0});
    EXPECT_EQ(Step(), Events{});
    player.node().SetPosition({0.5f, 0, 0});
    // The extra parentheses are needed because the macro would otherwise split its arguments at
    // the comma inside the braces.
    EXPECT_EQ(Step(), (Events{"Volume+Player", "Player+Volume"}));
    // Moving from 0.5 to 0.8 keeps the overlap, so a move within a volume must count neither as an
    // exit nor as a new enter.
    player.node().SetPosition({0.8f, 0, 0});
    EXPECT_EQ(Step(), Events{});
    EXPECT_EQ(Step(), Events{});
    player.node().SetPosition({1.5f, 0, 0});  // 0.2 m clear of the volume's face
    EXPECT_EQ(Step(), (Events{"Volume-Player", "Player-Volume"}));
    EXPECT_EQ(Step(), Events{});
}

TEST_F(TriggerTest, EnterIsSeenAtTheStepOfTheFrameItWasCreatedIn) {
    Volume("Volume", {0, 0, 0});
    Ball("Player", {0, 0, 0});
    EXPECT_EQ(Step(), (Events{"Volume+Player", "Player+Volume"}));
}

TEST_F(TriggerTest, TeleportBetweenVolumesExitsThenEntersInOneStep) {
    Volume("Hide", {0, 0, 0});
    Volume("Expose", {20, 0, 0});
    auto& player = Ball("Player", {0, 0, 0});
    Step();
    player.node().SetPosition({20, 0, 0});
    // The pair that ended is delivered to both of its objects before the pair that began, although
    // both changes are found in the same step.
    EXPECT_EQ(Step(), (Events{"Hide-Player", "Player-Hide", "Expose+Player", "Player+Expose"}));
}

TEST_F(TriggerTest, AllExitsComeBeforeAllEntersInEnablingOrder) {
    // B is created before V and A after it, so V comes first in its pair with A but second in its
    // pair with B.
    auto& b = Ball("B", {10, 0, 0});
    Volume("V", {0, 0, 0});
    auto& a = Ball("A", {0, 0, 0});
    Step();
    // The two balls swap places, which ends V with A and starts B with V in one step. By enabling
    // order alone the pair with B would come first; it comes last because exits are delivered
    // first.
    a.node().SetPosition({10, 0, 0});
    b.node().SetPosition({0, 0, 0});
    EXPECT_EQ(Step(), (Events{"V-A", "A-V", "B+V", "V+B"}));
}

TEST_F(TriggerTest, OverlappingTriggerVolumesReportEachOther) {
    Volume("Left", {0, 0, 0});
    Volume("Right", {1, 0, 0});
    EXPECT_EQ(Step(), (Events{"Left+Right", "Right+Left"}));
}

TEST_F(TriggerTest, SolidsAndAnObjectsOwnCollidersDoNotTrigger) {
    Ball("Solid", {0, 0, 0});
    auto& other = Ball("OtherSolid", {0.2f, 0, 0});
    // This box surrounds its own object's ball and also reaches Solid. The first overlap must stay
    // silent, and the second reports OtherSolid because events name the object, not the collider.
    auto& own = other.object().AddComponent<engine::BoxCollider>();
    own.isTrigger = true;
    EXPECT_EQ(Step(), (Events{"Solid+OtherSolid", "OtherSolid+Solid"})) << "only the trigger box meets Solid";
    // Without the box only two overlapping solid balls remain. The pair with Solid ends silently,
    // since a disabled collider drops out instead of exiting.
    own.SetEnabled(false);
    EXPECT_EQ(Step(), Events{});
}

TEST_F(TriggerTest, AnyLayerEntersAVolume) {
    Volume("Volume", {0, 0, 0});
    Ball("Ignored", {0, 0, 0}).object().SetLayer(engine::kIgnoreRaycastLayer);
    EXPECT_EQ(Step(), (Events{"Volume+Ignored", "Ignored+Volume"}));
}

TEST_F(TriggerTest, MovingAParentCarriesTheColliderIn) {
    Volume("Volume", {0, 0, 0});
    auto& rig = scene->Create("Rig");
    rig.node().SetPosition({10, 0, 0});
    auto& body = scene->Create("Body", &rig.node());
    body.AddComponent<engine::SphereCollider>().radius = 0.3f;
    body.AddComponent<TriggerLog>();
    EXPECT_EQ(Step(), Events{});
    // Only the parent is moved here, so the enter depends on the collider's place being taken from
    // the whole chain of parents at the step.
    rig.node().SetPosition({0, 0, 0});
    EXPECT_EQ(Step(), (Events{"Volume+Body", "Body+Volume"}));
}

TEST_F(TriggerTest, BecomingATriggerStartsOverlapsAndBecomingSolidEndsThem) {
    auto& box = Box("Box", {0, 0, 0}, glm::vec3(2));
    box.object().AddComponent<TriggerLog>();
    Ball("Ball", {0, 0, 0});
    EXPECT_EQ(Step(), Events{});
    box.isTrigger = true;
    EXPECT_EQ(Step(), (Events{"Box+Ball", "Ball+Box"}));
    // Both colliders stay enabled and in place, so this ending is delivered as an exit, unlike one
    // caused by disabling a collider.
    box.isTrigger = false;
    EXPECT_EQ(Step(), (Events{"Box-Ball", "Ball-Box"}));
}

// The rule the game's scenes are built on: dropping out ends a pair without an exit, and coming back inside
// a volume enters it anew.
struct DropOut {
    const char* label;
    std::function<void(engine::Collider& volume, engine::Collider& player)> leave;
    std::function<void(engine::Collider& volume, engine::Collider& player)> comeBack;
    // A null entry stands for no event. The order depends on who left: whichever side is enabled
    // again moves behind the other, so a returning volume hears second and a returning player
    // hears second.
    const char* expectedOnReturn[2];
};

class DropOutTest : public TriggerTest, public testing::WithParamInterface<DropOut> {};

TEST_P(DropOutTest, DropsThePairWithoutAnExitAndEntersAnewOnReturn) {
    auto& volume = Volume("Volume", {0, 0, 0});
    auto& player = Ball("Player", {0, 0, 0});
    Step();
    GetParam().leave(volume, player);
    EXPECT_EQ(Step(), Events{});
    // A second quiet step shows that the exit is not merely delivered late.
    EXPECT_EQ(Step(), Events{});
    GetParam().comeBack(volume, player);
    Events expected;
    for (const char* event : GetParam().expectedOnReturn) {
        if (event) {
            expected.push_back(event);
        }
    }
    EXPECT_EQ(Step(), expected);
}

INSTANTIATE_TEST_SUITE_P(Ways, DropOutTest,
                         testing::Values(DropOut{"PlayerDeactivated",
                                                 [](auto&, auto& p) { p.object().SetActive(false); },
                                                 [](auto&, auto& p) { p.object().SetActive(true); },
                                                 {"Volume+Player", "Player+Volume"}},
                                         DropOut{"VolumeDeactivated",
                                                 [](auto& v, auto&) { v.object().SetActive(false); },
                                                 [](auto& v, auto&) { v.object().SetActive(true); },
                                                 {"Player+Volume", "Volume+Player"}},
                                         DropOut{"PlayerColliderDisabled",
                                                 [](auto&, auto& p) { p.SetEnabled(false); },
                                                 [](auto&, auto& p) { p.SetEnabled(true); },
                                                 {"Volume+Player", "Player+Volume"}},
                                         DropOut{"VolumeColliderDisabled",
                                                 [](auto& v, auto&) { v.SetEnabled(false); },
                                                 [](auto& v, auto&) { v.SetEnabled(true); },
                                                 {"Player+Volume", "Volume+Player"}},
                                         DropOut{"DisabledWhileAwayAndBackOutside",
                                                 [](auto&, auto& p) {
                                                     // Disabling before the move means that the pair has
                                                     // already dropped out when the player leaves the
                                                     // volume, so coming back at 10 m yields neither a
                                                     // late exit nor an enter.
                                                     p.SetEnabled(false);
                                                     p.node().SetPosition({10, 0, 0});
                                                 },
                                                 [](auto&, auto& p) { p.SetEnabled(true); },
                                                 {nullptr, nullptr}}),
                         [](const testing::TestParamInfo<DropOut>& info) { return info.param.label; });

TEST_F(TriggerTest, DestroyedObjectDropsOutWithoutAnExit) {
    Volume("Volume", {0, 0, 0});
    auto& player = Ball("Player", {0, 0, 0});
    Step();
    scene->Destroy(player.object());
    EXPECT_EQ(Step(), Events{});  // destroyed at the end of this frame
    EXPECT_EQ(Step(), Events{});
}

TEST_F(TriggerTest, DisabledComponentsAndInactiveObjectsHearNothing) {
    // Only the log is disabled, not the collider, so the pair still forms and the player's side
    // still hears of it.
    Volume("Volume", {0, 0, 0}).object().GetComponent<TriggerLog>()->SetEnabled(false);
    auto& player = Ball("Player", {5, 0, 0});
    Step();
    player.node().SetPosition({0, 0, 0});
    EXPECT_EQ(Step(), Events{"Player+Volume"});
}

TEST_F(TriggerTest, CallbackThatDisablesTheNextListenerOrDeactivatesTheOtherObject) {
    auto& volume = Volume("Volume", {0, 0, 0});
    // A second log on the same object would record Volume+Player again if it were still called
    // after the first one disables it.
    auto& later = volume.object().AddComponent<TriggerLog>();
    auto& player = Ball("Player", {0, 0, 0});
    auto& other = Ball("Other", {0, 0, 0});
    volume.object().GetComponent<TriggerLog>()->onEnter = [&](engine::Collider& entering) {
        later.SetEnabled(false);
        if (&entering == &player) {
            other.object().SetActive(false);  // its pair with the volume ends before it is delivered
            // The player's own half of the current pair is still undelivered at this point, and
            // deactivating the player must cancel it.
            player.object().SetActive(false);
        }
    };
    EXPECT_EQ(Step(), Events{"Volume+Player"});
}

TEST_F(TriggerTest, CallbackThatDestroysOrEnablesCollidersIsSafe) {
    auto& volume = Volume("Volume", {0, 0, 0});
    auto& player = Ball("Player", {0, 0, 0});
    volume.object().GetComponent<TriggerLog>()->onEnter = [&](engine::Collider&) {
        scene->Destroy(player.object());
        // This destroys the collider alone and not its object, so the volume is gone by the next
        // step and the ball spawned inside it has nothing to enter.
        scene->Destroy(volume);
        Ball("Spawned", {0, 0, 0});
    };
    EXPECT_EQ(Step(), Events{"Volume+Player"}) << "an object being destroyed hears no more";
    EXPECT_EQ(Step(), Events{});
}

TEST_F(TriggerTest, SceneWithOverlapsCanBeReplaced) {
    Volume("Volume", {0, 0, 0});
    Ball("Player", {0, 0, 0});
    Step();
    world.NewScene("Next");
    // Cleared after the replacement, so the check covers only the step that follows: pairs
    // remembered from the old scene must not surface there.
    events.clear();
    world.Step(1.0f / 60);
    EXPECT_EQ(events, Events{});
}

}  // namespace
