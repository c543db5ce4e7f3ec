// Opens web addresses in the system browser: http and https only, started without a shell and handed to
// the system, so no finished browser process is left waiting on the game.
#pragma once

#include <string>
#include <string_view>

#include "engine/status.h"

namespace engine {

class Log;

class Browser {
public:
    enum class Mode { LogOnly, System };

    void SetMode(Mode mode) { mode_ = mode; }
    // In LogOnly mode (headless runs, tests) the address is logged instead of opened.
    Status Open(std::string_view address, Log& log);
    // Whether the address is a well-formed http or https address without spaces or control characters.
    static bool IsAllowed(std::string_view address);
    const std::string& lastOpened() const { return lastOpened_; }

private:
    Mode mode_ = Mode::LogOnly;
    std::string lastOpened_;
};

}  // namespace engine
