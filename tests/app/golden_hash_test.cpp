// The story a seed tells is part of the build: the sandbox's and the level's state hashes at fixed frames are
// kept here, so a compiler flag, a library version or a change of arithmetic that moves any number shows up
// as a failed test instead of as a recording that no longer replays. When a change of the story is meant,
// the failure prints the new values to put below.
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/headless.h"
#include "app/options.h"
#include "app/sandbox.h"
#include "register_all_types.h"
#include "support/test_world.h"

namespace {

struct Golden {
    const char* scene;
    app::BotMode bot;
    float seconds;
    std::vector<std::string> hashes;  // "frame N HASH", every 1,800th frame
};

std::vector<std::string> HashesOfRun(const Golden& golden) {
    const testing_support::TempFolder folder;
    app::Options options;
    options.preferences = (folder.path() / "preferences.json").string();
    options.headless = true;
    options.scene = golden.scene;
    options.dataFolder = "data";
    options.seconds = golden.seconds;
    options.seed = 1;
    options.bot = golden.bot;
    options.hashEvery = 1800;
    hideout::ResetAllStatics();
    std::ostringstream out, errors;
    EXPECT_EQ(app::RunHeadless(options, out, errors), 0) << errors.str();
    std::vector<std::string> hashes;
    const std::string text = out.str();
    const std::regex line(R"(hash: (frame \d+ [0-9a-f]{16}))");
    for (auto found = std::sregex_iterator(text.begin(), text.end(), line); found != std::sregex_iterator();
         ++found) {
        hashes.push_back((*found)[1]);
    }
    return hashes;
}

TEST(GoldenHashTest, TheSandboxAndTheLevelTellTheirKnownStory) {
    app::RegisterSandboxTypes();
    const Golden cases[] = {
        {"data/scenes/sandbox.json", app::BotMode::Win, 90,
         {"frame 1800 327e8f54174ed3bd", "frame 3600 61f9fcc5a9a228da", "frame 5400 7e4faa5d1cda4b27"}},
        {"data/scenes/level.json", app::BotMode::Win, 90,
         {"frame 1800 964427f9149cb49f", "frame 3600 d7aed8b2432695b4", "frame 5400 6f2d7f3534041bdc"}},
    };
    for (const Golden& golden : cases) {
        const std::vector<std::string> hashes = HashesOfRun(golden);
        std::string found;
        for (const std::string& hash : hashes) found += "\"" + hash + "\", ";
        EXPECT_EQ(hashes, golden.hashes) << golden.scene << " (seed 1) now gives " << found;
    }
}

}  // namespace
