#include "app/recording/session_recorder.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include "agent/base_state.h"
#include "app/options.h"
#include "app/recording/writing.h"
#include "engine/build_versions.h"
#include "engine/media/screen.h"
#include "engine/world.h"

#ifndef HIDEOUT_VERSION
#define HIDEOUT_VERSION "unknown"
#endif

namespace app {

namespace {

constexpr auto kFlushEvery = std::chrono::seconds(1);

glm::ivec2 Screen() {
    return {engine::Screen::width, engine::Screen::height};
}

// The first scene's file as the data folder's build list names its scenes: relative to it when it is inside.
std::string FirstScene(const Options& options, const engine::World& world) {
    if (options.scene.empty()) {
        return world.buildList().empty() ? std::string() : world.buildList().front();
    }
    std::error_code error;
    const std::filesystem::path relative =
        std::filesystem::relative(options.scene, world.dataFolder(), error);
    const bool inside = !error && !relative.empty() && *relative.begin() != "..";
    return (inside ? relative : std::filesystem::absolute(options.scene, error)).generic_string();
}

}  // namespace

RecordingHeader HeaderOf(const Options& options, engine::World& world) {
    if (world.buildList().empty()) {
        (void)world.LoadBuildList();  // a data folder without one records an empty list
    }
    RecordingHeader header;
    header.game = HIDEOUT_VERSION;
    header.scene = FirstScene(options, world);
    header.index = options.scene.empty() ? 0 : -1;
    header.seed = options.seed;
    header.dt = options.dt;
    header.difficulty = Mindrel::BaseState::difficulty;
    header.screen = Screen();
    header.preferences = world.preferences().entries();
    header.buildList = world.buildList();
    header.build = engine::BuildVersions();
    return header;
}

SessionRecorder::SessionRecorder(engine::World& world, Hands& hands, RecordingHeader header)
    : world_(world),
      self_(std::make_shared<SessionRecorder*>(this)),
      header_(HeaderLine(header)),
      lastScreen_(header.screen),
      sceneLoads_(world.sceneLoads()) {  // the first scene is the header's
    lastFrame_ = world.time().frameCount;
    const std::weak_ptr<SessionRecorder*> self = self_;
    world.frameServices().Add([self](engine::World&) {
        if (const auto recorder = self.lock()) {
            (*recorder)->FrameBegan();
        }
    });
    world.frameEnded().Add([self](engine::World&) {
        if (const auto recorder = self.lock()) {
            (*recorder)->FrameEnded();
        }
    });
    hands.used().Add([self](const ControlUse& use) {
        if (const auto recorder = self.lock()) {
            (*recorder)->pendingUses_.push_back(use);
        }
    });
}

SessionRecorder::~SessionRecorder() = default;

engine::Status SessionRecorder::WriteTo(const std::filesystem::path& file) {
    fileName_ = file;
    file_.reset(std::fopen(file.c_str(), "wb"));
    if (!file_) {
        fileStatus_ =
            engine::Status::Fail(file.string() + ": cannot be written (" + std::strerror(errno) + ")");
        return fileStatus_;
    }
    lastFlush_ = {};  // the header goes out at once
    WriteToFile(header_);
    return fileStatus_;
}

void SessionRecorder::KeepInMemory(size_t cap) {
    keepInMemory_ = true;
    memoryCap_ = cap;
    memory_.reserve(cap);  // once: what the session takes is the cap, not the string's doubling past it
    memory_ = header_;
    memoryLastFrame_ = lastFrame_;
}

// The input as the frame began (after its writers, before anything reads it), the controls used since the
// frame before and the screen's size; its line waits for the state hash as the frame ends.
void SessionRecorder::FrameBegan() {
    frame_.frame = world_.time().frameCount;
    world_.input().Read(frame_.input);
    frame_.uses.swap(pendingUses_);
    pendingUses_.clear();
    frame_.screen.reset();
    if (Screen() != lastScreen_) {
        frame_.screen = lastScreen_ = Screen();
    }
    inputChanged_ = frame_.input != lastInput_ || !frame_.uses.empty() || frame_.screen;
}

void SessionRecorder::FrameEnded() {
    const uint64_t frame = world_.time().frameCount;
    if (inputChanged_) {
        frame_.state = world_.StateHash();
        AppendFrameLine(lines_, frame_);
        std::swap(lastInput_, frame_.input);
        inputChanged_ = false;
    }
    if (world_.sceneLoads() != sceneLoads_) {
        sceneLoads_ = world_.sceneLoads();
        AppendSceneLine(lines_, frame, world_.scene().name(), world_.scene().buildIndex());
    }
    if (frame % kRecordingHashEvery == 0) {
        AppendHashLine(lines_, frame, world_.StateHash());
    }
    lastFrame_ = frame;
    WriteToFile(lines_);
    KeepFrameInMemory();
    lines_.clear();
}

// Appends; flushes when the last flush is a second old. A failed write ends the file with one error line.
void SessionRecorder::WriteToFile(std::string_view text) {
    if (!file_) {
        return;
    }
    bool written = std::fwrite(text.data(), 1, text.size(), file_.get()) == text.size();
    if (const auto now = std::chrono::steady_clock::now(); written && now - lastFlush_ >= kFlushEvery) {
        written = std::fflush(file_.get()) == 0;
        lastFlush_ = now;
    }
    if (!written) {
        fileStatus_ =
            engine::Status::Fail(fileName_.string() + ": could not write the recording (" +
                                 std::strerror(errno) + "); it stops at frame " + std::to_string(lastFrame_));
        world_.log().Error(fileStatus_.message());
        file_.reset();
    }
}

void SessionRecorder::KeepFrameInMemory() {
    if (!keepInMemory_) {
        return;
    }
    if (memory_.size() + lines_.size() > memoryCap_) {
        keepInMemory_ = false;
        world_.log().Warning("The session's recording in memory is full (" +
                             std::to_string(memoryCap_ >> 20) + " MiB); it keeps the session up to frame " +
                             std::to_string(memoryLastFrame_));
        return;
    }
    memory_ += lines_;
    memoryLastFrame_ = lastFrame_;
}

std::string SessionRecorder::Snapshot() const {
    std::string snapshot = memory_;
    AppendEndLine(snapshot, memoryLastFrame_);
    return snapshot;
}

engine::Status SessionRecorder::Finish() {
    if (file_) {
        std::string end;
        AppendEndLine(end, lastFrame_);
        lastFlush_ = {};  // the last line is flushed with it
        WriteToFile(end);
        if (file_ && std::fclose(file_.release()) != 0) {
            fileStatus_ = engine::Status::Fail(fileName_.string() + ": could not write the recording (" +
                                               std::strerror(errno) + ")");
        }
    }
    return fileStatus_;
}

}  // namespace app
