// Writes the lines of a recording (docs/recordings.md), each ending in a newline. A frame's lines are
// appended to a string whose capacity is kept, so that recording a frame allocates nothing once it has grown.
#pragma once

#include <cstdint>
#include <string>

#include "app/recording/recording.h"

namespace app {

std::string HeaderLine(const RecordingHeader& header);
void AppendFrameLine(std::string& out, const RecordedFrame& frame);
void AppendSceneLine(std::string& out, uint64_t frame, const std::string& scene, int buildIndex);
void AppendHashLine(std::string& out, uint64_t frame, uint64_t hash);
// The session ends after this frame: closed, or saved while it went on.
void AppendEndLine(std::string& out, uint64_t frame);

}  // namespace app
