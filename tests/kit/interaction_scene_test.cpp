/*
 * Loads interaction components from scene JSON and checks three outcomes. Good values arrive in
 * the component fields and references are wired up. A value of the wrong type fails the load with
 * a path to it. A value of the right type that makes no sense still loads, after which the
 * component logs one error and stays disabled. The tests pass just the object entries, and the
 * fixture wraps them into a whole scene file.
 */
#include <string>

#include "kit/activatable.h"
#include "kit/door.h"
#include "kit/drawer.h"
#include "kit/hud.h"
#include "kit/interaction_manager.h"
#include "support/test_world.h"

namespace kit_testing {
namespace {

class InteractionSceneTest : public testing_support::WorldTest {
protected:
    engine::Status Load(const std::string& objects) {
        // The argument becomes the contents of the objects array, so several objects need commas
        // between them, and paths in error messages start with /objects/ and an index.
        return world.LoadScene(data.Write("scenes/test.json", R"({"objects": [)" + objects + "]}"));
    }
    size_t Errors() { return world.log().Count(engine::LogLevel::Error); }

    testing_support::TempFolder data;
};

TEST_F(InteractionSceneTest, SceneFilesHoldAndWireTheInteractionComponents) {
    // References go by id, not by name: the button targets "door", while that object's name is
    // ExitDoor.
    ASSERT_TRUE(Load(R"(
        {"id": "door", "name": "ExitDoor", "components": [{"type": "kit.Door", "swingAngle": -100,
            "externallyLocked": true, "externalLockMessage": "Sealed", "moveSeconds": 2, "closeText": "Shut"}]},
        {"id": "button", "name": "Button", "components": [{"type": "kit.ActivatableInteractable",
            "interactionText": "Press", "onActivate": [{"target": "door", "type": "kit.Door",
            "operation": "ExternalUnlock"}]}]},
        {"id": "hud", "name": "Hud", "components": [{"type": "kit.Hud", "reticle": "button", "messageSeconds": 3}]},
        {"name": "Hands", "components": [{"type": "kit.InteractionManager", "reach": 3, "tossSpeed": 6}]},
        {"name": "Drawer", "components": [{"type": "kit.Drawer", "slideOffset": [0.5, 0, 0]}]})")
                    .ok());
    auto* door = world.scene().FindObjectOfType<kit::Door>();
    auto* button = world.scene().FindObjectOfType<kit::ActivatableInteractable>();
    ASSERT_TRUE(door && button);
    EXPECT_EQ(door->swingAngle, -100);
    EXPECT_EQ(door->externalLockMessage, "Sealed");
    EXPECT_EQ(door->closeText, "Shut");
    EXPECT_EQ(button->interactionText, "Press");
    EXPECT_EQ(kit::Hud::Instance()->messageSeconds, 3);
    EXPECT_EQ(kit::InteractionManager::Instance()->reach, 3);
    EXPECT_EQ(world.scene().FindObjectOfType<kit::Drawer>()->slideOffset, glm::vec3(0.5f, 0, 0));

    // The door is unlocked through the loaded call list, which takes a resolved target, component
    // type and operation.
    button->Activate();
    EXPECT_FALSE(door->externallyLocked);
    // The count covers loading as well as the activation.
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(InteractionSceneTest, WrongValueTypesAreRefusedWithTheirPath) {
    const engine::Status status =
        Load(R"({"name": "Door", "components": [{"type": "kit.Door", "swingAngle": "wide"}]})");
    ASSERT_FALSE(status.ok());
    // The message has to give both the file and the place in it: first object, first component,
    // then the field.
    EXPECT_NE(status.message().find("test.json"), std::string::npos) << status.message();
    EXPECT_NE(status.message().find("/objects/0/components/0/swingAngle"), std::string::npos)
        << status.message();
}

// The fault is a piece of the expected error line, often just the field's name, so the wording
// around it is free to change.
struct BadSetting {
    const char* name;
    const char* component;
    const char* fault;
};

class BadSettingTest : public InteractionSceneTest, public ::testing::WithParamInterface<BadSetting> {};

// Values of the right type that make no sense: the component says so once and stays switched off.
TEST_P(BadSettingTest, IsOneErrorLineAndTheComponentStaysOff) {
    // The load succeeds because the JSON types are right; the complaint comes from the component
    // itself.
    ASSERT_TRUE(Load(std::string(R"({"name": "Thing", "components": [)") + GetParam().component + "]}").ok());
    // An ASSERT, because back() on an empty log would be undefined. The lines below also take the
    // error to be the last line logged, so a later message of another level would fail them.
    ASSERT_EQ(Errors(), 1u);
    const std::string& line = world.log().Lines().back().text;
    EXPECT_NE(line.find("'Thing'"), std::string::npos) << line;
    EXPECT_NE(line.find(GetParam().fault), std::string::npos) << line;
    engine::SceneObject* thing = world.scene().Find("Thing");
    ASSERT_NE(thing, nullptr);
    // The last component is the one under test, since the JSON lists just one per case.
    EXPECT_FALSE(thing->components().back()->enabled());
    // A further step must not repeat the complaint.
    world.Step(1.0f / 60);
    EXPECT_EQ(Errors(), 1u);
}

// The pitch limits appear twice under one message: crossed, with 10 as minimum above -10 as
// maximum, and out of range, with 120 past the vertical at 90.
INSTANTIATE_TEST_SUITE_P(
    Interaction, BadSettingTest,
    ::testing::Values(
        BadSetting{"NegativeReach", R"({"type": "kit.InteractionManager", "reach": -1})",
                   "reach must not be negative"},
        BadSetting{"ZeroHoldDistance", R"({"type": "kit.InteractionManager", "holdDistance": 0})",
                   "holdDistance"},
        BadSetting{"NegativeToss", R"({"type": "kit.InteractionManager", "tossSpeed": -2})", "tossSpeed"},
        BadSetting{"ZeroSwing", R"({"type": "kit.Door", "swingAngle": 0})", "swingAngle"},
        BadSetting{"OverTurnedSwing", R"({"type": "kit.Door", "swingAngle": 400})", "swingAngle"},
        BadSetting{"NoLeaf", R"({"type": "kit.Door", "leafWidth": 0})", "leafWidth"},
        BadSetting{"NegativeDoorTime", R"({"type": "kit.Door", "moveSeconds": -1})", "moveSeconds"},
        BadSetting{"NoSlide", R"({"type": "kit.Drawer", "slideOffset": [0, 0, 0]})", "slideOffset"},
        BadSetting{"NegativeMessageTime", R"({"type": "kit.Hud", "messageSeconds": -1})", "messageSeconds"},
        BadSetting{"CrossedPitchLimits", R"({"type": "kit.LookController", "minPitch": 10, "maxPitch": -10})",
                   "pitch limits"},
        BadSetting{"PitchPastStraightUp", R"({"type": "kit.LookController", "maxPitch": 120})",
                   "pitch limits"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kit_testing
