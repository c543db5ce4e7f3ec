// The engine's log: information, warning and error lines, stamped with game time, kept and optionally sunk.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
    double gameTime;
};

const char* LogLevelName(LogLevel level);

class Log {
public:
    using Sink = std::function<void(const LogLine&)>;

    void Info(std::string_view text) { Write(LogLevel::Info, text); }
    void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    void Error(std::string_view text) { Write(LogLevel::Error, text); }
    // One line each: control characters in the text (a name from a scene file) are kept escaped.
    void Write(LogLevel level, std::string_view text);

    // Lines are kept unless a sink takes them; tests read them here.
    const std::vector<LogLine>& Lines() const { return lines_; }
    bool Contains(LogLevel level, std::string_view text) const;
    size_t Count(LogLevel level) const;
    void Clear() { lines_.clear(); }

    void SetSink(Sink sink, bool keepLines = false);
    void SetClock(const double* gameTime) { gameTime_ = gameTime; }

private:
    std::vector<LogLine> lines_;
    Sink sink_;
    bool keepLines_ = true;
    const double* gameTime_ = nullptr;
};

}  // namespace engine
