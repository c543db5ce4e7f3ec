// The executable as a shell sees it: what it prints where, and its exit code when things go wrong around
// it (a full disk, no display, hostile arguments).
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "support/test_world.h"

namespace {

struct Ran {
    int code;
    std::string errors;
};

// Runs the executable with `arguments` (shell words) and `environment` before it, its output to `output`.
Ran RunHideout(const std::string& arguments, const std::string& output, const std::string& environment = "") {
    const testing_support::TempFolder folder;
    const auto errors = folder.path() / "errors.txt";
    const std::string command = environment + " '" + HIDEOUT_EXECUTABLE + "' " + arguments + " >" + output +
                                " 2>'" + errors.string() + "'";
    const int status = std::system(command.c_str());
    std::ifstream in(errors);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1,
            std::string(std::istreambuf_iterator<char>(in), {})};
}

TEST(CommandLineTest, OutputThatCannotBeWrittenFailsTheRun) {
    for (const char* arguments :
         {"--schema", "--list-types", "--headless --scene data/scenes/sandbox.json --seconds 1"}) {
        const Ran ran = RunHideout(arguments, "/dev/full");
        EXPECT_EQ(ran.code, 1) << arguments;
        EXPECT_EQ(ran.errors, "hideout: could not write the output\n") << arguments;
    }
    EXPECT_EQ(RunHideout("--schema", "/dev/null").code, 0);
}

TEST(CommandLineTest, AnArgumentWithControlCharactersIsShownEscaped) {
    const Ran ran = RunHideout("'--x\x1b[2J\x07'", "/dev/null");
    EXPECT_EQ(ran.code, 2);
    EXPECT_EQ(ran.errors.substr(0, ran.errors.find('\n')), R"(hideout: unknown argument "--x\x1b[2J\x07")");
}

TEST(CommandLineTest, AScreenshotWithoutADisplayFailsWithOneLineAndWritesNothing) {
    const testing_support::TempFolder folder;
    const auto shot = folder.path() / "shot.png";
    const Ran ran =
        RunHideout("--scene data/scenes/sandbox.json --seconds 0.1 --screenshot '" + shot.string() + "'",
                   "/dev/null", "env -u DISPLAY WAYLAND_DISPLAY=");
    EXPECT_EQ(ran.code, 1);
    EXPECT_EQ(
        ran.errors,
        "hideout: --screenshot needs a window: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)\n");
    EXPECT_FALSE(std::filesystem::exists(shot));
}

}  // namespace
