/*
 * Plays a recording back through a world and finds the first place where the two part. ReadReplay
 * loads the file, PrepareReplay sets up the world and its first scene from the header, and a
 * Replay is then made on that world. Before each frame Think redoes the recorded control uses and
 * sets the input; as the frame ends, Check compares scene loads and state hashes with the recorded
 * ones. A difference is kept as text in `apart_`, which being non-empty also stops further checks,
 * and Verdict turns the outcome into a message and a result code.
 */
#include "app/recording/replay.h"

#include <cstdio>
#include <filesystem>
#include <ostream>
#include <variant>

#include "app/headless.h"
#include "app/options.h"
#include "app/recording/reading.h"
#include "app/timeline.h"
#include "engine/build_versions.h"
#include "engine/file_guard.h"
#include "engine/media/screen.h"
#include "engine/printable_text.h"
#include "engine/world.h"

#ifndef HIDEOUT_VERSION
#define HIDEOUT_VERSION "unknown"
#endif

namespace app {

namespace {

// Pads to 16 digits, the form in which recordings write hashes, so that a message can be matched
// with the file.
std::string Hex(uint64_t hash) {
    char text[20];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// Where this build differs from the recording's, one line each: the story may differ, and the replay says
// why before it starts.
void SayBuildDifferences(const RecordingHeader& header, std::ostream& out) {
    const auto say = [&](const std::string& what, const std::string& recorded, const std::string& here) {
        out << "replay: recorded with " << what << ' ' << engine::PrintableText(recorded)
            << "; this build has " << engine::PrintableText(here) << ": the story may differ\n";
    };
    if (header.game != HIDEOUT_VERSION) {
        say("hideout", header.game, HIDEOUT_VERSION);
    }
    const std::map<std::string, std::string> here = engine::BuildVersions();
    // Goes by the names this build has; one that the recording lacks is told as "no" and the name.
    for (const auto& [name, version] : here) {
        const auto recorded = header.build.find(name);
        if (recorded == header.build.end() || recorded->second != version) {
            say(name, recorded == header.build.end() ? "no " + name : recorded->second, version);
        }
    }
}

void SayFileState(const std::string& file, const Recording& recording, std::ostream& out) {
    if (recording.cut) {
        out << "replay: " << engine::PrintableText(file) << ": line " << recording.lines + 1
            << " was cut short (the session stopped while writing it); replaying up to line "
            << recording.lines << ", frame " << recording.lastFrame << '\n';
    } else if (!recording.ended) {
        out << "replay: " << engine::PrintableText(file)
            << ": no end line (the session stopped without closing it); replaying up to frame "
            << recording.lastFrame << '\n';
    }
}

void RestorePreferences(const RecordingHeader& header, engine::Preferences& preferences) {
    for (const auto& [key, value] : header.preferences) {
        std::visit(
            [&, &key = key](const auto& stored) {
                using Stored = std::decay_t<decltype(stored)>;
                // Each value goes back through the setter of its own type, so an int does not
                // return as a float. Text is the remaining case.
                if constexpr (std::is_same_v<Stored, int>) {
                    (void)preferences.SetInt(key, stored);
                } else if constexpr (std::is_same_v<Stored, float>) {
                    (void)preferences.SetFloat(key, stored);
                } else {
                    (void)preferences.SetString(key, stored);
                }
            },
            value);
    }
}

}  // namespace

// Differences between builds and a file without its end are only told; a file that ReadRecording
// refuses is what makes this false.
bool ReadReplay(const std::string& file, Recording& recording, std::ostream& out, std::ostream& errors) {
    if (const engine::Status read = ReadRecording(file, recording); !read.ok()) {
        errors << "hideout: " << engine::PrintableText(read.message()) << '\n';
        return false;
    }
    SayBuildDifferences(recording.header, out);
    SayFileState(file, recording, out);
    return true;
}

// The order matters: the world is set up from the header, then preferences and screen size are put
// in place, and only then is the first scene loaded, so that it starts with them.
bool PrepareReplay(const Options& options, const Recording& recording, engine::World& world,
                   std::ostream& out, std::ostream& errors) {
    const RecordingHeader& header = recording.header;
    Options replay = options;
    // Holds nothing but the data folder option, so that a scene given in `options` plays no part
    // in finding the folder.
    Options data;
    data.dataFolder = options.dataFolder;  // without a scene: --data, else the game's own
    replay.dataFolder = FindDataFolder(data).string();
    // A recording may come from anyone (a bug report): it names a scene of the data folder and reads nothing
    // else.
    if (const std::string fault = engine::DataPathFault(header.scene); !fault.empty()) {
        errors << "hideout: " << engine::PrintableText(options.replay) << ":1: the scene \""
               << engine::PrintableText(header.scene) << "\" is " << fault << '\n';
        return false;
    }
    const std::filesystem::path scene = std::filesystem::path(replay.dataFolder) / header.scene;
    std::error_code error;
    if (!std::filesystem::is_regular_file(scene, error)) {
        errors << "hideout: " << engine::PrintableText(options.replay) << ":1: the scene \""
               << engine::PrintableText(header.scene) << "\" is not in the data folder "
               << engine::PrintableText(replay.dataFolder) << '\n';
        return false;
    }
    // Index 0 leaves the scene empty, and the header's reader lets through no other index but -1,
    // which means by file.
    replay.scene =
        header.index == 0 ? std::string() : scene.string();  // scene 0 of the build list, or the file
    replay.seed = header.seed;
    replay.dt = header.dt;
    replay.difficulty = header.difficulty;
    if (!SetUpWorld(replay, world, out, errors)) {
        return false;
    }
    // Filled only if setting up the world has not done so, as the comparison below needs a list.
    if (world.buildList().empty()) {
        (void)world.LoadBuildList();  // as the recording's header took it
    }
    if (world.buildList() != header.buildList) {
        out << "replay: the data folder's build list differs from the recording's: the story may differ\n";
    }
    RestorePreferences(header, world.preferences());
    engine::Screen::width = header.screen.x;
    engine::Screen::height = header.screen.y;
    return LoadFirstScene(replay, world, errors);
}

// Make it after the first scene is loaded: the count of scene loads is taken here, and only later
// loads are held against the recording.
Replay::Replay(const Recording& recording, std::string file, engine::World& world)
    : recording_(recording),
      file_(std::move(file)),
      self_(std::make_shared<Replay*>(this)),
      sceneLoads_(world.sceneLoads()) {
    const std::weak_ptr<Replay*> self = self_;
    // The world keeps this listener, so it holds a weak pointer: once the Replay and its `self_`
    // are gone, lock() gives null and the call does nothing.
    world.frameEnded().Add([self](engine::World& ended) {
        if (const auto replay = self.lock()) {
            (*replay)->Check(ended);
        }
    });
    // With nothing left to play it is done at once, as for a file with only a header, whose last
    // frame is 0.
    done_ = recording.lastFrame <= world.time().frameCount;
}

Replay::~Replay() = default;

// Must run before every frame. It takes a recorded frame only when its number is exactly the next
// one, so a skipped call would leave `nextFrame_` waiting at a frame that has passed.
void Replay::Think(engine::World& world) {
    const uint64_t next = world.time().frameCount + 1;
    const std::vector<RecordedFrame>& frames = recording_.frames;
    if (nextFrame_ < frames.size() && frames[nextFrame_].frame == next) {
        const RecordedFrame& frame = frames[nextFrame_++];
        for (const ControlUse& use : frame.uses) {
            // The uses come before the frame's screen size and input, in their recorded order, and
            // the first that cannot be redone ends the step.
            if (!Redo(world, use)) {
                GoApart(world, "the recording uses \"" + use.control + "\" before frame " +
                                   std::to_string(next) + ", which the replay's " +
                                   (use.persistent ? "persistent scene" : "scene") + " does not have");
                return;
            }
        }
        if (frame.screen) {
            engine::Screen::width = frame.screen->x;
            engine::Screen::height = frame.screen->y;
        }
        reached_ = &frame;
    }
    // Recorded frames mark changes only, so the last one reached is given again until the next:
    // with frames 3 and 7 recorded, frames 3 to 6 all get the input of frame 3. Before the first
    // one the input is empty.
    world.input().BeginNextFrameAs(reached_ ? reached_->input : engine::Input::Frame{});
}

// Compares everything recorded for the frame that has just ended, and stops at the first
// difference. `done_` is set at the very end, so the last frame must pass its checks too.
void Replay::Check(engine::World& world) {
    if (done_ || !apart_.empty()) {
        return;
    }
    const uint64_t frame = world.time().frameCount;
    // The count is compared with the one from the previous check, so this tells of a load since
    // then.
    const bool loaded = world.sceneLoads() != sceneLoads_;
    sceneLoads_ = world.sceneLoads();
    // The hash on the input line is tested first, so that a difference is named before any scene
    // check of the same frame.
    if (reached_ && reached_->frame == frame && reached_->state &&
        !HashMatches(world, *reached_->state, reached_->line)) {
        return;
    }
    bool loadRecorded = false;
    // One frame may have several checks, such as a scene load and a hash; all of them are taken
    // here.
    for (; nextCheck_ < recording_.checks.size() && recording_.checks[nextCheck_].frame == frame;
         ++nextCheck_) {
        const RecordedCheck& check = recording_.checks[nextCheck_];
        const std::string line = " (line " + std::to_string(check.line) + ")";
        if (check.hash) {
            if (!HashMatches(world, *check.hash, check.line)) {
                return;
            }
        } else if (!loaded || world.scene().name() != check.scene ||
                   world.scene().buildIndex() != check.buildIndex) {
            GoApart(world, "the recording loads scene \"" + check.scene + "\" (index " +
                               std::to_string(check.buildIndex) + ")" + line + ", the replay " +
                               (loaded ? "loads \"" + world.scene().name() + "\"" : "loads none"));
            return;
        } else {
            loadRecorded = true;
        }
    }
    // The opposite case to the one in the loop: a load that the recording does not have also
    // counts as a difference.
    if (loaded && !loadRecorded) {
        GoApart(world, "the replay loads scene \"" + world.scene().name() + "\", the recording none");
        return;
    }
    done_ = frame >= recording_.lastFrame;
}

bool Replay::HashMatches(engine::World& world, uint64_t recorded, size_t line) {
    const uint64_t frame = world.time().frameCount;
    // An input line and a check line may both hold a hash of the same frame; the world is hashed
    // once for them. Each comparison still adds to `hashesMatched_`, so that frame counts twice.
    if (frame != hashedFrame_) {
        hash_ = world.StateHash();
        hashedFrame_ = frame;
    }
    if (hash_ != recorded) {
        GoApart(world, "the state hash is " + Hex(hash_) + ", the recording's " + Hex(recorded) + " (line " +
                           std::to_string(line) + "); they last matched at frame " +
                           std::to_string(lastGoodFrame_));
        return false;
    }
    ++hashesMatched_;
    lastGoodFrame_ = frame;
    return true;
}

// Only the numbers go through the fixed buffer; the scene's name can be of any length and is added
// to the string afterwards.
void Replay::GoApart(engine::World& world, const std::string& what) {
    char at[96];
    std::snprintf(at, sizeof at, "frame %llu (game time %.3f s, scene \"",
                  static_cast<unsigned long long>(world.time().frameCount), world.time().gameTime);
    apart_ = std::string(at) + world.scene().name() + "\"): " + what;
}

// Null while the replay is still going.
const char* Replay::ended() const {
    return !apart_.empty() ? "went apart" : done_ ? "replayed" : nullptr;
}

// Allows two frames beyond the last one: 600 frames at a frame time of 0.02 s give 602 * 0.02 =
// 12.04 s.
float Replay::seconds() const {
    return static_cast<float>(recording_.lastFrame + 2) * recording_.header.dt;
}

// Gives 0 when the whole recording was replayed and 1 otherwise. A replay that found no difference
// but stopped early also gives 1, since the remaining frames were not compared.
int Replay::Verdict(engine::World& world, std::ostream& out) const {
    std::string apart = apart_;
    if (apart.empty() && !done_) {
        apart = "frame " + std::to_string(world.time().frameCount) + ": the replay stopped (the game " +
                (world.quitRequested() ? "quit" : "ran out of time") +
                ") before the recording's last frame, " + std::to_string(recording_.lastFrame);
    }
    if (!apart.empty()) {
        out << "replay: " << engine::PrintableText(file_) << ": went apart at "
            << engine::PrintableText(apart) << '\n';
        return 1;
    }
    out << "replay: " << world.time().frameCount << " frames, " << hashesMatched_ << " state hashes match\n";
    return 0;
}

}  // namespace app
