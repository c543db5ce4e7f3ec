/*
 * Builds each log line once, with its text made printable and the game time stamped on it, then
 * offers it to the sink and keeps it if keeping is on; searches and counts see the kept lines
 * only.
 */
#include "engine/log.h"

#include <algorithm>

#include "engine/printable_text.h"

namespace engine {

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view text) {
    LogLine line{level, PrintableText(text), gameTime_ ? *gameTime_ : 0.0};
    if (sink_) {
        sink_(line);
    }
    // Keeping comes after the sink, which needs the text that the move takes away.
    if (keepLines_) {
        lines_.push_back(std::move(line));
    }
}

bool Log::Contains(LogLevel level, std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& line) { return line.level == level && line.text == text; });
}

size_t Log::Count(LogLevel level) const {
    return std::count_if(lines_.begin(), lines_.end(),
                         [&](const LogLine& line) { return line.level == level; });
}

void Log::SetSink(Sink sink, bool keepLines) {
    sink_ = std::move(sink);
    // With no sink, lines are kept whatever the caller asked.
    keepLines_ = keepLines || !sink_;
}

}  // namespace engine
