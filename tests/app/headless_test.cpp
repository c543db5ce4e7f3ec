// The headless runner: its command line, reproducible runs of the sandbox and the timeline they print.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/headless.h"
#include "app/options.h"
#include "app/sandbox.h"
#include "support/test_world.h"
#include "touch/keys.h"

namespace {

// Checks the command line first, by parsing bad and good argument lists, and then whole headless
// runs, by searching the text they write to string streams. `RunSandbox` turns a seed and a length
// into the output of one run, and `Timeline` cuts that output down to the part two runs can share.
// The sandbox tests go through a fixture that registers the scene's types before any run loads it.
// The last test calls the runner directly, since it expects a failing exit code.
struct BadArguments {
    std::vector<std::string> arguments;
    const char* error;
};

TEST(OptionsTest, BadArgumentsAreRefusedWithAClearMessage) {
    // The seed's limits are those of 32 unsigned bits: 4294967296 is one past the largest, and
    // must be refused rather than wrap round to 0. "inf" is refused although it compares above 0.
    const BadArguments cases[] = {
        {{"--bogus"}, "unknown argument \"--bogus\""},
        {{"--scene"}, "--scene needs a value"},
        {{"--seconds", "ten"}, "--seconds needs a number above 0, not \"ten\""},
        {{"--seconds", "-1"}, "--seconds needs a number above 0, not \"-1\""},
        {{"--dt", "0"}, "--dt needs a number above 0, not \"0\""},
        {{"--seconds", "inf"}, "--seconds needs a number above 0, not \"inf\""},
        {{"--seed", "-3"}, "--seed needs a whole number from 0 to 4294967295, not \"-3\""},
        {{"--seed", "4294967296"}, "--seed needs a whole number from 0 to 4294967295, not \"4294967296\""},
        {{"--screenshot", "shot.png", "--headless"},
         "--screenshot takes the window's picture; it cannot be given with --headless"},
        {{"--press", "Down,Jump"}, "--press needs key names separated by commas, not \"Down,Jump\""},
        {{"--press", "Down,,Return"}, "--press needs key names separated by commas, not \"Down,,Return\""},
        {{"--replay", "r.jsonl", "--seed", "2"},
         "--seed cannot be given with --replay: a replay takes its scene, seed, frame time, difficulty and "
         "preferences from the recording and runs to its end"},
        {{"--window", "--replay", "r.jsonl", "--headless"},
         "--headless cannot be given with --window: a replay is headless unless --window is given"},
        {{"--window"},
         "--window is for --replay: without it the game opens its window wherever there is a display"},
        {{"--record", "r.jsonl", "--playtest"},
         "--playtest cannot be given with --record: a recording is of one session"},
    };
    for (const BadArguments& bad : cases) {
        std::string error;
        EXPECT_FALSE(app::ParseOptions(bad.arguments, error)) << bad.error;
        EXPECT_EQ(error, bad.error);
    }
    std::string error;
    const auto options = app::ParseOptions(
        {"--headless", "--scene", "s.json", "--seconds", "2.5", "--seed", "9", "--preferences", "p.json",
         "--settings", "settings.json", "--press", "Down,e,Return,Esc,1"},
        error);
    ASSERT_TRUE(options);
    EXPECT_TRUE(options->headless);
    EXPECT_EQ(options->scene, "s.json");
    EXPECT_EQ(options->seconds, 2.5f);
    EXPECT_EQ(options->seed, 9u);
    EXPECT_EQ(options->preferences, "p.json");
    EXPECT_EQ(options->settings, "settings.json");
    // The presses keep the order they were typed in; a digit stands for its own character code,
    // while a letter goes through `Letter`.
    EXPECT_EQ(options->presses, (std::vector<int>{touch::keys::DownArrow, touch::keys::Letter('e'),
                                                  touch::keys::Return, touch::keys::Escape, '1'}));
}

// The run's text without the summary's wall-clock figures, which differ from run to run.
std::string Timeline(const std::string& output) {
    // The search runs from the end, so the last line starting with "frames " counts as the
    // summary, and only a ", wall" after it cuts the text. If either is missing, the whole output
    // is kept.
    const size_t summary = output.rfind("\nframes ");
    const size_t wall = output.find(", wall", summary);
    return output.substr(0, wall);
}

// Each run gets its own temporary folder for preferences, so nothing one run saves can reach the
// next and upset a comparison. A failed run is reported here, but its text is still returned. The
// scene's path is relative, so the tests must start in the folder that holds `data`.
std::string RunSandbox(uint32_t seed, float seconds, bool agentHistory = false) {
    const testing_support::TempFolder folder;
    app::Options options;
    options.agentHistory = agentHistory;
    options.preferences = (folder.path() / "preferences.json").string();
    options.headless = true;
    options.scene = "data/scenes/sandbox.json";
    options.seconds = seconds;
    options.seed = seed;
    std::ostringstream out, errors;
    EXPECT_EQ(app::RunHeadless(options, out, errors), 0) << errors.str();
    return out.str();
}

class SandboxRunTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so this registration is repeated within one
    // process and has to bear that.
    SandboxRunTest() { app::RegisterSandboxTypes(); }
};

TEST_F(SandboxRunTest, SameSeedGivesTheSameTimeline) {
    const std::string first = RunSandbox(3, 40);
    EXPECT_EQ(Timeline(first), Timeline(RunSandbox(3, 40)));
    // Also keeps the comparison above from passing on two empty outputs. 2400 frames in 40 s makes
    // 60 frames to the game second.
    EXPECT_NE(first.find("frames 2400, game 40.000 s"), std::string::npos) << first;
}

TEST_F(SandboxRunTest, EnemiesPatrolChaseAttackLoseThePlayerAndJumpTheGap) {
    const std::string run = RunSandbox(1, 90);
    // Each text is looked for from the start of the run, so this proves that every switch happens,
    // not the order they come in.
    for (const char* expected :
         {"switch: Guard: none -> Patrol\n", "switch: Guard: Patrol -> Seek (Line Of Sight)\n",
          "switch: Guard: Seek -> Attack (Within Distance)\n",
          "switch: Guard: Attack -> Seek (Beyond Distance)\n",
          "switch: Guard: Seek -> Search (No Player In Sight)\n", "switch: Guard: Search -> Patrol\n",
          "info: Player took 10.0 damage from Guard", "switch: Guard: Attack -> Got Hit",
          "switch: Guard: Got Hit -> Dead", "switch: Wanderer: Wander -> Jump",
          "switch: Wanderer: Jump -> Wander"}) {
        EXPECT_NE(run.find(expected), std::string::npos) << expected << "\n" << run;
    }
}

TEST_F(SandboxRunTest, TheAgentHistoryAtTheEndHasEachAgentsSwitchesByFrameWithTheirTriggers) {
    const std::string run = RunSandbox(1, 20, true);
    // The first frame ends at 1/60 s, printed as 0.017. The position found is where the later
    // searches begin, so that the same switch printed in the timeline before it cannot satisfy
    // them.
    const size_t history = run.find(
        "outcome: time is up\nagent history:\nGuard\n  frame 1 at 0.017 s: none -> "
        "Patrol\n");
    ASSERT_NE(history, std::string::npos) << run;
    EXPECT_NE(run.find("Patrol -> Seek (Line Of Sight)\n", history), std::string::npos) << run;
    EXPECT_NE(run.find("\nWanderer\n  frame 1 at 0.017 s: none -> Wander\n", history), std::string::npos)
        << run;
    EXPECT_EQ(RunSandbox(1, 20).find("agent history:"), std::string::npos) << "only when asked for";
}

TEST(HeadlessTest, SceneOrPreferencesThatDoNotOpenEndWithOneMessageAndExitCodeOne) {
    const testing_support::TempFolder folder;
    app::Options options;
    options.preferences = (folder.path() / "preferences.json").string();
    options.scene = "data/scenes/missing.json";
    std::ostringstream out, errors;
    EXPECT_EQ(app::RunHeadless(options, out, errors), 1);
    EXPECT_EQ(errors.str(), "hideout: data/scenes/missing.json: cannot open the file\n");
    EXPECT_EQ(out.str(), "");

    // The scene is now one that opens, which leaves the preferences path, a folder instead of a
    // file, as the cause of the failure.
    options.scene = "data/scenes/sandbox.json";
    options.preferences = folder.path().string();
    // Fresh streams, because the whole error text is compared and the first run's message would
    // still be in the old one.
    std::ostringstream out2, errors2;
    EXPECT_EQ(app::RunHeadless(options, out2, errors2), 1);
    EXPECT_EQ(errors2.str(), "hideout: " + folder.path().string() + ": the preferences path is not a file\n");
}

}  // namespace
