// Replays: two runs of the sandbox with one seed agree on the world's state hash frame by frame, and a run
// that goes apart is named by the first frame whose hashes differ; the runner prints the hash on request.
#include <cstdint>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "agent/mindrels.h"
#include "app/headless.h"
#include "app/options.h"
#include "app/sandbox.h"
#include "engine/engine.h"
#include "support/test_world.h"

namespace {

// Steps the sandbox frame by frame, records the world's state hash after each step, and compares
// two such lists to find where they part. Run produces a list and can call a function that
// disturbs the world on the way; FirstDifferentFrame compares. Frames are numbered from 1 in both,
// so the frame that was disturbed and the frame that is reported can be compared directly. The
// last test uses the headless runner instead and reads the hashes from its printed lines.
constexpr int kFrames = 900;  // 15 s: patrol, sight, chase and the first attacks

class ReplayTest : public ::testing::Test {
protected:
    ReplayTest() { app::RegisterSandboxTypes(); }

    app::Options SandboxOptions(uint32_t seed) const {
        // The run time keeps its default, since Run counts frames itself; a test that uses the
        // runner sets its own.
        app::Options options;
        options.headless = true;
        options.scene = "data/scenes/sandbox.json";
        options.preferences = (folder.path() / "preferences.json").string();
        options.seed = seed;
        return options;
    }

    // The hash after each frame; `meddle` runs before each frame (numbered from 1).
    std::vector<uint64_t> Run(uint32_t seed, const std::function<void(engine::World&, int)>& meddle = {}) {
        const app::Options options = SandboxOptions(seed);
        engine::World world(options.seed);
        std::ostringstream out, errors;
        EXPECT_TRUE(app::PrepareWorld(options, world, out, errors)) << errors.str();
        std::vector<uint64_t> hashes;
        for (int frame = 1; frame <= kFrames; ++frame) {
            if (meddle) {
                // Called before the step, so a change made at frame n already shows in the hash
                // recorded for frame n.
                meddle(world, frame);
            }
            world.Step(options.dt);
            hashes.push_back(world.StateHash());
        }
        return hashes;
    }

    static std::optional<int> FirstDifferentFrame(const std::vector<uint64_t>& a,
                                                  const std::vector<uint64_t>& b) {
        // Only the common length is compared, so a list that merely ends early counts as equal.
        // Run adds one hash per frame, which keeps its lists the same length.
        for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
            if (a[i] != b[i]) {
                // Index 0 holds the hash of frame 1, so a difference at index 436 is reported as
                // frame 437.
                return static_cast<int>(i) + 1;
            }
        }
        return std::nullopt;
    }

    testing_support::TempFolder folder;
};

TEST_F(ReplayTest, TwoRunsOfOneSeedAgreeOnEveryFrame) {
    const std::optional<int> differs = FirstDifferentFrame(Run(7), Run(7));
    // The message is evaluated only when the check fails, and then there is a value to
    // dereference.
    EXPECT_FALSE(differs) << "the runs went apart at frame " << *differs;
    EXPECT_EQ(FirstDifferentFrame(Run(7), Run(8)), 1) << "another seed is another run from the start";
}

struct Meddling {
    const char* name;
    std::function<void(engine::World&)> apply;
};

class ReplayDivergence : public ReplayTest, public testing::WithParamInterface<Meddling> {};

TEST_P(ReplayDivergence, IsNamedByItsFrame) {
    // Has to lie between 1 and kFrames, or the disturbance would never be applied.
    constexpr int kMeddledFrame = 437;
    const auto meddle = [](engine::World& world, int frame) {
        if (frame == kMeddledFrame) {
            GetParam().apply(world);
        }
    };
    // Checks both directions: the 436 frames before the change still agree, and the change reaches
    // the hash without delay.
    EXPECT_EQ(FirstDifferentFrame(Run(7), Run(7, meddle)), kMeddledFrame);
}

// The last argument names each case after its entry. GoogleTest accepts only letters, digits and
// underscores there, so the names have no spaces.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ReplayDivergence,
    testing::Values(Meddling{"OneExtraRandomDraw", [](engine::World& world) { world.random().Value(); }},
                    Meddling{"ThePlayerAMillimetreAside",
                             [](engine::World& world) {
                                 engine::Node& player = world.scene().FindWithTag("Player")->node();
                                 player.SetPosition(player.position() + glm::vec3(0.001f, 0, 0));
                             }},
                    Meddling{"AGuardHurt",
                             [](engine::World& world) {
                                 world.scene().FindObjectOfType<Mindrel::Mindrels>()->SubtractHealthValue(1);
                             }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReplayTest, TheRunnerPrintsTheHashEveryNFrames) {
    app::Options options = SandboxOptions(7);
    options.seconds = 1;
    // One second is 60 frames, so an interval of 20 prints at frames 20, 40 and 60, the three
    // lines expected below.
    options.hashEvery = 20;
    std::ostringstream out, errors;
    ASSERT_EQ(app::RunHeadless(options, out, errors), 0) << errors.str();
    std::vector<std::string> hashLines;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
        if (line.find("hash: frame ") != std::string::npos) {
            // Cuts off whatever the runner prints before the hash text, so the checks can compare
            // from its first character.
            hashLines.push_back(line.substr(line.find("hash: ")));
        }
    }
    ASSERT_EQ(hashLines.size(), 3u) << out.str();
    EXPECT_TRUE(hashLines[0].starts_with("hash: frame 20 "));
    EXPECT_TRUE(hashLines[2].starts_with("hash: frame 60 "));
    // The hash has 64 bits, which fill 16 hexadecimal digits; the fixed width keeps the lines
    // equally long.
    EXPECT_EQ(hashLines[0].size(), std::string("hash: frame 20 ").size() + 16);

    std::string error;
    EXPECT_FALSE(app::ParseOptions({"--hash-every", "0"}, error));
    EXPECT_EQ(error, "--hash-every needs a whole number of frames from 1 to 4294967295, not \"0\"");
}

}  // namespace
