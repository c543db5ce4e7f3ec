// Recordings and the window: a session played in the window (the bot at the controls) replays headless with
// every hash matching, the window's size among what it recorded; a recording replays in the window as it
// does headless. Skipped, saying why, where no window can open.
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/headless.h"
#include "app/options.h"
#include "app/recording/reading.h"
#include "app/window_launch.h"
#include "register_all_types.h"
#include "support/test_world.h"

namespace {

// Plays a session on one side and replays it on the other. The window side runs the game as a
// child process through RunInWindow, the headless side calls RunHeadless inside the test process,
// and the recording file in the temporary folder is what passes between them.
class WindowRecordingTest : public testing::Test {
protected:
    // Resets the statics first, because a headless run shares this process with whatever ran
    // before it. Both streams end up in `out`, so a caller can search the replay's report and its
    // errors together.
    int Replay(const std::filesystem::path& recording, std::string& out) {
        hideout::ResetAllStatics();
        app::Options options;
        options.replay = recording.string();
        options.dataFolder = "data";
        std::ostringstream told, errors;
        const int code = app::RunHeadless(options, told, errors);
        out = told.str() + errors.str();
        return code;
    }

    testing_support::TempFolder folder;
    // Must stay declared below `folder`: members are initialised in declaration order and this one
    // calls folder.path().
    const std::filesystem::path file = folder.path() / "session.jsonl";
    std::string skipped;
};

TEST_F(WindowRecordingTest, ASessionInTheWindowReplaysHeadless) {
    const window_testing::Ran played = window_testing::RunInWindow(
        "--scene data/scenes/level.json --data data --bot win --seconds 2 --record '" + file.string() + "'",
        folder.path() / "run.log", skipped);
    // Has to come before the exit code is looked at: with no display and no xvfb-run, RunInWindow
    // returns a default Ran, whose code 0 would pass for a good run.
    if (!skipped.empty()) {
        GTEST_SKIP() << skipped;
    }
    ASSERT_EQ(played.code, 0) << played.output;
    app::Recording recording;
    ASSERT_TRUE(app::ReadRecording(file, recording).ok());
    EXPECT_TRUE(recording.ended);
    // Two seconds at 60 frames a second make 120 frames.
    EXPECT_GE(recording.lastFrame, 120u);
    const auto resized =
        std::find_if(recording.frames.begin(), recording.frames.end(),
                     [](const app::RecordedFrame& frame) { return frame.screen.has_value(); });
    // Stops the test here when no frame carries a screen size, since the next check dereferences
    // the iterator.
    ASSERT_NE(resized, recording.frames.end()) << "the window's size is the screen the game saw";
    EXPECT_EQ(*resized->screen, glm::ivec2(window_testing::kWidth, window_testing::kHeight));
    std::string out;
    EXPECT_EQ(Replay(file, out), 0) << out;
    EXPECT_NE(out.find("replay: " + std::to_string(recording.lastFrame) + " frames, "), std::string::npos)
        << out;
    EXPECT_EQ(out.find("went apart"), std::string::npos) << out;
}

TEST_F(WindowRecordingTest, ARecordingReplaysInTheWindow) {
    hideout::ResetAllStatics();
    app::Options options;
    options.headless = true;
    options.scene = "data/scenes/level.json";
    options.dataFolder = "data";
    // At 60 frames a second this gives 1.5 × 60 = 90 frames, the count the window's replay must
    // report below.
    options.seconds = 1.5f;
    options.record = file.string();
    std::ostringstream out, errors;
    ASSERT_EQ(app::RunHeadless(options, out, errors), 0) << errors.str();
    const window_testing::Ran replayed = window_testing::RunInWindow(
        "--replay '" + file.string() + "' --window --data data", folder.path() / "run.log", skipped);
    if (!skipped.empty()) {
        GTEST_SKIP() << skipped;
    }
    EXPECT_EQ(replayed.code, 0) << replayed.output;
    EXPECT_NE(replayed.output.find("replay: 90 frames, "), std::string::npos) << replayed.output;
    EXPECT_EQ(replayed.output.find("went apart"), std::string::npos) << replayed.output;
}

}  // namespace
