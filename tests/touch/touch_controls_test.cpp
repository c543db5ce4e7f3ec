/*
 * Drives on-screen buttons, sticks, look input and keys through a test world and checks what game
 * code reads back, both from the touch controls and from the world's input. A typical test builds
 * a canvas, adds buttons under it, injects input with the touch functions and then runs frames,
 * since injected input is read after the next frame has run. The canvas has to exist before a
 * button is added without a parent or the controls are queried. Frame counting starts at 1, so the
 * expected frame numbers follow directly from the Frames calls before them.
 */
#include "touch/touch_controls.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "support/test_world.h"
#include "touch/button_sprite.h"
#include "touch/keys.h"
#include "touch/player_device.h"
#include "touch/touch_button.h"
#include "touch/touch_input.h"

namespace {

using testing_support::WorldTest;

// Records, frame by frame, what one button's queries answered when this component's Update ran.
class ButtonProbe : public engine::Component {
public:
    std::string name = "Jump";
    std::vector<int> downFrames, upFrames, heldFrames;

    // Looks the controls up afresh on each frame and uses them without a null check, so a canvas
    // must be in the scene before the first frame runs, though the probe itself may be created
    // earlier. One frame can land in several lists, because the three queries are independent.
    void Update() override {
        const touch::TouchControls* controls = touch::TouchControls::Instance();
        const int frame = static_cast<int>(time().frameCount);
        if (controls->GetButtonDown(name)) {
            downFrames.push_back(frame);
        }
        if (controls->GetButtonUp(name)) {
            upFrames.push_back(frame);
        }
        if (controls->GetButton(name)) {
            heldFrames.push_back(frame);
        }
    }
};

class TouchControlsTest : public WorldTest {
protected:
    engine::SceneObject& AddCanvas() {
        canvas = &scene->Create("Canvas");
        canvas->AddComponent<touch::TouchControls>();
        return *canvas;
    }
    // Without a parent the button goes directly under the canvas, so AddCanvas must have run
    // first. The name is written straight to the field, before any query or frame can see the
    // button without it.
    touch::TouchButton& AddButton(const std::string& name, engine::SceneObject* parent = nullptr) {
        engine::SceneObject& object = scene->Create(name + "Button", &(parent ? parent : canvas)->node());
        auto& button = object.AddComponent<touch::TouchButton>();
        button.buttonName = name;
        return button;
    }
    size_t Count(engine::LogLevel level) { return world.log().Count(level); }
    const touch::TouchControls& controls() const { return *touch::TouchControls::Instance(); }

    // Set by AddCanvas and null until then. A test that calls AddCanvas again for a new scene
    // makes this point to the new canvas.
    engine::SceneObject* canvas = nullptr;
};

// Whichever side of the canvas a reader's Update runs on, it sees the press in one frame and the release in
// one frame, and the button held in between.
class PressOrderTest : public TouchControlsTest, public testing::WithParamInterface<bool> {};

TEST_P(PressOrderTest, DownAndUpAreSeenInExactlyOneFrame) {
    const bool probeFirst = GetParam();
    // The probe's place in creation order is what the parameter varies: before the canvas here, or
    // after the button below. Creating it before the canvas is fine because no frame has run yet.
    ButtonProbe* probe = probeFirst ? &scene->Create("Probe").AddComponent<ButtonProbe>() : nullptr;
    AddCanvas();
    AddButton("Jump");
    if (!probeFirst) {
        probe = &scene->Create("Probe").AddComponent<ButtonProbe>();
    }
    Frames(2);  // frames 1, 2
    touch::Press(world, "Jump");
    Frames(3);  // 3, 4, 5
    touch::Release(world, "Jump");
    Frames(3);  // 6, 7, 8
    // The press comes after frame 2, so frame 3 is the only down frame. The release comes after
    // frame 5, so frame 6 reports the release and no longer counts as held.
    EXPECT_EQ(probe->downFrames, std::vector<int>({3}));
    EXPECT_EQ(probe->heldFrames, std::vector<int>({3, 4, 5}));
    EXPECT_EQ(probe->upFrames, std::vector<int>({6}));
}

INSTANTIATE_TEST_SUITE_P(ReaderBeforeAndAfterCanvas, PressOrderTest, testing::Bool());

TEST_F(TouchControlsTest, ATapBetweenTwoFramesGoesDownAndUpInTheNextFrame) {
    AddCanvas();
    AddButton("Jump");
    auto& probe = scene->Create("Probe").AddComponent<ButtonProbe>();
    Frames(1);
    touch::Press(world, "Jump");
    touch::Release(world, "Jump");
    touch::Press(world, "Jump");  // a second press before the frame only holds it again
    touch::Release(world, "Jump");
    // Two frames run so that a down or up repeated in frame 3 would show as an extra entry in the
    // lists.
    Frames(2);
    EXPECT_EQ(probe.downFrames, std::vector<int>({2}));
    EXPECT_EQ(probe.upFrames, std::vector<int>({2}));
}

TEST_F(TouchControlsTest, PressesWhileTheCanvasOrTheButtonIsHiddenAreIgnored) {
    AddCanvas();
    AddButton("Jump");
    engine::SceneObject& group = scene->Create("Group", &canvas->node());
    AddButton("Hide", &group);
    Frames(1);
    canvas->SetActive(false);
    touch::Press(world, "Jump");
    Frames(1);
    EXPECT_FALSE(controls().GetButton("Jump"));
    // The canvas is shown again before the group is hidden, so the second half tests only a hidden
    // parent between the canvas and the button.
    canvas->SetActive(true);
    group.SetActive(false);
    touch::Press(world, "Hide");
    Frames(1);
    EXPECT_FALSE(controls().GetButton("Hide"));
    EXPECT_FALSE(world.input().GetButtonDown("Hide"));
    // A hidden button is still a known one, so ignoring its press logs nothing, unlike a press on
    // a name that no button has.
    EXPECT_EQ(Count(engine::LogLevel::Warning), 0u);
}

TEST_F(TouchControlsTest, AButtonHeldWhenTheCanvasHidesStaysHeldAndIsReleased) {
    AddCanvas();
    AddButton("Mirror");
    touch::Press(world, "Mirror");
    Frames(1);
    canvas->SetActive(false);
    Frames(1);
    EXPECT_TRUE(controls().GetButton("Mirror"));
    // The canvas is still hidden here. Hiding blocks new presses but must let this release
    // through, or the button would stay held.
    touch::Release(world, "Mirror");
    Frames(1);
    EXPECT_TRUE(controls().GetButtonUp("Mirror"));
    EXPECT_FALSE(controls().GetButton("Mirror"));
}

// The controls are drawn for a player on a touch screen, or as the setting forces; drawn or not, a press on
// a shown button counts, so that the way the controls look never changes what they do.
TEST_F(TouchControlsTest, TheyAreDrawnForTheDeviceInHandOrAsTheSettingForces) {
    using touch::Device;
    using touch::OnScreenControls;
    struct Case {
        OnScreenControls setting;
        Device device;
        bool drawn;
    };
    const Case cases[] = {
        {OnScreenControls::Auto, Device::TouchScreen, true},
        {OnScreenControls::Auto, Device::KeysAndMouse, false},
        {OnScreenControls::Auto, Device::Controller, false},
        {OnScreenControls::Shown, Device::KeysAndMouse, true},
        {OnScreenControls::Hidden, Device::TouchScreen, false},
    };
    AddCanvas();
    AddButton("Jump");
    for (const Case& c : cases) {
        // Both values are static, so each row sets both instead of inheriting one from the row
        // before. drawn() is read with no frame in between and must reflect them at once.
        touch::PlayerDevice::onScreenControls = c.setting;
        touch::PlayerDevice::lastUsed = c.device;
        // Packs the row into one number for failure messages: a setting of value 1 with a device
        // of value 2 reads as 12.
        SCOPED_TRACE(static_cast<int>(c.setting) * 10 + static_cast<int>(c.device));
        EXPECT_EQ(controls().drawn(), c.drawn);
        touch::Press(world, "Jump");
        Frames(1);
        EXPECT_TRUE(controls().GetButtonDown("Jump")) << "a press counts, drawn or not";
        // Releasing and running a frame leaves the button up, so the next row's press is a new one
        // and GetButtonDown can be true again.
        touch::Release(world, "Jump");
        Frames(1);
    }
}

TEST_F(TouchControlsTest, AnUnknownButtonIsIgnoredWithOneWarningTheFirstTime) {
    AddCanvas();
    AddButton("Jump");
    touch::Press(world, "Jupm");
    touch::Release(world, "Jupm");
    touch::Press(world, "Jupm");
    Frames(1);
    EXPECT_EQ(Count(engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(
        world.log().Contains(engine::LogLevel::Warning,
                             "TouchControls on 'Canvas': no button is named \"Jupm\"; its input is ignored"));
    EXPECT_FALSE(touch::TouchControls::Instance()->GetButton("Jupm"));
}

TEST_F(TouchControlsTest, TwoButtonsWithOneNameAreReportedOnceAndTheFirstIsFound) {
    AddCanvas();
    touch::TouchButton& first = AddButton("Drop");
    AddButton("Drop");
    Frames(1);
    EXPECT_EQ(Count(engine::LogLevel::Error), 1u);
    EXPECT_EQ(touch::TouchControls::Instance()->FindButton("Drop"), &first);
}

// The canvas answers button queries from an index of its buttons: each change of the roster between two
// queries must show in the second.
TEST_F(TouchControlsTest, ButtonsFoundFollowAddsRenamesAndDestroys) {
    AddCanvas();
    touch::TouchButton& first = AddButton("Drop");
    Frames(1);
    const touch::TouchControls& controls = *touch::TouchControls::Instance();
    // This miss makes the controls answer once before the roster changes, so the next lookup fails
    // if it relies on an outdated index.
    EXPECT_EQ(controls.FindButton("Jump"), nullptr);

    engine::SceneObject& row = scene->Create("Row", &canvas->node());
    touch::TouchButton& added = AddButton("Jump", &row);
    EXPECT_EQ(controls.FindButton("Jump"), &added);  // added below a child of the canvas

    first.SetButtonName("Mirror");
    EXPECT_EQ(controls.FindButton("Drop"), nullptr);
    EXPECT_EQ(controls.FindButton("Mirror"), &first);

    touch::TouchButton& second = AddButton("Mirror");
    EXPECT_EQ(controls.FindButton("Mirror"), &first);  // still the first in canvas order
    // This destroys the button's whole scene object, while the later call passes only the button
    // component. Both ways of losing a button must remove it from lookups, which is checked after
    // a frame has run.
    scene->Destroy(first.object());
    Frames(1);
    EXPECT_EQ(controls.FindButton("Mirror"), &second);
    scene->Destroy(second);
    Frames(1);
    EXPECT_EQ(controls.FindButton("Mirror"), nullptr);
}

constexpr int kMove = static_cast<int>(touch::Stick::Move);
constexpr int kLook = static_cast<int>(touch::Stick::Look);

TEST_F(TouchControlsTest, SticksAreClampedAndHeld) {
    AddCanvas();
    // Each axis is clamped on its own: 2.0 becomes 1.0 while -0.5 is kept, so the result is not
    // scaled to unit length.
    touch::SetStick(world, touch::Stick::Move, {2.0f, -0.5f});
    // A NaN axis reads as 0 without spoiling the other axis. Were NaN to get through, the
    // comparison below would fail, since NaN equals nothing.
    touch::SetStick(world, touch::Stick::Look, {NAN, 0.25f});
    // The sticks are set once and read after three frames, which shows that they keep their
    // position without being sent again.
    Frames(3);
    EXPECT_EQ(world.input().stick(kMove), glm::vec2(1.0f, -0.5f));
    EXPECT_EQ(world.input().stick(kLook), glm::vec2(0, 0.25f));
}

TEST_F(TouchControlsTest, LookDeltasSumUpForTheNextFrameOnly) {
    AddCanvas();
    Frames(1);
    touch::AddLook(world, {3, 1});
    touch::AddLook(world, {2, 1});
    Frames(1);
    // Both calls fall before the same frame, so they add up: 3 + 2 = 5 and 1 + 1 = 2. The
    // following frame gets no call and reads zero.
    EXPECT_EQ(world.input().lookDelta(), glm::vec2(5, 2));
    Frames(1);
    EXPECT_EQ(world.input().lookDelta(), glm::vec2(0));
    canvas->SetActive(false);
    // The canvas is visible again by the time the frame runs, yet the delta is lost: what counts
    // is whether the canvas was shown when AddLook was called.
    touch::AddLook(world, {3, 1});
    canvas->SetActive(true);
    Frames(1);
    EXPECT_EQ(world.input().lookDelta(), glm::vec2(0));
}

// Keys are the world's, with touch controls in the scene or without.
class KeyTest : public TouchControlsTest, public testing::WithParamInterface<bool> {};

TEST_P(KeyTest, KeysGoDownAndUpInOneFrame) {
    if (GetParam()) {
        AddCanvas();
    }
    const int e = touch::keys::Letter('E');
    touch::SetKey(world, e, true);
    Frames(1);
    // The literal checks the mapping too: Letter('E') has to give 101, the ASCII code of lowercase
    // 'e'.
    EXPECT_TRUE(world.input().GetKeyDown(101));
    EXPECT_TRUE(world.input().GetKey(e));
    Frames(1);
    EXPECT_FALSE(world.input().GetKeyDown(e));
    touch::SetKey(world, e, false);
    Frames(1);
    EXPECT_TRUE(world.input().GetKeyUp(e));
    EXPECT_FALSE(world.input().GetKey(e));
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutCanvas, KeyTest, testing::Bool());

TEST_F(TouchControlsTest, ButtonSpriteSetsTheImageSprite) {
    AddCanvas();
    engine::SceneObject& button = scene->Create("CrouchBtn", &canvas->node());
    auto& image = button.AddComponent<engine::Image>();
    image.sprite = {"sprites/stand.png"};
    auto& sprite = button.AddComponent<touch::ButtonSprite>();
    // The sprite was set on the image before this component was added, so reading it here shows
    // that the value comes from the image.
    EXPECT_EQ(sprite.sprite().name, "sprites/stand.png");
    sprite.SetSprite({"sprites/crouch.png"});
    EXPECT_EQ(image.sprite.name, "sprites/crouch.png");
    EXPECT_EQ(sprite.sprite().name, "sprites/crouch.png");
}

TEST_F(TouchControlsTest, NoControlsInTheSceneMeansNoTouchInputAndNoCrash) {
    // A copy of the whole input state, so the comparison after the frame catches a change in any
    // part that equality covers.
    const engine::Input before = world.input();
    touch::Press(world, "Jump");
    touch::SetStick(world, touch::Stick::Move, {1, 0});
    touch::AddLook(world, {1, 1});
    Frames(1);
    EXPECT_EQ(world.input(), before);
    EXPECT_EQ(touch::TouchControls::Instance(), nullptr);
}

// The buttons held and the sticks belong to the scene's canvas: a scene that replaces it starts with
// nothing held (no release reported), while a key held stays held.
TEST_F(TouchControlsTest, ANewSceneStartsWithNoButtonHeldAndTheSticksCentred) {
    AddCanvas();
    AddButton("Run");
    touch::Press(world, "Run");
    touch::SetStick(world, touch::Stick::Move, {0, 1});
    touch::SetKey(world, touch::keys::Shift, true);
    Frames(1);
    // An assertion that stops the test, because the checks for nothing held below would prove
    // nothing if the button had never been held.
    ASSERT_TRUE(world.input().GetButton("Run"));
    // The fixture's scene pointer must move to the new scene, since AddCanvas and AddButton create
    // their objects through it. The new button reuses the name \"Run\" so that state carried over
    // by name would show.
    scene = &world.NewScene("Next");
    AddCanvas();
    AddButton("Run");
    Frames(1);
    EXPECT_FALSE(controls().GetButton("Run"));
    EXPECT_FALSE(controls().GetButtonUp("Run"));
    EXPECT_EQ(world.input().stick(kMove), glm::vec2(0));
    EXPECT_TRUE(world.input().GetKey(touch::keys::Shift));
    touch::Press(world, "Run");
    Frames(1);
    EXPECT_TRUE(controls().GetButtonDown("Run")) << "a new press of the new scene's button";
}

}  // namespace
