/*
 * Checks how cut scenes freeze the player's movement and look, show or hide the cursor, and call
 * one hook before the freeze and one before the release. The hooks are static on the interaction
 * manager, so the fixture adds its recorders when it is built and clears them when it goes. Cut
 * scenes can overlap: the freeze starts with the first begin and ends with the last end, and the
 * hooks run once for the whole span. Two further tests cover setting the look sensitivity from the
 * menu, with and without an input manager.
 */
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
        // The handlers capture `this`, while the hook lists outlive the fixture; the destructor
        // has to take them out again.
        kit::InteractionManager::beforeCutSceneBegin.Add([this] { Record("begin hook"); });
        kit::InteractionManager::beforeCutSceneEnd.Add([this] { Record("end hook"); });
    }
    // Runs before `events` and the base fixture are destroyed, so a cut scene ending during their
    // teardown cannot write into a dead vector.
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
        // Set against what a begin with true should produce, so the change is visible. With false
        // the cursor must stay as it was.
        engine::Cursor::visible = false;
        interaction->BeginCutScene(c.cursorArgument);
        EXPECT_TRUE(interaction->inCutScene());
        EXPECT_TRUE(controller->frozen());
        EXPECT_TRUE(look->frozen());
        EXPECT_EQ(engine::Cursor::visible, c.cursorArgument);

        // Shown by hand for both cases, so the end has something to hide: with true it does, with
        // false the cursor stays. The hook still records "cursor" both times because it runs
        // before the hiding.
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

// Several holders freeze the player at once (a door swinging while the pause menu is open, a pause over
// the question board): the freeze lasts until the last of them lets go.
TEST_F(CutSceneTest, OverlappingCutScenesEndWithTheirLastHolder) {
    // One call and the state expected right after it. `begin` chooses between BeginCutScene and
    // EndCutScene, and `cursorArgument` is passed to whichever is called.
    struct Step {
        bool begin;
        bool cursorArgument;
        bool frozenAfter;
        bool cursorAfter;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // In the first three cases an end that is not the last changes neither freeze nor cursor. In
    // the third, the cursor the pause showed stays until the door lets go and then disappears,
    // although that last end passes false. In the fourth, the stray end must not be counted: at
    // minus one, the begin after it would only return to zero and freeze nothing.
    const Case cases[] = {
        {"a door's swing ends during a pause",
         {{true, true, true, true},
          {true, false, true, true},
          {false, false, true, true},
          {false, true, false, false}}},
        {"a pause taken and left over the board",
         {{true, true, true, true},
          {true, true, true, true},
          {false, true, true, true},
          {false, true, false, false}}},
        {"the pause ends before the door's swing",
         {{true, false, true, false},
          {true, true, true, true},
          {false, true, true, true},
          {false, false, false, false}}},
        {"an end that nobody began",
         {{false, true, false, false}, {true, false, true, false}, {false, false, false, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        engine::Cursor::visible = false;
        for (const Step& step : c.steps) {
            if (step.begin) {
                interaction->BeginCutScene(step.cursorArgument);
            } else {
                interaction->EndCutScene(step.cursorArgument);
            }
            EXPECT_EQ(interaction->inCutScene(), step.frozenAfter);
            EXPECT_EQ(controller->frozen(), step.frozenAfter);
            EXPECT_EQ(look->frozen(), step.frozenAfter);
            EXPECT_EQ(engine::Cursor::visible, step.cursorAfter);
        }
        // Two events however many holders there were, and none for the stray end. Later
        // expectations index the vector, hence the assertion that stops on a wrong size.
        ASSERT_EQ(events.size(), 2u) << "the hooks run once per freeze";
        // Compares just the beginning, because whether the cursor is visible at that point differs
        // between the cases.
        EXPECT_TRUE(events[0].starts_with("begin hook free"));
        EXPECT_TRUE(events[1].starts_with("end hook frozen"));
    }
}

TEST_F(CutSceneTest, AFrozenPlayerTakesNoInteraction) {
    auto& cup = AddAhead<kit::Pickable>("Cup", 1.5f);
    interaction->BeginCutScene(true);
    Tap(Key('e'));
    EXPECT_EQ(interaction->heldObject(), nullptr);
    interaction->EndCutScene(true);
    // The same key now picks up the cup. This proves that it was in reach all along and that the
    // freeze was what refused the first tap.
    Tap(Key('e'));
    EXPECT_EQ(interaction->heldObject(), &cup.object());
}

TEST_F(CutSceneTest, MenuSensitivitySetsBothComponents) {
    interaction->ChangeLookSensitivityFromMenu(3.5f);
    // One slider value is written to both the x and the y sensitivity.
    EXPECT_EQ(input->lookSensitivity, glm::vec2(3.5f, 3.5f));
}

TEST_F(CutSceneTest, WithoutAnInputManagerTheSensitivityChangeIsOneErrorLine) {
    scene->Destroy(*input);
    Frames(1);
    // Counted after the frame without an input manager, so errors that frame may have logged are
    // left out and just the one from the call is measured.
    const size_t errorsBefore = world.log().Count(engine::LogLevel::Error);
    interaction->ChangeLookSensitivityFromMenu(3.5f);
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error), errorsBefore + 1);
}

}  // namespace
}  // namespace kit_testing
