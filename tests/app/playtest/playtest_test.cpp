// Playtests end to end: runs played as processes of the built executable into a report whose files are the
// same whatever the number of runs at once, shards that merge into the report of the whole range, runs that
// crash or overrun their limit, a baseline compared with, and bad input refused with nothing left behind.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/options.h"
#include "app/playtest/playtest.h"
#include "app/playtest/report.h"
#include "app/sandbox.h"
#include "register_all_types.h"
#include "support/test_world.h"

namespace {

namespace fs = std::filesystem;

// What a command gave back: its exit code and the text of its two output streams. The -1 marks a
// result that no command has filled in.
struct Played {
    int code = -1;
    std::string out;
    std::string errors;
};

// Read in binary, so reports are compared byte for byte. A file that cannot be opened reads as
// empty.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class PlaytestTest : public ::testing::Test {
protected:
    // The playtest command runs inside the test process and starts only the single runs as
    // processes of their own, so the types have to be registered here too. The fixture is built
    // for each test, so this may happen repeatedly in one process.
    PlaytestTest() { app::RegisterSandboxTypes(); }
    ~PlaytestTest() override { hideout::ResetAllStatics(); }

    // `hideout --playtest ARGUMENTS`, the runs played by `executable`.
    Played Play(std::vector<std::string> arguments, const fs::path& executable = HIDEOUT_EXECUTABLE) {
        arguments.insert(arguments.begin(), "--playtest");
        return Run(arguments, [&](const app::Options& options, std::ostream& out, std::ostream& errors) {
            return app::playtest::RunPlaytest(options, executable, out, errors, false);
        });
    }

    Played Merge(std::vector<std::string> folders) {
        // The first folder is where the merged report goes, the others are the reports to read.
        folders.insert(folders.begin(), "--merge-reports");
        return Run(folders, app::playtest::MergeReports);
    }

    template <class Tool>
    Played Run(const std::vector<std::string>& arguments, Tool tool) {
        std::string error;
        // Arguments pass through the real option parser, so tests cover it as well. What it
        // refuses never reaches the tool and comes back as code 2 with the parser's message.
        const std::optional<app::Options> options = app::ParseOptions(arguments, error);
        if (!options) {
            return {2, "", error};
        }
        std::ostringstream out, errors;
        const int code = tool(*options, out, errors);
        return {code, out.str(), errors.str()};
    }

    // A short playtest of the level: the caught bot is caught, watches the video and plays on.
    std::vector<std::string> Level(const std::string& seeds, const fs::path& report) {
        // The shared base of most playtests here; callers append further options to the end, such
        // as --jobs, --shard or --difficulty.
        return {
            "--seeds", seeds,       "--report", report.string(), "--scene", "data/scenes/level.json", "--bot",
            "caught",  "--seconds", "25"};
    }

    void ExpectSameReports(const fs::path& a, const fs::path& b) {
        // The list of names comes from the program itself, so a file added to it is compared here
        // without a change to the tests.
        for (const std::string& file : app::playtest::kReportFiles) {
            EXPECT_EQ(ReadFile(a / file), ReadFile(b / file)) << file;
        }
    }

    // Nothing in `folder` but `keep`: no half-written report, no temporary folder.
    void ExpectOnly(const fs::path& folder, const std::vector<std::string>& keep) {
        // Looks for extras only: a name in `keep` that is missing passes unnoticed. It does not
        // descend into subfolders, so a report's own content needs a call of its own.
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            EXPECT_NE(std::find(keep.begin(), keep.end(), name), keep.end())
                << name << " was left in " << folder;
        }
    }

    testing_support::TempFolder folder;
};

TEST_F(PlaytestTest, TheReportIsTheSameWhateverTheNumberOfRunsAtOnce) {
    const Played alone = Play(Level("1-4", folder.path() / "alone"), HIDEOUT_EXECUTABLE);
    auto three = Level("1-4", folder.path() / "three");
    // Four runs with three at once: one has to wait for a free place, and runs may end in another
    // order than their seeds, which must not show in the report.
    three.insert(three.end(), {"--jobs", "3"});
    const Played together = Play(three);
    ASSERT_EQ(alone.code, 0) << alone.errors;
    ASSERT_EQ(together.code, 0) << together.errors;
    ExpectSameReports(folder.path() / "alone", folder.path() / "three");
    ExpectOnly(folder.path(), {"alone", "three"});
    ExpectOnly(folder.path() / "alone", app::playtest::kReportFiles);

    const std::string runs = ReadFile(folder.path() / "alone/runs.csv");
    EXPECT_EQ(runs.substr(0, runs.find('\n')),
              "seed,outcome,game_seconds,catches,second_chance,hides,seen,notebooks,locks,board");
    // The leading newline ties the match to the start of a row, so a 1 or 4 inside another column
    // cannot satisfy it. The row reads: seed 1 ran its full 25 s, was caught once and used the
    // second chance.
    EXPECT_NE(runs.find("\n1,time is up,25.000,1,1,"), std::string::npos) << runs;
    EXPECT_NE(runs.find("\n4,"), std::string::npos) << runs;
    // Beside it, when each run was first caught: every one of these, within its 25 s.
    const std::string firstCatches = ReadFile(folder.path() / "alone/first_catch.csv");
    EXPECT_EQ(firstCatches.substr(0, firstCatches.find('\n')), "seed,first_catch_seconds");
    EXPECT_NE(firstCatches.find("\n4,"), std::string::npos) << firstCatches;
    // A run without a catch has an empty last field, so its row would end in a comma.
    EXPECT_EQ(firstCatches.find(",\n"), std::string::npos) << "none without a catch: " << firstCatches;
    const std::string summary = ReadFile(folder.path() / "alone/summary.json");
    // Four runs of 25 s with one catch each give a median of 25.0 and 1.0 catches per run. None
    // counts as surviving the first minute, as all were caught before it was over.
    for (const char* field :
         {R"("runs": 4)", R"("time is up": 4)", R"("median": 25.0)", R"("catches_per_run": 1.0)",
          R"("never_caught": 0)", R"("survived_first_minute": 0)", R"("difficulty": 1.0)",
          R"("scene": "data/scenes/level.json")", R"("seeds": "1-4")"}) {
        EXPECT_NE(summary.find(field), std::string::npos) << field << "\n" << summary;
    }
    // Each run was caught once, in a room of the house the scene names.
    const std::string rooms = ReadFile(folder.path() / "alone/rooms.csv");
    EXPECT_EQ(rooms.substr(0, rooms.find('\n')), "room,seen,caught,hidden");
    EXPECT_NE(rooms.find("\nBedroom,"), std::string::npos) << rooms;
    EXPECT_EQ(rooms.find("(no room)"), std::string::npos) << rooms;
    uint64_t caught = 0;
    // Starts after the header row, which holds no numbers.
    std::istringstream lines(rooms.substr(rooms.find('\n') + 1));
    for (std::string line; std::getline(lines, line);) {
        // Finds the second comma and reads the number after it, the caught column; stoul stops at
        // the next comma. A row "Bedroom,3,2,1" would add 2. This relies on room names without
        // commas.
        caught += std::stoul(line.substr(line.find(',', line.find(',') + 1) + 1));
    }
    EXPECT_EQ(caught, 4u) << rooms;
    EXPECT_NE(ReadFile(folder.path() / "alone/report.md").find("![Heat map](heatmap.png)"),
              std::string::npos);
    // A PNG file begins with a byte outside ASCII followed by the letters PNG, hence the three
    // characters from index 1.
    EXPECT_EQ(ReadFile(folder.path() / "alone/heatmap.png").substr(1, 3), "PNG");
}

TEST_F(PlaytestTest, ShardsMergeIntoTheReportOfTheWholeRange) {
    const fs::path whole = folder.path() / "whole";
    ASSERT_EQ(Play(Level("3-7", whole)).code, 0);
    std::vector<std::string> shards;
    // Five seeds do not divide evenly among three shards, so the split has to deal with shards of
    // unequal size.
    for (const char* shard : {"1/3", "2/3", "3/3"}) {
        // Only the digit before the slash goes into the folder name, as a slash would start a
        // subfolder: "1/3" is written to "shard1".
        shards.push_back((folder.path() / ("shard" + std::string(1, shard[0]))).string());
        auto arguments = Level("3-7", shards.back());
        arguments.insert(arguments.end(), {"--shard", shard});
        ASSERT_EQ(Play(arguments).code, 0);
    }
    EXPECT_NE(ReadFile(shards[1] + "/runs.csv").find("\n4,"), std::string::npos);
    EXPECT_NE(ReadFile(shards[1] + "/summary.json").find(R"("shard": "2/3")"), std::string::npos);
    const fs::path merged = folder.path() / "merged";
    // The shards are given out of order, so the merge has to put the seeds in order itself. It
    // also has to write the summary for the range 3-7 afresh, since the summary of a shard carries
    // a "shard" field and the files must equal those of the whole run.
    const Played merge = Merge({merged.string(), shards[2], shards[0], shards[1]});
    ASSERT_EQ(merge.code, 0) << merge.errors;
    ExpectSameReports(whole, merged);

    // A seed in two reports, or reports played another way, do not merge; nothing is written.
    const fs::path refused = folder.path() / "refused";
    // Shard 1 and the whole range both hold seed 3, which is enough to refuse the merge.
    const Played twice = Merge({refused.string(), shards[0], whole.string()});
    EXPECT_EQ(twice.code, 1);
    EXPECT_NE(twice.errors.find("seed 3 is in more than one report"), std::string::npos) << twice.errors;
    // Seed 8 lies outside 3-7, so the two reports share no seed and the difficulty is the only
    // ground for refusing them.
    auto harder = Level("8", folder.path() / "harder");
    harder.insert(harder.end(), {"--difficulty", "1.5"});
    ASSERT_EQ(Play(harder).code, 0);
    const Played other = Merge({refused.string(), whole.string(), (folder.path() / "harder").string()});
    EXPECT_EQ(other.code, 1);
    EXPECT_NE(other.errors.find("was played with other settings"), std::string::npos) << other.errors;
    // An output folder with no reports to merge is a mistake in the command and gives 2, while
    // reports that do not fit together give 1.
    EXPECT_EQ(Merge({refused.string()}).code, 2);
    EXPECT_FALSE(fs::exists(refused));
}

TEST_F(PlaytestTest, TheDifficultyReachesEveryRun) {
    auto harder = Level("1-2", folder.path() / "harder");
    // Level already passes --bot caught, so the arguments hold two --bot options, with win the
    // later one.
    harder.insert(harder.end(), {"--difficulty", "1.5", "--bot", "win"});
    auto easier = Level("1-2", folder.path() / "easier");
    easier.insert(easier.end(), {"--difficulty", "0.5", "--bot", "win"});
    ASSERT_EQ(Play(harder).code, 0);
    ASSERT_EQ(Play(easier).code, 0);
    // Both playtests use the same seeds and the same bot, so rows that differ come from the
    // difficulty. The summary alone would not show this, as it could simply repeat the option.
    EXPECT_NE(ReadFile(folder.path() / "harder/runs.csv"), ReadFile(folder.path() / "easier/runs.csv"));
    EXPECT_NE(ReadFile(folder.path() / "harder/summary.json").find(R"("difficulty": 1.5)"),
              std::string::npos);
}

// A stand-in for the executable: seed 2 crashes, seed 3 hangs, seed 4 ends without a record; the others
// write a finished run's record.
fs::path FakeExecutable(const fs::path& folder) {
    const fs::path script = folder / "fake-hideout";
    // The loop picks the values of --seed and --run-report and skips other arguments. Seed 3 uses
    // exec so that sleep takes the place of the shell: killing the run's process then ends the
    // sleep too. The record takes the seed as its game_seconds, so seed 5 reports 5 s. The stream
    // is a temporary that closes with the statement, so the script is complete before it is run.
    std::ofstream(script) << R"(#!/bin/sh
while [ $# -gt 0 ]; do
  case "$1" in --seed) seed=$2; shift;; --run-report) record=$2; shift;; esac
  shift
done
case "$seed" in
  2) kill -SEGV $$;;
  3) exec sleep 30;;
  4) exit 0;;
esac
printf '{"outcome":"finished","game_seconds":%s,"catches":0,"second_chance":false,"hides":0,"seen":0,"notebooks":7,"locks":3,"board":true,"first_catch_seconds":null,"seen_at":[],"caught_at":[],"hid_in":[],"escaped_by":[],"enemy_walks":[]}' "$seed" > "$record"
)";
    // A newly written file has no execute permission, and without it the script could not be
    // started.
    fs::permissions(script, fs::perms::owner_all);
    return script;
}

TEST_F(PlaytestTest, RunsThatCrashOrOverrunTheirWallLimitAreReportedAndTheRestGoOn) {
    const fs::path report = folder.path() / "report";
    // Five runs at once with half a second each: the 30 s sleep of seed 3 is far over the limit,
    // while the others end by themselves.
    const Played played = Play({"--seeds", "1-5", "--report", report.string(), "--scene",
                                "data/scenes/sandbox.json", "--wall-seconds", "0.5", "--jobs", "5"},
                               FakeExecutable(folder.path()));
    // Failed runs do not fail the playtest; it still writes its report and returns 0.
    ASSERT_EQ(played.code, 0) << played.errors;
    // Failed runs keep their row, in seed order, with the eight columns after the outcome empty.
    // Seed 4 exits with code 0 and still counts as crashed, because it left no record.
    EXPECT_EQ(ReadFile(report / "runs.csv"),
              "seed,outcome,game_seconds,catches,second_chance,hides,seen,notebooks,locks,board\n"
              "1,finished,1.000,0,0,0,0,7,3,1\n"
              "2,crashed,,,,,,,,\n"
              "3,timed out,,,,,,,,\n"
              "4,crashed,,,,,,,,\n"
              "5,finished,5.000,0,0,0,0,7,3,1\n");
    EXPECT_NE(played.errors.find("seed 2 crashed: killed by signal 11"), std::string::npos) << played.errors;
    EXPECT_NE(played.errors.find("seed 3 timed out"), std::string::npos) << played.errors;
    EXPECT_NE(played.errors.find("seed 4 crashed: it wrote no record"), std::string::npos) << played.errors;
    const std::string summary = ReadFile(report / "summary.json");
    // Seeds 1 and 5 played 1 s and 5 s, so the median is 3.0; counting the three failed runs as 0
    // s would have made it 0.
    EXPECT_NE(summary.find(R"("median": 3.0)"), std::string::npos) << summary;  // of the runs played
    // Never caught, the runs played all survived their first minute; no median time to a catch.
    EXPECT_NE(summary.find(R"("never_caught": 2)"), std::string::npos) << summary;
    EXPECT_NE(summary.find(R"("survived_first_minute": 2)"), std::string::npos) << summary;
    // Here an empty second field stands for a run that was never caught as well as for one that
    // failed.
    EXPECT_EQ(ReadFile(report / "first_catch.csv"), "seed,first_catch_seconds\n1,\n2,\n3,\n4,\n5,\n");
    EXPECT_NE(ReadFile(report / "report.md").find("- seed 3: timed out; replay with `hideout --headless"),
              std::string::npos);
}

TEST_F(PlaytestTest, ABaselineGivesTheChangeInWinRateWithItsInterval) {
    const fs::path before = folder.path() / "before";
    // The baseline is played by the real executable, cut off after 5 s so that no run is won.
    ASSERT_EQ(Play({"--seeds", "1-2", "--report", before.string(), "--scene", "data/scenes/sandbox.json",
                    "--seconds", "5"})
                  .code,
              0);
    const fs::path now = folder.path() / "now";
    const Played compared = Play({"--seeds", "5-7", "--report", now.string(), "--scene",
                                  "data/scenes/sandbox.json", "--baseline", before.string()},
                                 FakeExecutable(folder.path()));
    ASSERT_EQ(compared.code, 0) << compared.errors;
    // Every run finished now, none of the two before did.
    EXPECT_NE(compared.out.find("win rate 100.0 % (baseline 0.0 %): change +100.0 points, 95 % interval +"),
              std::string::npos)
        << compared.out;
    const std::string summary = ReadFile(now / "summary.json");
    // The summary gives the change as a fraction, so 1.0 here is the +100.0 points of the printed
    // line.
    EXPECT_NE(summary.find(R"("difference": 1.0)"), std::string::npos) << summary;
    EXPECT_NE(summary.find("Newcombe"), std::string::npos) << summary;
    EXPECT_NE(ReadFile(now / "report.md").find("## Against the baseline"), std::string::npos);
}

TEST_F(PlaytestTest, AnEarlierReportIsReplacedAFolderOfOtherThingsIsNot) {
    const fs::path report = folder.path() / "report";
    const std::vector<std::string> arguments = {
        "--seeds", "1", "--report", report.string(), "--scene", "data/scenes/sandbox.json", "--seconds", "2"};
    ASSERT_EQ(Play(arguments).code, 0);
    // The second run finds the first one's report in its place and has to replace it, leaving no
    // temporary folder beside it.
    ASSERT_EQ(Play(arguments).code, 0);
    ExpectOnly(folder.path(), {"report"});
    // One foreign file among the report's own is enough to make the folder off limits, and the
    // refusal must leave that file as it was.
    std::ofstream(report / "notes.txt") << "mine";
    const Played refused = Play(arguments);
    EXPECT_EQ(refused.code, 1);
    EXPECT_NE(refused.errors.find("holds \"notes.txt\", which is no part of a report"), std::string::npos)
        << refused.errors;
    EXPECT_EQ(ReadFile(report / "notes.txt"), "mine");
}

TEST_F(PlaytestTest, BadInputIsRefusedWithOneClearMessageAndNothingWritten) {
    const std::string report = (folder.path() / "report").string();
    // Serves two cases: as the report path itself, and as the parent of one, where no folder can
    // be made.
    const fs::path file = folder.Write("a-file", "not a folder");
    // Cut off inside the array, so it can be opened but not parsed.
    const fs::path broken = folder.Write("broken.json", "{\"objects\": [");
    // Code 2 stands for a command that is wrong in itself, such as a reversed range or a missing
    // option; code 1 for a well-formed command whose file or folder turns out unusable. The last
    // case gives as baseline a folder that exists but holds no report.
    const struct {
        std::vector<std::string> arguments;
        int code;
        std::string message;
    } cases[] = {
        {{"--seeds", "", "--report", report}, 2, "--seeds needs a range A-B"},
        {{"--seeds", "9-3", "--report", report}, 2, "--seeds needs a range A-B"},
        {{"--seeds", "one-ten", "--report", report}, 2, "--seeds needs a range A-B"},
        {{"--seeds", "1-3", "--jobs", "0", "--report", report}, 2, "--jobs needs a whole number"},
        {{"--seeds", "1-3", "--shard", "0/2", "--report", report}, 2, "--shard needs K/N"},
        {{"--seeds", "1-3", "--difficulty", "2", "--report", report}, 2, "--difficulty needs 0.5, 1 or 1.5"},
        {{"--seeds", "1-3"}, 2, "--playtest needs --seeds A-B and --report DIR"},
        {{"--report", report}, 2, "--playtest needs --seeds A-B and --report DIR"},
        {{"--seeds", "1-3", "--report", file.string()}, 1, "is a file, not a folder"},
        {{"--seeds", "1-3", "--report", (file / "report").string()}, 1, "cannot be written"},
        {{"--seeds", "1-3", "--report", report, "--scene", broken.string()}, 1, broken.string()},
        {{"--seeds", "1-3", "--report", report, "--scene", "nowhere.json"}, 1, "nowhere.json"},
        {{"--seeds", "1-3", "--report", report, "--baseline", folder.path().string()}, 1, "--baseline"},
    };
    for (const auto& c : cases) {
        const Played played = Play(c.arguments);
        EXPECT_EQ(played.code, c.code) << c.message;
        EXPECT_NE(played.errors.find(c.message), std::string::npos) << played.errors;
        // At most one newline means the message is a single line, not a chain of follow-up errors.
        EXPECT_LE(std::count(played.errors.begin(), played.errors.end(), '\n'), 1) << played.errors;
    }
    // Checked once after all the cases, which share this folder, so a report or temporary folder
    // left by any of them would show.
    ExpectOnly(folder.path(), {"a-file", "broken.json"});
}

}  // namespace
