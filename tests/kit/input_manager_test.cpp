/*
 * Drives kit::InputManager through simulated keys, on-screen buttons, sticks and mouse movement,
 * then reads back presses, releases, move and look. Input is set on the world first and takes
 * effect in the next frame run, so a test injects, steps a frame and only then asks the manager.
 * Most tests use the player rig's manager and touch canvas; those about waking or a scene without
 * touch controls build their own, because hooks and settings have to be in place before the
 * component wakes. Refused settings and bindings are checked by counting error lines in the
 * world's log.
 */
#include "kit/input_manager.h"

#include <vector>

#include <gtest/gtest.h>

#include "kit/player_fixture.h"

namespace {

using kit::Action;
using kit_testing::PlayerTest;

// Frames in which the action went down and up, over `frames` frames after `inject` ran.
struct Seen {
    // World frame numbers, one entry per edge seen. Comparing the whole list catches an edge in
    // the wrong frame as well as a repeated one.
    std::vector<int> down, up;
};

class InputManagerTest : public PlayerTest {
protected:
    // Runs one frame before sampling, so whatever was injected just before the call is credited to
    // the frame recorded. An edge lasts a single frame; stepping the world elsewhere between calls
    // could lose one.
    void Observe(Action action, Seen& seen) {
        Frames(1);
        const int frame = static_cast<int>(world.time().frameCount);
        if (input->GetButtonDown(action)) {
            seen.down.push_back(frame);
        }
        if (input->GetButtonUp(action)) {
            seen.up.push_back(frame);
        }
    }
};

TEST_F(InputManagerTest, ATouchButtonAndItsKeyMakeOnePressWhileEitherHolds) {
    const int m = touch::keys::Letter('m');
    Seen seen;
    Frames(1);                      // frame 1
    touch::Press(world, "Mirror");  // down in 2
    Observe(Action::MORV_MIRROR, seen);
    touch::SetKey(world, m, true);  // already held: no second press in 3
    Observe(Action::MORV_MIRROR, seen);
    touch::Release(world, "Mirror");  // the key still holds: no release in 4
    Observe(Action::MORV_MIRROR, seen);
    // The button was let go in frame 4, but the key pressed in frame 3 keeps the action held.
    EXPECT_TRUE(input->GetButton(Action::MORV_MIRROR));
    touch::SetKey(world, m, false);  // up in 5
    Observe(Action::MORV_MIRROR, seen);
    // One more frame after the release, to show that it is reported once and not again in 6.
    Observe(Action::MORV_MIRROR, seen);
    EXPECT_EQ(seen.down, std::vector<int>({2}));
    EXPECT_EQ(seen.up, std::vector<int>({5}));
    EXPECT_FALSE(input->GetButton(Action::MORV_MIRROR));
}

// The name becomes the suffix of the generated test, so it must be unique and made of letters,
// digits or underscores.
struct KeyCase {
    const char* name;
    int key;
    Action action;
};

class DesktopKeyTest : public InputManagerTest, public testing::WithParamInterface<KeyCase> {};

// No frame runs before the first Observe, so the press lands in frame 1. Frame 2 has the key still
// held and must add nothing; the key goes up before the third Observe, which gives the release in
// 3.
TEST_P(DesktopKeyTest, EachDesktopKeyPressesItsAction) {
    const KeyCase& c = GetParam();
    Seen seen;
    touch::SetKey(world, c.key, true);
    Observe(c.action, seen);
    Observe(c.action, seen);
    touch::SetKey(world, c.key, false);
    Observe(c.action, seen);
    EXPECT_EQ(seen.down, std::vector<int>({1}));
    EXPECT_EQ(seen.up, std::vector<int>({3}));
}

using touch::keys::Letter;
INSTANTIATE_TEST_SUITE_P(Keys, DesktopKeyTest,
                         testing::Values(KeyCase{"E", Letter('e'), Action::Interact},
                                         KeyCase{"Q", Letter('q'), Action::Examine},
                                         KeyCase{"R", Letter('r'), Action::PutBack},
                                         KeyCase{"G", Letter('g'), Action::Toss},
                                         KeyCase{"I", Letter('i'), Action::Inventory},
                                         KeyCase{"Escape", touch::keys::Escape, Action::Pause},
                                         KeyCase{"C", Letter('c'), Action::Crouch},
                                         KeyCase{"Space", touch::keys::Space, Action::Jump},
                                         KeyCase{"Shift", touch::keys::Shift, Action::Run},
                                         KeyCase{"L", Letter('l'), Action::Flashlight},
                                         KeyCase{"M", Letter('m'), Action::MORV_MIRROR}),
                         [](const auto& info) { return std::string(info.param.name); });

// The keys are the world's: a scene without touch controls (a menu, a test bench) still hears them, the
// kit's rows and any row entered later alike.
using InputWithoutTouchControls = testing_support::WorldTest;

TEST_F(InputWithoutTouchControls, AKeyOfTheTableReachesTheKit) {
    auto& input = scene->Create("Input").AddComponent<kit::InputManager>();
    input.Bind({Action::MORV_HIDE, Letter('h'), "Hide", kit::ControllerButton::None, "hide"});
    // The first pair is spelled out because the list's element type is deduced from it; the bare
    // braces after it could not supply one.
    for (const auto& [key, action] :
         {std::pair{Letter('e'), Action::Interact}, {Letter('h'), Action::MORV_HIDE}}) {
        touch::SetKey(world, key, true);
        Frames(1);
        EXPECT_TRUE(input.GetButtonDown(action)) << touch::keys::Name(key);
        touch::SetKey(world, key, false);
        Frames(1);
        EXPECT_TRUE(input.GetButtonUp(action)) << touch::keys::Name(key);
    }
    // With no touch controls in the scene the walking keys still count, unlike controls that exist
    // but are hidden.
    touch::SetKey(world, Letter('w'), true);
    Frames(1);
    EXPECT_EQ(input.move(), glm::vec2(0, 1));
}

// The table is indexed by the action's own value, while BoundTo searches it by controller button.
// None stands for no button, so looking it up finds no row.
TEST_F(InputManagerTest, EachRowIsEnteredUnderItsActionAndFoundByItsControllerButton) {
    input->Bind({Action::MORV_DROP, Letter('f'), "Drop", kit::ControllerButton::Y, "drop"});
    EXPECT_EQ(input->bindings()[static_cast<size_t>(Action::MORV_DROP)].touchButton, "Drop");
    // Asserted rather than expected, since the next line dereferences the result.
    ASSERT_NE(input->BoundTo(kit::ControllerButton::Y), nullptr);
    EXPECT_EQ(input->BoundTo(kit::ControllerButton::Y)->action, Action::MORV_DROP);
    EXPECT_EQ(input->BoundTo(kit::ControllerButton::A)->action, Action::Jump);
    EXPECT_EQ(input->BoundTo(kit::ControllerButton::None), nullptr);
    input->Bind({Action::Move, Letter('w'), "", kit::ControllerButton::None, "walk"});
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error), 1u) << "an axis is no row of the table";
}

class WakeHookTest : public testing_support::WorldTest {
protected:
    // The hook list is static and outlives the test; left filled, it would rebind actions in
    // managers that later tests wake.
    ~WakeHookTest() override { kit::InputManager::onWake.Clear(); }
};

TEST_F(WakeHookTest, TheWakeHookEntersActionsUnderTheirButtons) {
    // Added before the manager exists, because the hook runs as the component wakes.
    kit::InputManager::onWake.Add([](kit::InputManager& manager) {
        manager.Bind(
            {Action::MORV_DROP, touch::keys::Letter('f'), "Drop", kit::ControllerButton::None, "drop"});
    });
    engine::SceneObject& canvas = scene->Create("Canvas");
    canvas.AddComponent<touch::TouchControls>();
    scene->Create("DropBtn", &canvas.node()).AddComponent<touch::TouchButton>().buttonName = "Drop";
    auto& manager = scene->Create("Input").AddComponent<kit::InputManager>();
    touch::Press(world, "Drop");
    Frames(1);
    EXPECT_TRUE(manager.GetButtonDown(Action::MORV_DROP));
    EXPECT_EQ(manager.touchButtonOf(Action::MORV_DROP), "Drop");
    touch::SetKey(world, touch::keys::Letter('f'), true);
    Frames(1);
    EXPECT_TRUE(manager.GetButton(Action::MORV_DROP)) << "the hook's key presses it too";
}

// The scene's own bindings replace the defaults, the game's as much as the kit's.
TEST_F(WakeHookTest, TheScenesBindingsWinOverTheWakeHooks) {
    kit::InputManager::onWake.Add([](kit::InputManager& manager) {
        manager.Bind(
            {Action::MORV_DROP, touch::keys::Letter('f'), "Drop", kit::ControllerButton::None, "drop"});
        manager.Bind(
            {Action::MORV_HIDE, touch::keys::Letter('h'), "Hide", kit::ControllerButton::None, "hide"});
    });
    engine::SceneObject& object = scene->Create("Input");
    // Kept inactive so that adding the component does not wake it yet; touchBindings must be
    // filled before SetActive(true) applies them.
    object.SetActive(false);
    auto& manager = object.AddComponent<kit::InputManager>();
    manager.touchBindings = {{Action::MORV_DROP, "Throw"}, {Action::Interact, "Use"}};
    object.SetActive(true);
    // Throw replaces the hook's Drop and Use replaces the kit's own binding, while Hide and
    // Examine, which the scene does not list, keep theirs.
    EXPECT_EQ(manager.touchButtonOf(Action::MORV_DROP), "Throw");
    EXPECT_EQ(manager.touchButtonOf(Action::Interact), "Use");
    EXPECT_EQ(manager.touchButtonOf(Action::MORV_HIDE), "Hide") << "a hook's binding the scene leaves alone";
    EXPECT_EQ(manager.touchButtonOf(Action::Examine), "Examine");
}

TEST_F(InputManagerTest, AnAxisIsNoButtonToBind) {
    input->BindTouchButton(Action::Look, "Look");
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error), 1u);
    EXPECT_FALSE(input->GetButtonDown(Action::Move));
}

// W and D together would give (1, 1), of length 1.41, which has to come back to 1. The stick's
// half push then passes through unscaled: the length is capped, not normalized.
TEST_F(InputManagerTest, MoveMergesStickAndKeysWithinLengthOne) {
    touch::SetKey(world, Letter('w'), true);
    touch::SetKey(world, Letter('d'), true);
    Frames(1);
    EXPECT_NEAR(glm::length(input->move()), 1, 1e-5f);
    EXPECT_GT(input->move().x, 0);
    touch::SetKey(world, Letter('w'), false);
    touch::SetKey(world, Letter('d'), false);
    touch::SetStick(world, touch::Stick::Move, {-0.5f, 0});
    Frames(1);
    EXPECT_EQ(input->move(), glm::vec2(-0.5f, 0));
}

// While the touch controls are hidden (a caught player), the keys walk no more than the hidden stick.
TEST_F(InputManagerTest, MoveIsStillWhileTheTouchControlsAreHidden) {
    touch::SetKey(world, Letter('w'), true);
    touch::SetKey(world, touch::keys::LeftArrow, true);
    canvas->SetActive(false);
    Frames(1);
    EXPECT_EQ(input->move(), glm::vec2(0));
    // The keys were never released, so movement resumes without a fresh press.
    canvas->SetActive(true);
    Frames(1);
    EXPECT_GT(input->move().y, 0);
    EXPECT_LT(input->move().x, 0);
}

TEST_F(InputManagerTest, TheLookStickIsStillWhileTheTouchControlsAreHidden) {
    touch::SetStick(world, touch::Stick::Look, {1, 0});
    Frames(1);
    // Checked first so that the zero below is known to come from hiding the canvas; the stick
    // stays pushed throughout.
    EXPECT_GT(input->look().x, 0);
    canvas->SetActive(false);
    Frames(1);
    EXPECT_EQ(input->look(), glm::vec2(0));
}

// At 0.1 degrees per pixel, 20 and -10 pixels turn into 2 and -1 degrees. The movement is used up
// by that frame, so the next one reads zero.
TEST_F(InputManagerTest, MouseLookIsDegreesPerPixelForOneFrame) {
    touch::AddLook(world, {20, -10});
    Frames(1);
    EXPECT_EQ(input->look(), glm::vec2(2, -1));
    Frames(1);
    EXPECT_EQ(input->look(), glm::vec2(0));
}

TEST_F(InputManagerTest, NegativeLookSpeedsFallBackToTheDefaultsWithOneErrorLine) {
    engine::SceneObject& other = scene->Create("OtherInput");
    other.SetActive(false);
    auto& manager = other.AddComponent<kit::InputManager>();
    // Set while the object is inactive, as the speeds are checked on waking. The default is
    // written back into the field itself.
    manager.mouseDegreesPerPixel = -1;
    other.SetActive(true);
    EXPECT_EQ(manager.mouseDegreesPerPixel, kit::InputManager::kDefaultMouseDegreesPerPixel);
    EXPECT_TRUE(world.log().Contains(
        engine::LogLevel::Error,
        "InputManager on 'OtherInput': look speeds below 0 are refused; the defaults apply"));
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error), 2u) << "and one for the rig's own input manager";
}

}  // namespace
