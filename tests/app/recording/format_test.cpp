// A recording's lines as the session writes them and a replay reads them: every value comes back with its
// bits, and a file that is not a whole, ordered recording is refused with the file and line named.
#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/recording/reading.h"
#include "app/recording/writing.h"
#include "support/test_world.h"

namespace {

// Values that a careless round trip would damage: a seed too large for a signed 32-bit number, a
// step of 1/60 that no short decimal gives exactly, and preferences of three kinds, one of them
// text with quotes in it.
app::RecordingHeader Header() {
    app::RecordingHeader header;
    header.game = "0.1.0";
    header.scene = "scenes/level.json";
    header.seed = 4000000000u;
    header.dt = 1.0f / 60;
    header.difficulty = 1.5f;
    header.screen = {1280, 720};
    header.preferences = {{"UserConsent", 1}, {"MusicVolume", 0.3f}, {"Name", std::string("a \"b\"")}};
    header.buildList = {"scenes/menu.json", "scenes/level.json"};
    header.build = {{"bullet", "3.24"}};
    return header;
}

// A frame with something in every field: names that need escaping, a negative zero, a float with no short
// decimal.
app::RecordedFrame BusyFrame(uint64_t number) {
    app::RecordedFrame frame;
    frame.frame = number;
    frame.input.keys = {27, 'w'};
    frame.input.keysDown = {'w'};
    frame.input.keysUp = {'e'};
    frame.input.buttons = {"Run", "Say \"hi\"\n"};
    frame.input.buttonsDown = {"Run"};
    frame.input.buttonsUp = {"Hide"};
    frame.input.sticks = {glm::vec2(-0.0f, 1.0f / 3), glm::vec2(0.1f, -1)};
    frame.input.look = {1e-7f, -12345.678f};
    frame.input.pointer = {{640, 359.5f}, true};
    frame.screen = glm::ivec2(800, 600);
    // Its top bit is set, so the value fits neither a signed 64-bit number nor, exactly, a double.
    // It survives only if it is written and read as a full unsigned 64-bit value.
    frame.state = 0xfedcba9876543210ull;
    // One use of each kind, then a second click with the flag set, so that both values of the flag
    // go through the file.
    frame.uses = {{app::ControlUse::Kind::Click, "Canvas/Start Button", false, 0},
                  {app::ControlUse::Kind::Toggle, "Canvas/Fog", false, 1},
                  {app::ControlUse::Kind::Slider, "Canvas/Look[1]", false, 0.7f},
                  {app::ControlUse::Kind::Dropdown, "Canvas/Difficulty", false, 2},
                  {app::ControlUse::Kind::Click, "Advert/Close", true, 0}};
    return frame;
}

// Compares the bits because == on floats calls -0.0 and 0.0 equal, and a lost sign would go
// unnoticed.
bool SameBits(glm::vec2 a, glm::vec2 b) {
    return std::bit_cast<uint32_t>(a.x) == std::bit_cast<uint32_t>(b.x) &&
           std::bit_cast<uint32_t>(a.y) == std::bit_cast<uint32_t>(b.y);
}

class RecordingFormatTest : public testing::Test {
protected:
    // Reads `text` as a recording file; the status's message is the refusal.
    engine::Status Read(const std::string& text) {
        // Sets `file` as well as writing it, since `Refusal` needs the path to cut it from the
        // message.
        file = folder.Write("session.jsonl", text);
        return app::ReadRecording(file, recording);
    }
    // The message starts with the file's path, which differs between runs; cutting it leaves text
    // such as ":3: not JSON" to compare exactly. A file that was accepted gives "read", so a
    // missing refusal shows up as a plain mismatch.
    std::string Refusal(const std::string& text) {
        const engine::Status status = Read(text);
        return status.ok() ? "read" : status.message().substr(file.string().size());
    }

    testing_support::TempFolder folder;
    std::filesystem::path file;
    app::Recording recording;
    const std::string header = app::HeaderLine(Header());
};

TEST_F(RecordingFormatTest, WhatIsWrittenIsReadBackBitForBit) {
    std::string text = header;
    app::AppendFrameLine(text, BusyFrame(7));
    // Nothing is held or pressed here, yet the frame needs its line: a replay would otherwise have
    // no word that the earlier input ended. It must come back as a default `Input::Frame`.
    app::RecordedFrame letGo;  // everything let go
    letGo.frame = 8;
    app::AppendFrameLine(text, letGo);
    // Carries the same frame number as the input line before it. Frame numbers may repeat across
    // kinds of line; two input lines for one frame are what the reader refuses.
    app::AppendSceneLine(text, 8, "level", 1);
    // The hash starts with zeros, which must be written out, as the reader takes exactly 16
    // digits.
    app::AppendHashLine(text, 60, 0x00ff00ff12345678ull);
    app::AppendEndLine(text, 61);
    const engine::Status status = Read(text);
    ASSERT_TRUE(status.ok()) << status.message();

    const app::RecordingHeader& read = recording.header;
    const app::RecordingHeader written = Header();
    EXPECT_EQ(read.seed, written.seed);
    EXPECT_EQ(std::bit_cast<uint32_t>(read.dt), std::bit_cast<uint32_t>(written.dt));
    EXPECT_EQ(read.difficulty, written.difficulty);
    EXPECT_EQ(read.preferences, written.preferences) << "whole numbers, numbers and text keep their kinds";
    EXPECT_EQ(read.buildList, written.buildList);
    EXPECT_EQ(read.build, written.build);
    EXPECT_EQ(read.screen, written.screen);

    ASSERT_EQ(recording.frames.size(), 2u);
    const app::RecordedFrame& busy = recording.frames[0];
    const app::RecordedFrame expected = BusyFrame(7);
    EXPECT_EQ(busy.input, expected.input);
    EXPECT_TRUE(std::signbit(busy.input.sticks[0].x)) << "a negative zero keeps its sign";
    for (size_t which = 0; which < 2; ++which) {
        // The comparison of the whole input above uses ==, so the sticks are checked again by
        // their bits.
        EXPECT_TRUE(SameBits(busy.input.sticks[which], expected.input.sticks[which]));
    }
    EXPECT_TRUE(SameBits(busy.input.look, expected.input.look));
    EXPECT_EQ(busy.uses, expected.uses);
    EXPECT_EQ(busy.screen, expected.screen);
    EXPECT_EQ(busy.state, expected.state);
    EXPECT_EQ(busy.line, 2u);
    EXPECT_EQ(recording.frames[1].input, engine::Input::Frame{});

    // Scene lines and hash lines land in the same list, in file order, apart from the input
    // frames.
    ASSERT_EQ(recording.checks.size(), 2u);
    EXPECT_EQ(recording.checks[0].scene, "level");
    EXPECT_EQ(recording.checks[0].buildIndex, 1);
    EXPECT_EQ(recording.checks[1].hash, 0x00ff00ff12345678ull);
    EXPECT_EQ(recording.checks[1].line, 5u);
    // Taken from the end line: the last input was at frame 8, but the session ran on to 61 without
    // a change.
    EXPECT_EQ(recording.lastFrame, 61u);
    EXPECT_TRUE(recording.ended);
    EXPECT_FALSE(recording.cut);
}

// A session that stopped while writing leaves its last line without a newline: read up to the line before.
TEST_F(RecordingFormatTest, ACutLastLineIsLeftOutAndSaidSo) {
    std::string text = header;
    app::AppendFrameLine(text, BusyFrame(3));
    app::AppendHashLine(text, 60, 1);
    // Takes the newline and the last four characters before it, so the hash line is torn. Only the
    // header and frame 3 are whole, hence two lines, a last frame of 3 and not 60, and no checks.
    text.resize(text.size() - 5);
    ASSERT_TRUE(Read(text).ok());
    EXPECT_TRUE(recording.cut);
    EXPECT_FALSE(recording.ended);
    EXPECT_EQ(recording.lines, 2u);
    EXPECT_EQ(recording.lastFrame, 3u);
    EXPECT_TRUE(recording.checks.empty());

    // With the header itself torn there is no whole line to fall back to, so this cut is a refusal
    // and not a shorter recording.
    EXPECT_EQ(Refusal(header.substr(0, 40)), ":1: the header was cut: the session stopped as it began");
}

// One damaged file and the exact refusal it must get.
struct BadFile {
    const char* name;
    std::string lines;  // after the header, when it has one
    const char* refusal;
    bool withHeader = true;
};

// Takes the parameter through `WithParamInterface` because the fixture already derives from
// `testing::Test`; `TestWithParam` would bring in that base a second time.
class BadRecordings : public RecordingFormatTest, public testing::WithParamInterface<BadFile> {};

TEST_P(BadRecordings, AreRefusedWithTheFileAndLineNamed) {
    const BadFile& bad = GetParam();
    EXPECT_EQ(Refusal((bad.withHeader ? header : "") + bad.lines), bad.refusal);
}

INSTANTIATE_TEST_SUITE_P(
    Recording, BadRecordings,
    testing::Values(
        BadFile{"Empty", "", ":1: empty: not a hideout recording", false},
        BadFile{"NotJson", "a scene file, perhaps\n", ":1: not JSON", false},
        BadFile{"SomethingElse", "{\"objects\": []}\n",
                ":1: not a hideout recording (its first line must be a header with \"format\": "
                "\"hideout-recording\")",
                false},
        BadFile{"AnotherVersion", "{\"format\": \"hideout-recording\", \"version\": 2}\n",
                ":1: a hideout recording of format version 2; this game reads version 1", false},
        BadFile{"AHeaderWithoutItsScene",
                "{\"format\": \"hideout-recording\", \"version\": 1, \"game\": \"0.1.0\"}\n",
                ":1: it has no \"scene\"", false},
        BadFile{"ALineNotJson", "{\"frame\": 1}\n{\"frame\": 2,\n", ":3: not JSON"},
        BadFile{"FramesGoingBackwards", "{\"frame\": 5}\n{\"frame\": 4}\n",
                ":3: frame 4 comes after frame 5: frames only go forward"},
        BadFile{"TwoInputLinesForAFrame", "{\"frame\": 5}\n{\"frame\": 5, \"keys\": [1]}\n",
                ":3: a second input line for frame 5"},
        BadFile{"InputAfterTheFramesEnd", "{\"frame\": 5, \"hash\": \"0000000000000001\"}\n{\"frame\": 5}\n",
                ":3: a second input line for frame 5, after its end"},
        BadFile{"ALineAfterTheEnd", "{\"frame\": 5, \"end\": true}\n{\"frame\": 6}\n",
                ":3: a line after the end line"},
        BadFile{"AnUnknownField", "{\"frame\": 5, \"jump\": true}\n", ":2: unknown field \"jump\""},
        BadFile{"AKeyOutOfRange", "{\"frame\": 5, \"keys\": [512]}\n",
                ":2: \"keys\" must be a whole number from 0 to 511"},
        BadFile{"AStickOutOfRange", "{\"frame\": 5, \"sticks\": [[0, 2], [0, 0]]}\n",
                ":2: \"sticks\" is out of range"},
        BadFile{"AShortHash", "{\"frame\": 60, \"hash\": \"12ab\"}\n",
                ":2: \"hash\" must be 16 hexadecimal digits"},
        BadFile{"AUseOfNoKind", "{\"frame\": 5, \"uses\": [{\"press\": \"Canvas/Start\"}]}\n",
                ":2: each of \"uses\" must be one of \"click\", \"toggle\", \"slider\" or \"dropdown\""},
        BadFile{"FrameZero", "{\"frame\": 0}\n",
                ":2: \"frame\" must be a whole number from 1 to 9223372036854775807"},
        BadFile{"AHugeLine",
                "{\"frame\": 1, \"buttons\": [\"" + std::string(app::kRecordingMaxLine, 'x') + "\"]}\n",
                ":2: a line longer than 1 MiB"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RecordingFormatTest, WhatIsNotARecordingFileIsRefusedByName) {
    // No line number follows the path here or below, since the refusal comes before a line is
    // read.
    EXPECT_EQ(app::ReadRecording(folder.path() / "none.jsonl", recording).message(),
              (folder.path() / "none.jsonl").string() + ": no such file");
    EXPECT_EQ(app::ReadRecording(folder.path(), recording).message(),
              folder.path().string() + ": not a regular file");
}

}  // namespace
