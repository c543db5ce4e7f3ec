/*
 * Makes a world from the options or from a recording, runs it frame by frame and writes what
 * happens as stamped lines. RunHeadless leads: StartWorld returns a world with its scene loaded,
 * listeners are attached to it, RunFrames steps it, and the outcome, the optional history and the
 * summary follow. The listeners keep references to the output stream and to locals of RunHeadless,
 * so those have to last as long as frames are run. Listeners on a scene's agents belong to that
 * scene and are attached again after each load.
 */
#include "app/headless.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>

#include "agent/base_state.h"
#include "agent/mindrels.h"
#include "agent/switch_history.h"
#include "app/bot/bot.h"
#include "app/playtest/run_record.h"
#include "app/recording/replay.h"
#include "app/recording/session_recorder.h"
#include "app/sound/recorder.h"
#include "app/timeline.h"
#include "engine/engine.h"
#include "engine/printable_text.h"
#include "tools/scene_check.h"
#include "touch/player_device.h"

namespace app {

namespace {

// The game's own data, found from where the executable is, whatever the working folder: installed, it is
// share/hideout/data beside bin/; in a build tree, the source tree's data/ above the build folder.
std::filesystem::path InstalledDataFolder() {
    // With an error code read_symlink does not throw. Where /proc is missing the fallback is the
    // relative "data", which depends on the working folder.
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return "data";
    }
    // The installed layout is searched for first, so it wins where both layouts would be found.
    for (const char* data : {"share/hideout/data", "data"}) {
        if (std::filesystem::path found = tools::FindUpwards(executable.parent_path(), data);
            !found.empty()) {
            return found;
        }
    }
    return "data";
}

}  // namespace

std::filesystem::path FindDataFolder(const Options& options) {
    // A folder given by hand is returned as it is, without a look at whether it exists.
    if (!options.dataFolder.empty()) {
        return options.dataFolder;
    }
    if (!options.scene.empty()) {
        // The path is made absolute first because a bare file name has an empty parent path, which
        // would leave nothing to search upwards from.
        if (std::filesystem::path found =
                tools::FindUpwards(std::filesystem::absolute(options.scene).parent_path(), "");
            !found.empty()) {
            return found;
        }
    }
    return InstalledDataFolder();
}

namespace {

// One timeline line per completed state switch of every brain of the loaded scene, with the trigger that
// made it: "switch: Guard: Patrol -> Seek (Line Of Sight)".
void FollowStateSwitches(engine::World& world, std::ostream& out) {
    std::vector<Mindrel::Mindrels*> brains;
    world.scene().FindObjectsOfType(brains);
    for (Mindrel::Mindrels* brain : brains) {
        // The handler keeps a Ref and tests it at each call, so a brain that is gone gives "?" and
        // no cause. The world and the stream are held by plain reference and must outlive the
        // handler.
        engine::Ref<Mindrel::Mindrels> ref = brain;
        brain->onStateChanged.Add([ref, &world, &out](Mindrel::BaseState* next,
                                                      Mindrel::BaseState* previous) {
            const std::string agent = ref ? ref->object().name() : "?";
            const Mindrel::BaseTrigger* cause = ref ? ref->switchCause() : nullptr;
            out << Stamp(world.time().gameTime) << " switch: "
                << engine::PrintableText(agent + ": " + Mindrel::SwitchText(previous, next, cause)) << '\n';
        });
    }
}

// "agent history:", then each agent's switches (Mindrel::SwitchHistory), escaped like the timeline.
void PrintHistory(const Mindrel::SwitchHistory& history, std::ostream& out) {
    // The history is written to memory and split before it is escaped: the line breaks between
    // entries stay real ones, and only the text within each line goes through PrintableText.
    std::ostringstream written;
    history.Write(written);
    std::istringstream lines(written.str());
    out << "agent history:\n";
    for (std::string line; std::getline(lines, line);) {
        out << engine::PrintableText(line) << '\n';
    }
}

// The file preferences are kept in; empty: in memory only. A run the bot plays is a simulation: unless it
// is given a file, it neither reads nor changes the player's own preferences, so a seed tells the same story
// on every machine. A replay starts from the recording's.
std::filesystem::path PreferencesFile(const Options& options) {
    if (!options.preferences.empty()) {
        return options.preferences;
    }
    // Giving --bot counts even in the window and even for the default mode, since botGiven is
    // tested and not the mode. The empty path returned for a simulation is what makes SetUpWorld
    // skip the opening of a file.
    const bool simulated = options.headless || options.botGiven || !options.replay.empty();
    return simulated ? std::filesystem::path() : engine::Preferences::DefaultFile();
}

}  // namespace

bool SetUpWorld(const Options& options, engine::World& world, std::ostream& out, std::ostream& errors) {
    world.SetDataFolder(FindDataFolder(options));
    // Both of these are static, shared by every world in the process, so setting up a second world
    // with other options changes them for the first one too.
    Mindrel::BaseState::difficulty = options.difficulty;
    touch::PlayerDevice::onScreenControls = options.touchControls;
    // The sink is in place before the preferences open and the scene loads, so that what those
    // steps log reaches the timeline. It holds `out` by reference.
    world.log().SetSink([&out](const engine::LogLine& line) {
        out << Stamp(line.gameTime) << ' ' << engine::LogLevelName(line.level) << ": " << line.text << '\n';
    });
    const std::filesystem::path preferences = PreferencesFile(options);
    const engine::Status opened =
        preferences.empty() ? engine::Status::Ok() : world.preferences().Open(preferences, world.log());
    if (!opened.ok()) {
        errors << "hideout: " << engine::PrintableText(opened.message()) << '\n';
        return false;
    }
    return true;
}

bool LoadFirstScene(const Options& options, engine::World& world, std::ostream& errors) {
    const engine::Status loaded =
        options.scene.empty() ? world.LoadSceneByIndex(0) : world.LoadScene(options.scene);
    if (!loaded.ok()) {
        errors << "hideout: " << engine::PrintableText(loaded.message()) << '\n';
        return false;
    }
    return true;
}

bool PrepareWorld(const Options& options, engine::World& world, std::ostream& out, std::ostream& errors,
                  RecordingHeader* header) {
    if (!SetUpWorld(options, world, out, errors)) {
        return false;
    }
    if (header) {
        *header = HeaderOf(options, world);
    }
    return LoadFirstScene(options, world, errors);
}

std::unique_ptr<engine::World> StartWorld(const Options& options, Recording& recording,
                                          RecordingHeader& header, std::ostream& out, std::ostream& errors,
                                          int& failed) {
    const bool replaying = !options.replay.empty();
    // Set before anything can fail, so each null return below already carries its exit code. It is
    // not cleared on success, and means something only when the result is null.
    failed = replaying ? 2 : 1;
    if (replaying && !ReadReplay(options.replay, recording, out, errors)) {
        return nullptr;
    }
    // The seed goes in at construction, which is why the recording has to be read before the world
    // is made.
    auto world = std::make_unique<engine::World>(replaying ? recording.header.seed : options.seed);
    const bool ready = replaying ? PrepareReplay(options, recording, *world, out, errors)
                                 : PrepareWorld(options, *world, out, errors, &header);
    // Inside a conditional expression the local is not moved implicitly, and a unique_ptr cannot
    // be copied, so the move has to be spelled out.
    return ready ? std::move(world) : nullptr;
}

void RunFrames(engine::World& world, Driver* driver, Timeline& timeline, float seconds, float dt,
               const std::function<void()>& sceneLoaded) {
    SceneWatch followed;
    // The answer for the scene already loaded is dropped: RunHeadless has attached its listeners
    // to that one, and calling sceneLoaded for it would attach them twice and print each switch
    // twice.
    followed.Changed(world);
    const double end = world.time().gameTime + seconds;
    const double realEnd = world.time().realTime + 2.0 * seconds;
    // One look before the first frame, so the timeline also sees the state the run starts from.
    timeline.Check(world);
    // The half frame absorbs rounding in the summed game time. For 10 s at 1/60 the limit is about
    // 9.9917: after 599 frames the time is 9.9833 and one more runs, after 600 it is about 10 and
    // the loop ends, even if the sum came out slightly below 10.
    while (world.time().gameTime < end - dt * 0.5 && world.time().realTime < realEnd &&
           !(driver && driver->ended()) && !world.quitRequested()) {
        if (driver) {
            driver->Think(world);
        }
        world.Step(dt);
        if (followed.Changed(world)) {
            sceneLoaded();
        }
        timeline.Check(world);
    }
}

namespace {

// The session's recording, with --record: false (with one line on `errors`) when its file cannot be made.
bool StartRecording(const Options& options, const RecordingHeader& header, engine::World& world, Hands& hands,
                    std::optional<SessionRecorder>& session, std::ostream& errors) {
    if (options.record.empty()) {
        return true;
    }
    // Built in place in the caller's optional, which stays empty without --record; RunHeadless
    // takes an empty one as nothing to finish.
    session.emplace(world, hands, header);
    if (const engine::Status opened = session->WriteTo(options.record); !opened.ok()) {
        errors << "hideout: " << engine::PrintableText(opened.message()) << '\n';
        return false;
    }
    return true;
}

// `every` must not be 0, as it is a divisor; RunHeadless calls this only for values above 0. The
// hash is padded to 16 digits so that the lines of two runs compare as text. The longest line is
// 12 + 20 + 1 + 16 = 49 characters, which fits the buffer with its terminator.
void FollowHashes(engine::World& world, uint32_t every, std::ostream& out) {
    world.frameEnded().Add([&out, every](engine::World& ended) {
        if (ended.time().frameCount % every == 0) {
            char line[64];
            std::snprintf(line, sizeof line, "hash: frame %llu %016llx",
                          static_cast<unsigned long long>(ended.time().frameCount),
                          static_cast<unsigned long long>(ended.StateHash()));
            out << Stamp(ended.time().gameTime) << ' ' << line << '\n';
        }
    });
}

// The rate is frames over wall time, so 600 frames in 0.5 s print as 1200; a wall time of 0 prints
// a rate of 0 instead of dividing by it.
void PrintSummary(const engine::World& world, double wall, std::ostream& out) {
    char summary[160];
    std::snprintf(summary, sizeof summary,
                  "frames %llu, game %.3f s, wall %.3f s, %.0f frames per wall second\n",
                  static_cast<unsigned long long>(world.time().frameCount), world.time().gameTime, wall,
                  wall > 0 ? static_cast<double>(world.time().frameCount) / wall : 0.0);
    out << summary;
}

}  // namespace

int RunHeadless(const Options& options, std::ostream& out, std::ostream& errors) {
    Recording recording;
    RecordingHeader header;
    int failed = 0;
    const std::unique_ptr<engine::World> started =
        StartWorld(options, recording, header, out, errors, failed);
    if (!started) {
        return failed;
    }
    engine::World& world = *started;
    const bool replaying = !options.replay.empty();
    FollowStateSwitches(world, out);
    Mindrel::SwitchHistory history;
    if (options.agentHistory) {
        history.Follow(world.scene());
    }
    // Declared after the world, so destroyed before it. The frame handler below refers to this
    // local, so no frame may run once the function is returning.
    Recorder sound;
    if (!options.recordSound.empty()) {
        if (!sound.Open(options.recordSound, errors)) {
            return 1;
        }
        world.frameEnded().Add([&sound](engine::World& ended) { sound.Frame(ended); });
    }
    if (options.hashEvery > 0) {
        FollowHashes(world, options.hashEvery, out);
    }
    // Taken after the world is loaded, so loading does not count in the frame rate. The clock is a
    // steady one, which changes to the system time do not move.
    const auto wallStart = std::chrono::steady_clock::now();
    playtest::RunRecorder record(world, options.runReport);
    // The timeline and the bot share this one outlet: the printed line is escaped, while the run
    // record hears it as it was said.
    const auto say = [&](const std::string& line) {
        out << Stamp(world.time().gameTime) << ' ' << engine::PrintableText(line) << '\n';
        record.Hear(line);
    };
    Timeline timeline(say);
    // The same hands go to the session recorder and to the bot, so they are made before either.
    Hands hands;
    std::optional<SessionRecorder> session;
    if (!StartRecording(options, header, world, hands, session, errors)) {
        return 1;
    }
    std::optional<Replay> replay;
    if (replaying) {
        replay.emplace(recording, options.replay, world);
    }
    const std::unique_ptr<Driver> bot = replaying ? nullptr : MakeBot(options.bot, say, hands);
    // Points into one of the two locals above, or is null when there is neither a replay nor a
    // bot; RunFrames and the outcome below both allow for null.
    Driver* const driver = replay ? &*replay : bot.get();
    RunFrames(world, driver, timeline, replay ? replay->seconds() : options.seconds,
              replaying ? recording.header.dt : options.dt, [&] {
                  // A loaded scene brings agents that nothing listens to yet.
                  FollowStateSwitches(world, out);
                  if (options.agentHistory) {
                      history.Follow(world.scene());
                  }
              });
    // Finished straight after the last frame, but its status is held back to the end, so that a
    // failure here does not keep the outcome from being printed.
    const engine::Status sessionClosed = session ? session->Finish() : engine::Status::Ok();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const char* ended = driver ? driver->ended() : nullptr;
    // Whatever stops the frames without the driver having ended, a quit as well as either time
    // limit, is reported as "time is up".
    const std::string outcome = ended ? ended : "time is up";
    out << "outcome: " << outcome << '\n';
    if (options.agentHistory) {
        PrintHistory(history, out);
    }
    const int verdict = replay ? replay->Verdict(world, out) : 0;
    if (!record.Finish(outcome.c_str(), errors)) {
        return 1;
    }
    PrintSummary(world, wall, out);
    // Building the list closes the sound file even when the session failed to finish. The first
    // failure in list order is the one reported, and its 1 replaces the replay's verdict.
    for (const engine::Status& closed :
         {sessionClosed, options.recordSound.empty() ? engine::Status::Ok() : sound.Close()}) {
        if (!closed.ok()) {
            errors << "hideout: " << engine::PrintableText(closed.message()) << '\n';
            return 1;
        }
    }
    return verdict;
}

}  // namespace app
