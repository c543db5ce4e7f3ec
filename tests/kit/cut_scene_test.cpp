#include <string>
#include <vector>

#include "engine/media/screen.h"
#include "interaction_fixture.h"
#include "kit/pickable.h"

namespace kit_testing {
namespace {

class CutSceneTest : public InteractionTest {
protected:
    CutSceneTest() {
        kit::InteractionManager::beforeCutSceneBegin.Add([this] { Record("begin hook"); });
        kit::InteractionManager::beforeCutSceneEnd.Add([this] { Record("end hook"); });
    }
    ~CutSceneTest() override {
        kit::InteractionManager::beforeCutSceneBegin.Clear();
        kit::InteractionManager::beforeCutSceneEnd.Clear();
    }
    // What a hook saw: whether the player was frozen then, and the cursor.
    void Record(const std::string& hook) {
        events.push_back(hook + (controller->frozen() ? " frozen" : " free") +
                         (look->frozen() ? " still" : " looking") +
                         (engine::Cursor::visible ? " cursor" : ""));
    }

    std::vector<std::string> events;
};

TEST_F(CutSceneTest, HooksRunBeforeTheFreezeAndBeforeTheUnfreeze) {
    struct Case {
        bool cursorArgument;
    };
    for (const Case& c : {Case{true}, Case{false}}) {
        SCOPED_TRACE(c.cursorArgument);
        events.clear();
        engine::Cursor::visible = false;
        interaction->BeginCutScene(c.cursorArgument);
        EXPECT_TRUE(interaction->inCutScene());
        EXPECT_TRUE(controller->frozen());
        EXPECT_TRUE(look->frozen());
        EXPECT_EQ(engine::Cursor::visible, c.cursorArgument);

        engine::Cursor::visible = true;
        interaction->EndCutScene(c.cursorArgument);
        EXPECT_FALSE(interaction->inCutScene());
        EXPECT_FALSE(controller->frozen());
        EXPECT_FALSE(look->frozen());
        EXPECT_EQ(engine::Cursor::visible, !c.cursorArgument);
        EXPECT_EQ(events,
                  (std::vector<std::string>{"begin hook free looking", "end hook frozen still cursor"}));
    }
}

TEST_F(CutSceneTest, AFrozenPlayerTakesNoInteraction) {
    auto& cup = AddAhead<kit::Pickable>("Cup", 1.5f);
    interaction->BeginCutScene(true);
    Tap(Key('e'));
    EXPECT_EQ(interaction->heldObject(), nullptr);
    interaction->EndCutScene(true);
    Tap(Key('e'));
    EXPECT_EQ(interaction->heldObject(), &cup.object());
}

TEST_F(CutSceneTest, MenuSensitivitySetsBothComponents) {
    interaction->ChangeLookSensitivityFromMenu(3.5f);
    EXPECT_EQ(input->lookSensitivity, glm::vec2(3.5f, 3.5f));
}

TEST_F(CutSceneTest, WithoutAnInputManagerTheSensitivityChangeIsOneErrorLine) {
    scene->Destroy(*input);
    Frames(1);
    const size_t errorsBefore = world.log().Count(engine::LogLevel::Error);
    interaction->ChangeLookSensitivityFromMenu(3.5f);
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error), errorsBefore + 1);
}

}  // namespace
}  // namespace kit_testing
