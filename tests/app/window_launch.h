// Runs the game with its window for a test: under the display there is, else under xvfb-run with a
// 1280 × 720 screen (Mesa's software GL), with no sound device and for at most 120 s.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace window_testing {

inline constexpr int kWidth = 1280;
inline constexpr int kHeight = 720;

struct Ran {
    int code = 0;
    std::string output;  // both streams
};

// `arguments` follow the executable and `limits` (shell commands) come before it; the output goes through
// `log`. Sets `skipped` to why when no window can open here: no display and no xvfb-run, or no OpenGL 3.3
// context.
inline Ran RunInWindow(const std::string& arguments, const std::filesystem::path& log, std::string& skipped,
                       const std::string& limits = "") {
    const bool haveDisplay = std::getenv("DISPLAY") != nullptr;
    if (!haveDisplay && std::system("command -v xvfb-run >/dev/null 2>&1") != 0) {
        skipped = "no display and no xvfb-run: the window cannot be tested here";
        return {};
    }
    std::ostringstream command;
    command << limits << " SDL_AUDIODRIVER=dummy ";
    if (!haveDisplay) {
        command << "xvfb-run -a -s '-screen 0 " << kWidth << "x" << kHeight << "x24' ";
    }
    command << "timeout 120 '" << HIDEOUT_EXECUTABLE << "' " << arguments << " >'" << log.string()
            << "' 2>&1";
    const int status = std::system(command.str().c_str());
    std::ifstream logFile(log);
    Ran ran{WIFEXITED(status) ? WEXITSTATUS(status) : -1,
            std::string((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>())};
    for (const char* noWindow : {"--screenshot needs a window", "; running headless"}) {
        if (ran.output.find(noWindow) != std::string::npos) {
            skipped = "no OpenGL 3.3 context here: " + ran.output.substr(0, ran.output.find('\n'));
        }
    }
    return ran;
}

}  // namespace window_testing
