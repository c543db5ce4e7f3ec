// The record of one run: counted from the timeline's lines at the player's place, and read back whole.
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/playtest/run_record.h"
#include "support/test_world.h"

namespace {

using app::playtest::RunRecord;

// The base fixture supplies `world`, `scene` and `Frames`; this class adds a folder, so each test
// writes its record to a place of its own.
class RunRecordTest : public testing_support::WorldTest {
protected:
    testing_support::TempFolder folder;
};

TEST_F(RunRecordTest, CountsTheTimelinesEventsAtThePlayersPlace) {
    engine::SceneObject& player = scene->Create("Player");
    player.SetTag("Player");
    const std::filesystem::path file = folder.path() / "run.json";
    app::playtest::RunRecorder recorder(world, file);
    // A place is kept as x and z, with the height dropped: the Stalker's sighting, heard while the
    // player stands at {3, 0, 4}, is expected as {3, 4}. The recorder reads the position when it
    // hears a line, so the move has to come before the lines that should carry it.
    player.node().SetPosition({3, 0, 4});
    for (const char* line :
         {"[    1.000] scene: level", "[    2.000] notebook found 1/7", "[    2.500] seen by Stalker",
          "[    3.000] hid: Bedroom Wardrobe Hide", "[    4.000] lock opened 2 (1/3)",
          "[    4.500] bot: used notebook Notebook 3", "[    5.000] notebook found 2/7"}) {
        recorder.Hear(line);
    }
    player.node().SetPosition({-1.5f, 0, 8.25f});
    // Puts half a second of game time between the scene's line and the catch. Thirty steps of 1/60
    // give the 0.5 expected below, while the stamps in brackets would give 6.5 - 1.0 = 5.5, so the
    // time comes from the world's clock and not from the text.
    Frames(30);
    for (const char* line :
         {"[    6.000] seen by Warden", "[    6.500] caught", "[    7.000] reward: second chance",
          "[    8.000] escaped: Attic Teleport", "[    9.000] board answered"}) {
        recorder.Hear(line);
    }
    Frames(30);
    recorder.Hear("[    9.500] restart: level");
    // Counts towards `catches` and adds a second place to `caughtAt`, but must leave
    // `firstCatchSeconds` at 0.5, though the clock now stands at 1.0. Coming after the restart, it
    // also shows that the counts run on through one.
    recorder.Hear("[    9.500] caught");  // not the first
    std::ostringstream errors;
    ASSERT_TRUE(recorder.Finish("time is up", errors)) << errors.str();
    std::ifstream in(file);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    const std::optional<RunRecord> record = app::playtest::ParseRunRecord(text);
    ASSERT_TRUE(record) << text;
    EXPECT_EQ(record->outcome, "time is up");
    EXPECT_NEAR(record->gameSeconds, 1.0, 1e-9);
    EXPECT_EQ(record->seen, 2);
    EXPECT_EQ(record->catches, 2);
    ASSERT_TRUE(record->firstCatchSeconds);
    EXPECT_NEAR(*record->firstCatchSeconds, 0.5, 1e-3) << "from the scene's first line";
    EXPECT_TRUE(record->secondChance);
    EXPECT_EQ(record->hides, 1);
    // Two "notebook found" lines; the bot's "used notebook" line must not make it three.
    EXPECT_EQ(record->notebooks, 2);
    EXPECT_EQ(record->locks, 1);
    EXPECT_TRUE(record->board);
    EXPECT_EQ(record->seenAt, (std::vector<glm::vec2>{{3, 4}, {-1.5f, 8.25f}}));
    EXPECT_EQ(record->caughtAt, (std::vector<glm::vec2>{{-1.5f, 8.25f}, {-1.5f, 8.25f}}));
    EXPECT_EQ(record->hidIn, (std::vector<std::string>{"Bedroom Wardrobe Hide"}));
    EXPECT_EQ(record->escapedBy, (std::vector<std::string>{"Attic Teleport"}));
}

TEST_F(RunRecordTest, WithoutAFileItRecordsAndWritesNothing) {
    app::playtest::RunRecorder recorder(world, {});
    recorder.Hear("[    1.000] caught");
    std::ostringstream errors;
    // An empty path means no record is wanted, which counts as success and not as a failed write.
    EXPECT_TRUE(recorder.Finish("finished", errors));
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST(RunRecordParseTest, APartOfARecordIsNoRecord) {
    RunRecord record;
    record.outcome = "finished";
    record.seenAt = {{1.25f, -2.5f}};
    const std::string whole = app::playtest::RunRecordJson(record);
    // The whole text has to parse first, or the refusals below would prove nothing about what was
    // broken.
    ASSERT_TRUE(app::playtest::ParseRunRecord(whole));
    for (const std::string& broken : {whole.substr(0, whole.size() / 2), std::string("{}"), std::string("[]"),
                                      std::string(""), std::string(R"({"outcome": 3})")}) {
        EXPECT_FALSE(app::playtest::ParseRunRecord(broken)) << broken;
    }
}

}  // namespace
