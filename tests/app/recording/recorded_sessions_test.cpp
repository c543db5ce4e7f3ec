// The level's story held by recorded sessions (tests/app/recording/sessions/): a catch and the second chance,
// a finish, and a pause over the question board. Each replays with every state hash matching and tells what
// it was recorded for; a change that alters the story fails here with the frame where it went apart. When
// the change is meant, scripts/rerecord records them anew: with HIDEOUT_RERECORD=1 this test is their
// recorder.
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/headless.h"
#include "app/options.h"
#include "app/recording/level_session.h"
#include "engine/world.h"
#include "game/objectives/morv_questionning_manager.h"
#include "kit/interaction_manager.h"
#include "register_all_types.h"
#include "touch/keys.h"
#include "touch/touch_input.h"

namespace {

const std::filesystem::path kSessions = "tests/app/recording/sessions";

// The bot, with a person's finger on Esc: as soon as the board's question is up, the game is paused, and
// stays so for two seconds; then the bot, finding the pause menu, resumes and answers.
class PauseOverTheBoard : public app::Driver {
public:
    explicit PauseOverTheBoard(app::Driver& bot) : bot_(bot) {}

    void Think(engine::World& world) override {
        const uint64_t frame = world.time().frameCount;
        if (!pressedAt_ && BoardUp(world)) {
            touch::SetKey(world, touch::keys::Escape, true);
            pressedAt_ = frame;
            return;
        }
        if (pressedAt_ && frame == *pressedAt_ + 1) {
            touch::SetKey(world, touch::keys::Escape, false);
        }
        if (!pressedAt_ || frame > *pressedAt_ + kPausedFrames) {
            bot_.Think(world);
        }
    }
    const char* ended() const override { return bot_.ended(); }

private:
    static constexpr uint64_t kPausedFrames = 120;

    static bool BoardUp(engine::World& world) {
        const kit::InteractionManager* interaction = kit::InteractionManager::Instance();
        return world.scene().FindObjectOfType<game::MorvQuestionningManager>() && interaction &&
               interaction->inCutScene();
    }

    app::Driver& bot_;
    std::optional<uint64_t> pressedAt_;
};

struct Session {
    const char* name;
    app::BotMode bot;
    uint32_t seed;
    float seconds;
    bool pauseOverTheBoard;
    std::vector<std::string> story;  // timeline lines the replay tells, in this order
};

std::filesystem::path FileOf(const Session& session) {
    return kSessions / (std::string(session.name) + ".jsonl");
}

// Plays the session as `hideout --headless --scene data/scenes/level.json --bot ... --record FILE` does.
void Record(const Session& session) {
    recording_testing::LevelSession played(session.seed, session.bot);
    ASSERT_TRUE(played.recorder().WriteTo(FileOf(session)).ok());
    PauseOverTheBoard pausing(played.bot());
    played.Play(session.pauseOverTheBoard ? static_cast<app::Driver&>(pausing) : played.bot(),
                session.seconds);
    ASSERT_TRUE(played.recorder().Finish().ok());
}

class RecordedSessions : public testing::TestWithParam<Session> {};

TEST_P(RecordedSessions, ReplayWithEveryHashMatchingAndTellTheirStory) {
    const Session& session = GetParam();
    if (std::getenv("HIDEOUT_RERECORD")) {
        Record(session);
    }
    hideout::ResetAllStatics();
    app::Options options;
    options.replay = FileOf(session).string();
    options.dataFolder = "data";
    std::ostringstream out, errors;
    const int code = app::RunHeadless(options, out, errors);
    const std::string told = out.str();
    ASSERT_EQ(code, 0) << told.substr(told.rfind("\nreplay: ") + 1) << errors.str()
                       << "If the level's story is meant to change, run scripts/rerecord.";
    size_t at = 0;
    for (const std::string& line : session.story) {
        at = told.find(line, at);
        ASSERT_NE(at, std::string::npos) << "the session no longer tells \"" << line << "\"; rerecorded, it "
                                         << "must be made to again:\n"
                                         << told;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Level, RecordedSessions,
    testing::Values(Session{"caught_and_second_chance",
                            app::BotMode::Caught,
                            1,
                            12,
                            false,
                            {"] caught\n", "reward: second chance", "playing, at the start"}},
                    Session{
                        "finish", app::BotMode::Win, 6, 150, false, {"notebook found 7/7", "] finished\n"}},
                    Session{"pause_over_board",
                            app::BotMode::Win,
                            1,
                            6,
                            true,
                            {"] paused\n", "] playing\n", "board answered"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
