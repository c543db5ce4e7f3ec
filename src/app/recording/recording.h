// A played session as a file (docs/recordings.md): JSON Lines, a header and then, frame by frame, the input
// that differs from the frame before and the controls used before it, each scene load, and the world's state
// hash with each of those frames and every 60 frames. Replayed, it tells the same story, and the hashes show
// where it does not.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/hands.h"
#include "engine/input.h"
#include "engine/preferences.h"

namespace app {

inline constexpr const char* kRecordingFormat = "hideout-recording";
inline constexpr int kRecordingVersion = 1;
inline constexpr uint64_t kRecordingHashEvery = 60;
// No line a game writes comes near it; a longer one is not a recording's.
inline constexpr size_t kRecordingMaxLine = size_t{1} << 20;

// How the session began: what a replay needs to start the same world.
struct RecordingHeader {
    std::string game;   // the game's version
    std::string scene;  // the first scene's file: relative to the data folder, absolute when outside it
    int index = -1;     // its index in the build list when it was loaded by it, as scene 0 is by default
    uint32_t seed = 1;
    float dt = 1.0f / 60;
    float difficulty = 1;
    glm::ivec2 screen{0};  // the screen's size in pixels as the session began
    std::map<std::string, engine::Preferences::Value> preferences;  // as the session began
    std::vector<std::string> buildList;
    std::map<std::string, std::string> build;  // engine::BuildVersions() of the recording build
};

// A frame whose input differs from the one before, or before which controls were used or the screen
// changed size.
struct RecordedFrame {
    uint64_t frame = 0;
    engine::Input::Frame input;
    std::vector<ControlUse> uses;      // between the frame before and this one, in order
    std::optional<glm::ivec2> screen;  // the screen's new size
    // The state hash as the frame ended: a frame played with other input is named by its own frame.
    std::optional<uint64_t> state;
    size_t line = 0;  // in the file, for messages
};

// What the world must be at the end of a frame: a scene just loaded, or a state hash.
struct RecordedCheck {
    uint64_t frame = 0;
    size_t line = 0;  // in the file, for messages
    std::optional<uint64_t> hash;
    std::string scene;  // the loaded scene's name, when there is no hash
    int buildIndex = -1;
};

struct Recording {
    RecordingHeader header;
    std::vector<RecordedFrame> frames;
    std::vector<RecordedCheck> checks;
    uint64_t lastFrame = 0;  // the last frame the file speaks of: its end line's, or its last line's
    bool ended = false;      // it has its end line: the session was closed, or saved while it went on
    bool cut = false;        // its last line was cut short (the session stopped while writing it)
    size_t lines = 0;        // whole lines read
};

}  // namespace app
