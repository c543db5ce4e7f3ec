#include <vector>

#include "engine/media/widgets.h"
#include "interaction_fixture.h"
#include "kit/activatable.h"
#include "kit/door.h"
#include "touch/keys.h"
#include "touch/player_device.h"

namespace kit_testing {
namespace {

class HudTest : public InteractionTest {
protected:
    HudTest() {
        // The base constructor has already run a frame with the HUD in place, so a call made in
        // that frame is not recorded.
        kit::Hud::onReticleChanged.Add([this](bool on) { reticleCalls.push_back(on); });
    }
    // The handler captures this; left in the static hook, it would write into a destroyed fixture
    // at the next reticle change.
    ~HudTest() override { kit::Hud::onReticleChanged.Clear(); }

    std::vector<bool> reticleCalls;
};

// At rest the small crosshair shows; as the ray comes within reach of something to use, it gives way to the
// reticle and the prompt, which names the key to press; as the ray leaves, the crosshair comes back.
TEST_F(HudTest, TheCrosshairTurnsIntoThePromptAsTheRayEntersReachAndBackAsItLeaves) {
    engine::SceneObject& reticle = scene->Create("Reticle");
    engine::SceneObject& crosshair = scene->Create("Crosshair");
    engine::Text& prompt = scene->Create("Prompt").AddComponent<engine::Text>();
    hud->reticle = &reticle;
    hud->crosshair = &crosshair;
    hud->promptText = &prompt;
    auto& button = AddAhead<kit::ActivatableInteractable>("Button", 2.5f);  // beyond the default reach of 2
    button.interactionText = "Press";
    Frames(1);
    EXPECT_FALSE(hud->reticleOn());
    EXPECT_TRUE(crosshair.activeSelf());
    EXPECT_EQ(prompt.text, "");

    button.node().SetPosition(kEye + glm::vec3(0, 0, 1.9f));
    Frames(1);
    EXPECT_TRUE(hud->reticleOn());
    EXPECT_TRUE(reticle.activeSelf());
    EXPECT_FALSE(crosshair.activeSelf());
    EXPECT_EQ(prompt.text, "E  Press");

    button.interactionText = "Pressed";  // the game may change the prompt at any time
    Frames(1);
    EXPECT_EQ(prompt.text, "E  Pressed");
    button.interactionText = "";  // and a prompt cleared names no key either
    Frames(1);
    EXPECT_EQ(prompt.text, "");
    button.interactionText = "Press";

    button.node().SetPosition(kEye + glm::vec3(1.5f, 0, 1));  // the ray leaves it
    Frames(1);
    EXPECT_FALSE(hud->reticleOn());
    EXPECT_FALSE(reticle.activeSelf());
    EXPECT_TRUE(crosshair.activeSelf());
    EXPECT_EQ(prompt.text, "");
    EXPECT_EQ(reticleCalls, (std::vector<bool>{true, false}));
}

// The prompt names what the player presses on the device in their hand; on a touch screen the Interact
// button shows instead, and so does the rebound key.
TEST_F(HudTest, ThePromptNamesTheKeyOfTheDeviceInHand) {
    auto& button = AddAhead<kit::ActivatableInteractable>("Button", 1.5f);
    button.interactionText = "Take";
    const std::pair<touch::Device, const char*> cases[] = {{touch::Device::KeysAndMouse, "E  Take"},
                                                           {touch::Device::Controller, "X  Take"},
                                                           {touch::Device::TouchScreen, "Take"}};
    for (const auto& [device, shown] : cases) {
        touch::PlayerDevice::lastUsed = device;
        Frames(1);
        EXPECT_EQ(hud->prompt(), shown);
    }
    touch::PlayerDevice::lastUsed = touch::Device::KeysAndMouse;
    kit::Binding row = input->bindings()[static_cast<size_t>(kit::Action::Interact)];
    row.key = touch::keys::Letter('f');
    input->Bind(row);
    Frames(1);
    EXPECT_EQ(hud->prompt(), "F  Take");
}

// Each listed action whose on-screen button is shown is hinted at with its key and what it does, unless the
// player plays by touch and sees the buttons themselves.
TEST_F(HudTest, HintsNameTheKeysOfTheActionsWhoseButtonsAreShown) {
    engine::SceneObject& hide = AddButton("Hide");
    AddButton("Jump");
    input->Bind({kit::Action::MORV_HIDE, touch::keys::Letter('h'), "Hide",
                 kit::ControllerButton::LeftShoulder, "hide"});
    engine::Text& text = scene->Create("Hints").AddComponent<engine::Text>();
    hud->hintText = &text;
    hud->hints = {kit::Action::MORV_HIDE, kit::Action::Jump};
    Frames(1);
    EXPECT_EQ(text.text, "H  hide     Space  jump");
    hide.SetActive(false);
    Frames(1);
    EXPECT_EQ(text.text, "Space  jump");
    touch::PlayerDevice::lastUsed = touch::Device::Controller;
    hide.SetActive(true);
    Frames(1);
    EXPECT_EQ(text.text, "LB  hide     A  jump");
    touch::PlayerDevice::lastUsed = touch::Device::TouchScreen;
    Frames(1);
    EXPECT_EQ(text.text, "");
    touch::PlayerDevice::lastUsed = touch::Device::KeysAndMouse;
    canvas->SetActive(false);  // a cut-scene hides the buttons: nothing to press
    Frames(1);
    EXPECT_EQ(text.text, "");
}

// The fixture's HUD started without widgets of the scene's.
TEST_F(HudTest, WithoutWidgetsOfItsOwnItShowsAPlainReticleAndPromptAtTheCentre) {
    ASSERT_TRUE(hud->reticle);
    ASSERT_TRUE(hud->promptText);
    const engine::Rect screen{{0, 0}, {1920, 1080}};
    const engine::SceneObject& canvas = hud->reticle->node().parent()->object();
    const engine::Rect canvasRect = canvas.GetComponent<engine::RectTransform>()->RectIn(screen);
    const engine::Rect dot = hud->reticle->GetComponent<engine::RectTransform>()->RectIn(canvasRect);
    EXPECT_EQ(dot.position + dot.size * 0.5f, glm::vec2(960, 540)) << "the dot is at the screen's centre";
    EXPECT_NE(hud->reticle->GetComponent<engine::Image>(), nullptr);
    const engine::Rect prompt =
        hud->promptText->object().GetComponent<engine::RectTransform>()->RectIn(canvasRect);
    EXPECT_LT(prompt.position.y + prompt.size.y, 540) << "the prompt is below it";
    EXPECT_FALSE(hud->reticle->activeSelf());

    auto& button = AddAhead<kit::ActivatableInteractable>("Button", 1.5f);
    button.interactionText = "Press";
    Frames(1);
    EXPECT_TRUE(hud->reticle->activeSelf());
    EXPECT_FALSE(hud->crosshair->activeSelf());
    EXPECT_EQ(hud->promptText->text, "E  Press");
}

TEST_F(HudTest, ThingsThatAreNotInteractableOrHiddenShowNoReticle) {
    struct Case {
        const char* name;
        bool blockedByWall;
        bool disabled;
    };
    for (const Case& c : {Case{"behind a wall", true, false}, Case{"disabled", false, true}}) {
        SCOPED_TRACE(c.name);
        auto& button = AddAhead<kit::ActivatableInteractable>("Button", 1.5f);
        // Measured from the eye, the wall fills 0.95 to 1.05, in front of the button's near face
        // at 1.35.
        engine::SceneObject& wall = AddBox("Wall", kEye + glm::vec3(0, 0, 1), {2, 2, 0.1f});
        // The wall is active in the first case only, so the second tests the disabled button by
        // itself.
        wall.SetActive(c.blockedByWall);
        button.SetEnabled(!c.disabled);
        Frames(1);
        EXPECT_FALSE(hud->reticleOn());
        EXPECT_TRUE(reticleCalls.empty());
        scene->Destroy(button.object());
        scene->Destroy(wall);
        Frames(1);
    }
}

TEST_F(HudTest, UsingAnActivatableCallsWhatTheSceneBoundToIt) {
    auto& door = AddBox("Door", {5, 0, 5}).AddComponent<kit::Door>();
    auto& button = AddAhead<kit::ActivatableInteractable>("Button", 1.5f);
    button.onActivate.calls.push_back({&door.object(), "kit.Door", "Open", {}});
    Tap(Key('e'));
    EXPECT_TRUE(door.isOpen());
}

// A use that does not happen says why, and plays the refusal's sound; unlocked, the same use goes through.
TEST_F(HudTest, ALockedActivatableRefusesWithItsMessageUntilUnlocked) {
    auto& door = AddBox("Door", {5, 0, 5}).AddComponent<kit::Door>();
    auto& board = AddAhead<kit::ActivatableInteractable>("Board", 1.5f);
    board.onActivate.calls.push_back({&door.object(), "kit.Door", "Open", {}});
    board.locked = true;
    board.lockedMessage = "Needs the chalk";
    board.lockedSound = std::make_shared<engine::AudioClip>("rattle", 1, 8000, std::vector<float>(800));
    auto& speaker = board.object().AddComponent<engine::AudioSource>();
    Tap(Key('e'));
    EXPECT_FALSE(door.isOpen());
    EXPECT_EQ(hud->message(), "Needs the chalk");
    EXPECT_EQ(speaker.clip, board.lockedSound);
    EXPECT_TRUE(speaker.isPlaying());
    board.Unlock();
    Tap(Key('e'));
    EXPECT_TRUE(door.isOpen());
}

TEST_F(HudTest, MessageStaysForItsTimeThenClears) {
    engine::Text& text = scene->Create("Message").AddComponent<engine::Text>();
    hud->messageText = &text;
    hud->messageSeconds = 1;
    hud->ShowMessage("Locked");
    world.RunFor(0.5f, 1.0f / 60);
    EXPECT_EQ(text.text, "Locked");
    // 0.5 s is within messageSeconds of 1; 0.5 + 0.6 = 1.1 s is past it.
    world.RunFor(0.6f, 1.0f / 60);
    EXPECT_EQ(text.text, "");
    EXPECT_EQ(hud->message(), "");
}

}  // namespace
}  // namespace kit_testing
