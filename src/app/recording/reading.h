// Reads a recording file whole and checks every line before a replay starts: a file that is not a
// recording, of another format version, with a line that is not JSON or too long, a frame number going
// backwards or a field that does not hold what it should is refused with one message naming the file and
// the line. A file whose last line was cut (the session stopped while writing it) is read up to its last
// whole line.
#pragma once

#include <cstdint>
#include <filesystem>

#include "app/recording/recording.h"
#include "engine/status.h"

namespace app {

// The largest recording a replay reads: some six hours of play with the mouse moving every frame.
inline constexpr std::uintmax_t kMaxRecordingBytes = std::uintmax_t{128} << 20;

engine::Status ReadRecording(const std::filesystem::path& file, Recording& recording);

}  // namespace app
