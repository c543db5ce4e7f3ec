// Records a session as it is played (docs/recordings.md): the header first, then for each frame the input
// as the frame began when it differs from the frame before (with the controls used and the screen's new
// size since, and the state hash as the frame ended), each scene load and the state hash every 60 frames. The
// lines go to a file, appended and flushed at least once a second so that a crash loses at most the last
// second, and to memory, up to a cap, for the window to save after the fact.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/recording/recording.h"
#include "engine/status.h"

namespace engine {
class World;
}

namespace app {

struct Options;

// How the session `world` is about to play begins: the options it runs with, and the world's preferences,
// build list and screen as they stand.
RecordingHeader HeaderOf(const Options& options, engine::World& world);

class SessionRecorder {
public:
    // Hears the world's frames and the hands' uses from now on; the world's current scene is the first.
    SessionRecorder(engine::World& world, Hands& hands, RecordingHeader header);
    ~SessionRecorder();
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    // Writes the session to `file` (replacing one there), from its header on.
    engine::Status WriteTo(const std::filesystem::path& file);
    // Keeps the session in memory as well, up to `cap` bytes: past it, the recording in memory stops at the
    // last whole frame it holds, with one warning in the world's log.
    void KeepInMemory(size_t cap);

    // The session so far as a file of its own holds it: what memory keeps, with an end line.
    std::string Snapshot() const;
    // Writes the end line to the file, flushes and closes it; whether every write went through.
    engine::Status Finish();

private:
    void FrameBegan();
    void FrameEnded();
    void WriteToFile(std::string_view text);
    void KeepFrameInMemory();

    engine::World& world_;
    std::shared_ptr<SessionRecorder*> self_;  // the world and the hands hold it weakly
    std::string header_;
    RecordedFrame frame_;  // the one being recorded; its lists keep their capacity
    bool inputChanged_ = false;
    engine::Input::Frame lastInput_;
    std::vector<ControlUse> pendingUses_;  // since the last frame began
    glm::ivec2 lastScreen_;
    std::string lines_;  // the current frame's, written as it ends
    uint64_t sceneLoads_;
    uint64_t lastFrame_ = 0;  // the last frame written whole

    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file_{nullptr, std::fclose};
    std::filesystem::path fileName_;
    engine::Status fileStatus_ = engine::Status::Ok();
    std::chrono::steady_clock::time_point lastFlush_;

    std::string memory_;
    size_t memoryCap_ = 0;
    bool keepInMemory_ = false;
    uint64_t memoryLastFrame_ = 0;
};

}  // namespace app
