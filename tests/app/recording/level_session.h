// A headless session of the level from its file, the bot playing and a recorder hearing it, set up as
// `hideout --headless --scene data/scenes/level.json --record FILE` sets one up.
#pragma once

#include <optional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/bot/bot.h"
#include "app/hands.h"
#include "app/headless.h"
#include "app/options.h"
#include "app/recording/session_recorder.h"
#include "app/timeline.h"
#include "engine/world.h"
#include "register_all_types.h"

namespace recording_testing {

class LevelSession {
public:
    LevelSession(uint32_t seed, app::BotMode mode)
        : world_(seed),
          bot_(
              mode, [](const std::string&) {}, hands_) {
        hideout::ResetAllStatics();
        app::Options options;
        options.headless = true;
        options.scene = "data/scenes/level.json";
        options.dataFolder = "data";
        options.seed = seed;
        app::RecordingHeader header;
        EXPECT_TRUE(app::PrepareWorld(options, world_, out_, errors_, &header)) << errors_.str();
        recorder_.emplace(world_, hands_, header);
    }

    // Plays `seconds` of game time with `driver` at the controls: the bot, or one that wraps it.
    void Play(app::Driver& driver, float seconds) {
        app::RunFrames(world_, &driver, timeline_, seconds, 1.0f / 60, [] {});
    }

    engine::World& world() { return world_; }
    app::Bot& bot() { return bot_; }
    app::SessionRecorder& recorder() { return *recorder_; }
    // The log the session printed.
    std::string log() const { return out_.str(); }

private:
    std::ostringstream out_, errors_;
    engine::World world_;
    app::Hands hands_;
    app::Bot bot_;
    app::Timeline timeline_{[](const std::string&) {}};
    std::optional<app::SessionRecorder> recorder_;
};

}  // namespace recording_testing
