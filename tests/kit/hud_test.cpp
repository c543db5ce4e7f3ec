#include <vector>

#include "engine/media/widgets.h"
#include "interaction_fixture.h"
#include "kit/activatable.h"
#include "kit/door.h"

namespace kit_testing {
namespace {

class HudTest : public InteractionTest {
protected:
    HudTest() {
        kit::Hud::onReticleChanged.Add([this](bool on) { reticleCalls.push_back(on); });
    }
    ~HudTest() override { kit::Hud::onReticleChanged.Clear(); }

    std::vector<bool> reticleCalls;
};

TEST_F(HudTest, ReticleAndPromptFollowWhatIsWithinReach) {
    engine::SceneObject& reticle = scene->Create("Reticle");
    engine::Text& prompt = scene->Create("Prompt").AddComponent<engine::Text>();
    hud->reticle = &reticle;
    hud->promptText = &prompt;
    auto& button = AddAhead<kit::ActivatableInteractable>("Button", 1.5f);
    button.interactionText = "Press";
    Frames(1);
    EXPECT_TRUE(hud->reticleOn());
    EXPECT_TRUE(reticle.activeSelf());
    EXPECT_EQ(prompt.text, "Press");

    button.interactionText = "Pressed";  // the game may change the prompt at any time
    Frames(1);
    EXPECT_EQ(prompt.text, "Pressed");

    button.node().SetPosition(kEye + glm::vec3(0, 0, 2.5f));  // beyond the default reach of 2
    Frames(1);
    EXPECT_FALSE(hud->reticleOn());
    EXPECT_FALSE(reticle.activeSelf());
    EXPECT_EQ(prompt.text, "");
    EXPECT_EQ(reticleCalls, (std::vector<bool>{true, false}));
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
    EXPECT_EQ(hud->promptText->text, "Press");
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
        engine::SceneObject& wall = AddBox("Wall", kEye + glm::vec3(0, 0, 1), {2, 2, 0.1f});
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

TEST_F(HudTest, MessageStaysForItsTimeThenClears) {
    engine::Text& text = scene->Create("Message").AddComponent<engine::Text>();
    hud->messageText = &text;
    hud->messageSeconds = 1;
    hud->ShowMessage("Locked");
    world.RunFor(0.5f, 1.0f / 60);
    EXPECT_EQ(text.text, "Locked");
    world.RunFor(0.6f, 1.0f / 60);
    EXPECT_EQ(text.text, "");
    EXPECT_EQ(hud->message(), "");
}

}  // namespace
}  // namespace kit_testing
