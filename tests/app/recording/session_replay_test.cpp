// A session recorded as it is played replays with every state hash matching, headless and without the bot;
// a recording that no longer tells the same story goes apart at a frame it names, and one this game cannot
// start is refused before anything runs.
#include <algorithm>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/bot/bot.h"
#include "app/hands.h"
#include "app/headless.h"
#include "app/options.h"
#include "app/recording/level_session.h"
#include "app/recording/reading.h"
#include "app/recording/recordings_folder.h"
#include "app/recording/session_recorder.h"
#include "app/timeline.h"
#include "engine/world.h"
#include "register_all_types.h"
#include "support/test_world.h"

namespace {

// What one headless run left behind. The tests below expect code 0 for a session that played or
// matched, 1 for a replay that went apart and 2 for a recording refused at the start.
struct Ran {
    int code;
    std::string out;
    std::string errors;
};

std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    // Newlines are stripped here and `WriteLines` puts one after each line, so a file edited
    // through the pair always ends in a whole line. A torn last line has to be appended
    // separately.
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

void WriteLines(const std::filesystem::path& file, const std::vector<std::string>& lines) {
    std::ofstream out(file);
    for (const std::string& line : lines) {
        out << line << '\n';
    }
}

// The state hashes a recording holds: one with each input line, and every 60 frames.
size_t HashesIn(const std::filesystem::path& file) {
    app::Recording recording;
    EXPECT_TRUE(app::ReadRecording(file, recording).ok());
    // The state is optional on an input line, so only the frames that hold one are counted; the
    // checks, which stand on lines of their own, are added whole.
    const auto withState =
        std::count_if(recording.frames.begin(), recording.frames.end(),
                      [](const app::RecordedFrame& frame) { return frame.state.has_value(); });
    return static_cast<size_t>(withState) + recording.checks.size();
}

class SessionReplayTest : public testing::Test {
protected:
    Ran Run(const app::Options& options) {
        // Recording and replay run one after the other in the same process. The statics are reset
        // before each run so that the second does not start from what the first left in them.
        hideout::ResetAllStatics();
        std::ostringstream out, errors;
        const int code = app::RunHeadless(options, out, errors);
        return {code, out.str(), errors.str()};
    }

    // The level from its file, the bot playing `seconds` of it, into `file`.
    Ran Record(const std::filesystem::path& file, float seconds, app::BotMode bot = app::BotMode::Win) {
        app::Options options;
        options.headless = true;
        options.scene = "data/scenes/level.json";
        options.dataFolder = "data";
        options.seconds = seconds;
        options.bot = bot;
        options.record = file.string();
        return Run(options);
    }

    Ran Replay(const std::filesystem::path& file) {
        // No scene, length or bot is given: the recording has to supply the scene, the input and
        // the point where it ends.
        app::Options options;
        options.replay = file.string();
        options.dataFolder = "data";
        return Run(options);
    }

    testing_support::TempFolder folder;
    // Built from `folder`, so it must stay declared after it; members are initialised in the order
    // of their declaration.
    const std::filesystem::path file = folder.path() / "session.jsonl";
};

TEST_F(SessionReplayTest, ARecordedSessionReplaysWithEveryHashMatching) {
    const Ran recorded = Record(file, 20, app::BotMode::Caught);
    ASSERT_EQ(recorded.code, 0) << recorded.errors;
    // Makes sure the session reached the second chance, or finding it in the replay would not be a
    // fair demand.
    ASSERT_NE(recorded.out.find("reward: second chance"), std::string::npos) << recorded.out;
    // The 8 skips the newline and "frames ", and `stoi` stops at the first character that is no
    // digit. Searching from the back finds the closing summary and not an earlier line that starts
    // the same way.
    const int frames = std::stoi(recorded.out.substr(recorded.out.rfind("\nframes ") + 8));
    const Ran replayed = Replay(file);
    EXPECT_EQ(replayed.code, 0) << replayed.out << replayed.errors;
    // Both numbers come from elsewhere than the replay: the frames from the recording run's
    // summary, the hashes from the file. A replay that stopped early or skipped checks would not
    // match them.
    EXPECT_NE(replayed.out.find("\nreplay: " + std::to_string(frames) + " frames, " +
                                std::to_string(HashesIn(file)) + " state hashes match\n"),
              std::string::npos)
        << replayed.out;
    EXPECT_NE(replayed.out.find("reward: second chance"), std::string::npos)
        << "the same story, without the bot";
    EXPECT_EQ(replayed.out.find("bot:"), std::string::npos);
    EXPECT_EQ(replayed.out.find("replay: recorded with"), std::string::npos) << "nothing differs here";
}

// One input line less: its frame is played with the input before it, and the state hash of the next input
// line names where the story went apart.
TEST_F(SessionReplayTest, ALineRemovedGoesApartAtTheNextLineNamingIt) {
    ASSERT_EQ(Record(file, 20).code, 0);
    std::vector<std::string> lines = Lines(file);
    // Reads the number after the first colon, which works because "frame" is the first field of
    // the line: {"frame":120,... gives 120.
    const auto frameOf = [](const std::string& line) { return std::stoi(line.substr(line.find(':') + 1)); };
    // Starts in the middle, well away from the header, and moves on to a line with stick input
    // whose neighbours are exactly one frame away. Without such neighbours the frames expected
    // below would be wrong. With lines for 99, 100 and 101 and the middle one removed, the replay
    // still matches at 99 and goes apart at 101.
    size_t removed = lines.size() / 2;
    while (lines[removed].find("\"sticks\"") == std::string::npos ||
           frameOf(lines[removed - 1]) != frameOf(lines[removed]) - 1 ||
           frameOf(lines[removed + 1]) != frameOf(lines[removed]) + 1) {
        ++removed;  // a line between the lines of the frames before and after it
    }
    const int frame = frameOf(lines[removed]);
    lines.erase(lines.begin() + static_cast<long>(removed));
    WriteLines(file, lines);
    const Ran replayed = Replay(file);
    EXPECT_EQ(replayed.code, 1);
    EXPECT_NE(replayed.out.find("went apart at frame " + std::to_string(frame + 1) + " (game time "),
              std::string::npos)
        << "line of frame " << frame << " removed:\n"
        << replayed.out;
    // The frame before the removed line is the last whose hash was checked and found equal,
    // because that line is still in the file.
    EXPECT_NE(replayed.out.find("they last matched at frame " + std::to_string(frame - 1) + "\n"),
              std::string::npos);
}

TEST_F(SessionReplayTest, AControlTheReplayCannotFindGoesApartAtItsFrame) {
    ASSERT_EQ(Record(file, 3).code, 0);  // the bot answers the board, key by key
    std::vector<std::string> lines = Lines(file);
    const auto use = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("\"click\":\"") != std::string::npos;
    });
    ASSERT_NE(use, lines.end());
    const int frame = std::stoi(use->substr(use->find(':') + 1));
    // The 9 is the length of "click":" with its quotes and colon, so the text goes in at the start
    // of the control's path and replaces nothing. The line stays valid JSON and is refused by the
    // replay, not by the reader.
    use->replace(use->find("\"click\":\"") + 9, 0, "Nowhere/");
    WriteLines(file, lines);
    const Ran replayed = Replay(file);
    EXPECT_EQ(replayed.code, 1);
    // The number reported is one below that of the line holding the use: a click on the line of
    // frame 12 goes apart at frame 11.
    EXPECT_NE(replayed.out.find("went apart at frame " + std::to_string(frame - 1)), std::string::npos)
        << replayed.out;
    EXPECT_NE(replayed.out.find("the recording uses \"Nowhere/"), std::string::npos) << replayed.out;
}

TEST_F(SessionReplayTest, ACutRecordingReplaysToItsLastWholeLineAndSaysSo) {
    ASSERT_EQ(Record(file, 5).code, 0);
    std::vector<std::string> lines = Lines(file);
    lines.resize(lines.size() - 1);  // the end line gone: the session was not closed
    WriteLines(file, lines);
    // Opened for appending, as a plain `ofstream` would empty the file first. `WriteLines` ended
    // the line before with a newline, so this piece stands alone as a last line without one.
    std::ofstream(file, std::ios::app) << "{\"frame\": 299, \"sti";
    const Ran replayed = Replay(file);
    EXPECT_EQ(replayed.code, 0) << replayed.out;
    // `lines` no longer holds the end line and never held the torn one, so its size is the number
    // of the last whole line, header included. A cut is told but is not a failure: the code stays
    // 0.
    EXPECT_NE(
        replayed.out.find("was cut short (the session stopped while writing it); replaying up to line " +
                          std::to_string(lines.size())),
        std::string::npos)
        << replayed.out;
    EXPECT_NE(replayed.out.find("state hashes match"), std::string::npos);
}

TEST_F(SessionReplayTest, ARecordingOfAnotherBuildSaysHowAndStillReplays) {
    ASSERT_EQ(Record(file, 2).code, 0);
    std::vector<std::string> lines = Lines(file);
    // The version is overwritten in place: 10 skips "bullet":" and 4 is the length of a version
    // such as 3.24. The game's version below works the same way with 8 and 5.
    lines[0].replace(lines[0].find("\"bullet\":\"") + 10, 4, "2.89");
    lines[0].replace(lines[0].find("\"game\":\"") + 8, 5, "0.0.9");
    WriteLines(file, lines);
    const Ran replayed = Replay(file);
    EXPECT_EQ(replayed.code, 0) << replayed.out;
    EXPECT_TRUE(replayed.out.starts_with("replay: recorded with hideout 0.0.9; this build has "))
        << replayed.out;
    // Stops after "3." so that the check holds for whichever 3.x the build was linked with.
    EXPECT_NE(replayed.out.find("replay: recorded with bullet 2.89; this build has 3."), std::string::npos);
}

TEST_F(SessionReplayTest, ARecordingThisGameCannotStartIsRefusedByFileAndLine) {
    ASSERT_EQ(Record(file, 1).code, 0);
    std::vector<std::string> lines = Lines(file);
    // 17 is the length of "scenes/level.json". The header stays well formed, so the refusal is
    // about the missing scene and not about the format.
    lines[0].replace(lines[0].find("scenes/level.json"), 17, "scenes/gone.json");
    WriteLines(file, lines);
    const Ran replayed = Replay(file);
    EXPECT_EQ(replayed.code, 2);
    // Compared whole, so the refusal must also be the only thing printed as an error.
    EXPECT_EQ(replayed.errors, "hideout: " + file.string() +
                                   ":1: the scene \"scenes/gone.json\" is not in the data folder data\n");

    // `lines` still names the scene from the step before, so that is the text replaced here. A
    // path that climbs out of the data folder gets its own message, different from that of a scene
    // that is merely missing.
    lines[0].replace(lines[0].find("scenes/gone.json"), 16, "../../etc/passwd");
    WriteLines(file, lines);
    EXPECT_EQ(Replay(file).errors,
              "hideout: " + file.string() +
                  ":1: the scene \"../../etc/passwd\" is a path that leaves the data folder\n");

    std::ofstream(file) << "not a recording\n";
    EXPECT_EQ(Replay(file).errors, "hideout: " + file.string() + ":1: not JSON\n");
}

// The preferences a session began with are its own in the replay, which never touches the player's file.
TEST_F(SessionReplayTest, TheSessionsPreferencesComeWithItAndStayInTheReplay) {
    const std::filesystem::path preferences =
        folder.Write("preferences.json", R"({"UserConsent": 1, "CcpaConsent": 1})");
    // Filled in by hand because `Record` starts in the level, and this session has to start in the
    // menu, where the consent preferences matter.
    app::Options options;
    options.headless = true;
    options.dataFolder = "data";
    options.preferences = preferences.string();
    options.seconds = 3;
    options.record = file.string();
    const Ran recorded = Run(options);  // the menu: answered before, the popup stays away
    ASSERT_EQ(recorded.code, 0) << recorded.errors;
    EXPECT_EQ(recorded.out.find("consent declined"), std::string::npos) << recorded.out;
    // With the file gone, the replay can take the preferences only from the recording's header. If
    // it saved its own, the file would exist again, which the last check rules out.
    std::filesystem::remove(preferences);
    const Ran replayed = Replay(file);
    EXPECT_EQ(replayed.code, 0) << replayed.out;
    EXPECT_NE(replayed.out.find("scene: level"), std::string::npos) << "through the menu, as recorded";
    EXPECT_FALSE(std::filesystem::exists(preferences));
}

// What the window saves on F9: the session so far in memory, as a file of its own; past its cap, the part
// that fits.
TEST_F(SessionReplayTest, TheSessionKeptInMemoryReplaysUpToWhereItWasSaved) {
    // The first cap, 64 MiB, is far more than five seconds need; the second, 6000 bytes, runs out
    // on the way.
    for (const size_t cap : {size_t{64} << 20, size_t{6000}}) {
        recording_testing::LevelSession played(1, app::BotMode::Win);
        // Must come before `Play`, so that the recording holds the session from its first frame.
        played.recorder().KeepInMemory(cap);
        played.Play(played.bot(), 5);
        const app::SessionRecorder& session = played.recorder();
        const engine::World& world = played.world();
        // Taken while the session is still open, without `Finish`. The snapshot nevertheless
        // closes with an end line, so it reads as ended and not as cut.
        const std::filesystem::path saved = folder.Write("saved.jsonl", session.Snapshot());
        app::Recording recording;
        ASSERT_TRUE(app::ReadRecording(saved, recording).ok());
        EXPECT_TRUE(recording.ended);
        const bool full = cap < 10000;
        // The warning has to appear when the cap was reached and stay away when it was not, so
        // both cases share this one comparison.
        EXPECT_EQ(
            played.log().find("warning: The session's recording in memory is full") != std::string::npos,
            full);
        if (full) {
            // A full recording ends early but consistently: its last frame lies before the
            // world's, and the replay below must still match up to there.
            EXPECT_LT(recording.lastFrame, world.time().frameCount);
            EXPECT_LE(std::filesystem::file_size(saved), cap + 30);
        } else {
            EXPECT_EQ(recording.lastFrame, world.time().frameCount);
        }
        // Comes after the checks on `played`, because `Replay` resets the statics in this same
        // process.
        const Ran replayed = Replay(saved);
        EXPECT_EQ(replayed.code, 0) << replayed.out;
        EXPECT_NE(replayed.out.find("replay: " + std::to_string(recording.lastFrame) + " frames"),
                  std::string::npos)
            << replayed.out;
    }
}

TEST_F(SessionReplayTest, ASavedRecordingIsNamedByDateAndTimeAndNeverOverwritesOne) {
    const std::filesystem::path recordings = folder.path() / "hideout" / "recordings";
    std::tm moment{};
    // `tm_year` counts from 1900 and `tm_mon` from 0, so 125 and 2 mean March 2025. `tm_isdst` of
    // -1 lets `mktime` work out daylight saving itself. The moment is local time, so the expected
    // names hold only if the file name is made from local time as well.
    moment.tm_year = 125;
    moment.tm_mon = 2;
    moment.tm_mday = 14;
    moment.tm_hour = 15;
    moment.tm_min = 9;
    moment.tm_sec = 26;
    moment.tm_isdst = -1;
    const std::time_t now = std::mktime(&moment);
    std::filesystem::path first, second;
    // The folder does not exist yet, so the first save has to create it. Both saves use the same
    // second, and the second one gets "-2" before the extension.
    ASSERT_TRUE(app::SaveRecording(recordings, "one", now, first).ok());
    ASSERT_TRUE(app::SaveRecording(recordings, "two", now, second).ok());
    EXPECT_EQ(first, recordings / "2025-03-14_15-09-26.jsonl");
    EXPECT_EQ(second, recordings / "2025-03-14_15-09-26-2.jsonl");
    // The first file still holds its own text, so the second save went beside it and not over it.
    EXPECT_EQ(Lines(first), std::vector<std::string>{"one"});
}

}  // namespace
