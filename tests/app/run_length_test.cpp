// A headless run's length: every --seconds and --dt either gives a whole number of frames within the limit
// or is refused with the limit in the message, never a run that overflows its frame count or never ends.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/options.h"
#include "app/run_length.h"

namespace {

struct RunLengthCase {
    const char* name;
    std::vector<std::string> arguments;
    const char* error;  // empty: accepted
};

TEST(RunLengthTest, RunsTooLongOrShorterThanAFrameAreRefusedWithTheLimit) {
    const RunLengthCase cases[] = {
        {"seconds beyond any frame count",
         {"--seconds", "1e30"},
         "--seconds 1e+30 at --dt 0.0166667 is 6e+31 frames, more than the limit of 36000000 frames"},
        {"tiny frame",
         {"--seconds", "10", "--dt", "1e-10"},
         "--seconds 10 at --dt 1e-10 is 1e+11 frames, more than the limit of 36000000 frames"},
        {"seconds that would never end",
         {"--seconds", "1e15"},
         "--seconds 1e+15 at --dt 0.0166667 is 6e+16 frames, more than the limit of 36000000 frames"},
        {"frame longer than the run",
         {"--dt", "10", "--seconds", "1"},
         "--dt 10 is longer than --seconds 1: a run is whole frames; give a frame time of at most the run's "
         "length"},
        {"ten hours at 1 ms", {"--seconds", "36000", "--dt", "0.001"}, ""},
        {"one frame of 1.5 s", {"--seconds", "1", "--dt", "1.5"}, ""},
    };
    for (const RunLengthCase& test : cases) {
        std::string error;
        const bool accepted = app::ParseOptions(test.arguments, error).has_value();
        EXPECT_EQ(accepted, std::string(test.error).empty()) << test.name;
        EXPECT_EQ(error, test.error) << test.name;
    }
}

TEST(RunLengthTest, FramesRoundAsTheRunnerStops) {
    std::string error;
    EXPECT_EQ(app::RunFrames(10, 1.0 / 60, error), 600);
    EXPECT_EQ(app::RunFrames(1, 0.6, error), 2);
    EXPECT_EQ(app::RunFrames(1, 1.5, error), 1);
    EXPECT_EQ(app::RunFrames(36000, 0.001, error), app::kMaxRunFrames);
}

}  // namespace
