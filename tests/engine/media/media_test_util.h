// Helpers shared by the media tests: a log search and a component that records the calls it receives.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/log.h"

namespace media_test {

// Whether an error line holds `fragment`.
inline bool HasError(const engine::Log& log, std::string_view fragment) {
    return std::any_of(log.Lines().begin(), log.Lines().end(), [&](const engine::LogLine& line) {
        return line.level == engine::LogLevel::Error && line.text.find(fragment) != std::string::npos;
    });
}

// Registered as "Tests.Recorder" with an operation per argument type.
class Recorder : public engine::Component {
public:
    void Ping() { calls.push_back("Ping"); }
    void TakeBool(bool value) { calls.push_back(value ? "true" : "false"); }
    void TakeInt(int value) { calls.push_back("int " + std::to_string(value)); }
    void TakeFloat(float value) { calls.push_back("float " + std::to_string(value)); }
    void TakeString(std::string value) { calls.push_back("string " + value); }

    std::vector<std::string> calls;
};

void RegisterRecorder();

}  // namespace media_test
