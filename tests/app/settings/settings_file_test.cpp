// The front end's settings file: what is saved is read back; a file that cannot be used gives the defaults
// for what is wrong with one warning, and stays as it was until a setting is saved, when it is set aside, or,
// if it cannot be, is never written over.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/settings/settings_file.h"
#include "engine/log.h"
#include "support/test_world.h"
#include "touch/keys.h"

namespace {

namespace fs = std::filesystem;
using app::Settings;
using app::SettingsFile;

// The whole file as text, or an empty string when it cannot be opened.
std::string Contents(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The files beside `file` that a bad one was set aside as.
std::vector<fs::path> SetAside(const fs::path& file) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(file.parent_path())) {
        // For settings.json this matches names that begin with "settings.json.bad-"; whatever
        // follows is left open, so the tests do not depend on how the name ends.
        if (entry.path().filename().string().starts_with(file.filename().string() + ".bad-")) {
            found.push_back(entry.path());
        }
    }
    return found;
}

// Settings for a round trip through the file. The keys have to be a set that loading accepts: F is
// the drop's own key and E is Interact's, so the two are swapped. Giving Interact F alone would
// leave one key with two actions.
Settings Chosen() {
    Settings settings;
    settings.lookSensitivity = 4.5f;
    settings.invertLook = true;
    settings.fieldOfView = 80;
    settings.fullscreen = true;
    settings.resolution = {1600, 900};
    settings.vsync = false;
    settings.brightness = 1.4f;
    settings.subtitles = true;
    settings.textSize = 1.25f;
    settings.keys = {{kit::Action::Interact, touch::keys::Letter('f')},
                     {kit::Action::MORV_DROP, touch::keys::Letter('e')},
                     {kit::Action::Jump, '1'}};
    return settings;
}

TEST(SettingsFile, WhatIsSavedIsReadBackAndEntriesOfOtherVersionsStay) {
    testing_support::TempFolder folder;
    engine::Log log;
    // The entry is one that Settings has no field for. It must neither count as a fault on loading
    // nor be lost when the file is saved.
    const fs::path file = folder.Write("settings.json", R"({"colourBlindMode": "deuteranopia"})");
    SettingsFile first(file);
    EXPECT_EQ(first.Load(log), Settings{}) << "an entry it does not know leaves the defaults";
    EXPECT_FALSE(first.firstStart());
    ASSERT_TRUE(first.Save(Chosen(), log).ok());

    // A second object on the same path, so the values come from the disk and not from what the
    // first one holds in memory.
    SettingsFile again(file);
    EXPECT_EQ(again.Load(log), Chosen());
    EXPECT_NE(Contents(file).find(R"("colourBlindMode": "deuteranopia")"), std::string::npos)
        << Contents(file);
    EXPECT_NE(Contents(file).find(R"("Interact": "F")"), std::string::npos)
        << "keys by name: " << Contents(file);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(SettingsFile, NoFileIsTheFirstStartAndInMemoryTouchesNoFile) {
    testing_support::TempFolder folder;
    engine::Log log;
    // The folder "hideout" does not exist yet, so the save has to make it before it can write.
    const fs::path file = folder.path() / "hideout" / "settings.json";
    SettingsFile fresh(file);
    EXPECT_EQ(fresh.Load(log), Settings{});
    // Loading finds no file and marks the first start; the first successful save ends it.
    EXPECT_TRUE(fresh.firstStart());
    ASSERT_TRUE(fresh.Save(Chosen(), log).ok()) << "its folder is made";
    EXPECT_FALSE(fresh.firstStart());
    EXPECT_TRUE(fs::exists(file));

    // Built without a path, it keeps the settings in memory: loading gives the defaults and saving
    // succeeds without a file.
    SettingsFile memory;
    EXPECT_EQ(memory.Load(log), Settings{});
    EXPECT_FALSE(memory.firstStart()) << "a run in memory is nobody's first start";
    EXPECT_TRUE(memory.Save(Chosen(), log).ok());
    EXPECT_TRUE(log.Lines().empty());
}

struct BadFile {
    const char* name;
    const char* text;
    const char* warning;  // a part of the one warning
    Settings read;        // what is read: the defaults for what is wrong
};

// The defaults with one field changed. Most cases below carry a valid lookSensitivity of 3 beside
// the faulty entry, so comparing with this shows that the good entry is kept and only the bad one
// falls back.
Settings WithSensitivity(float value) {
    Settings settings;
    settings.lookSensitivity = value;
    return settings;
}

TEST(SettingsFile, ABadFileGivesDefaultsWithOneWarningAndIsSetAsideOnlyWhenASettingIsSaved) {
    // Text that is no JSON object loses everything, even the 3 that stands before the cut. A fault
    // in one entry costs only that entry. For keys the whole entry is dropped: T for Interact is
    // bad because the teleport still has T.
    const BadFile cases[] = {
        {"cut short", R"({"lookSensitivity": 3, "vsync": fal)", "is not a JSON object of settings", {}},
        {"not an object", R"([1, 2, 3])", "is not a JSON object of settings", {}},
        {"a flag as text", R"({"lookSensitivity": 3, "vsync": "yes"})", R"("vsync" is not true or false)",
         WithSensitivity(3)},
        {"a number out of range", R"({"lookSensitivity": 3, "fieldOfView": 500})",
         R"("fieldOfView" is not a number from 50 to 100)", WithSensitivity(3)},
        {"a number as text", R"({"lookSensitivity": "fast"})", R"("lookSensitivity" is not a number)", {}},
        {"a size of three sides", R"({"lookSensitivity": 3, "resolution": [1, 2, 3]})",
         R"("resolution" is not)", WithSensitivity(3)},
        {"an unknown action", R"({"lookSensitivity": 3, "keys": {"Fly": "E"}})", R"("keys" is not)",
         WithSensitivity(3)},
        {"a key walking needs", R"({"lookSensitivity": 3, "keys": {"Interact": "W"}})", R"("keys" is not)",
         WithSensitivity(3)},
        {"one key for two actions", R"({"lookSensitivity": 3, "keys": {"Interact": "T"}})",
         R"("keys" is not)", WithSensitivity(3)},
    };
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder and log for each case, so the counts of files and lines start from nothing.
        testing_support::TempFolder folder;
        engine::Log log;
        const fs::path file = folder.Write("settings.json", c.text);
        SettingsFile settings(file);
        EXPECT_EQ(settings.Load(log), c.read);
        // Exactly one line, so a faulty file must not be reported again for each thing that
        // follows from the fault.
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Warning);
        EXPECT_NE(log.Lines()[0].text.find(c.warning), std::string::npos) << log.Lines()[0].text;
        EXPECT_NE(log.Lines()[0].text.find("the file is kept as it is until a setting changes"),
                  std::string::npos);
        EXPECT_EQ(Contents(file), c.text) << "reading changes nothing";
        EXPECT_TRUE(SetAside(file).empty());

        // Saving over a bad file first moves it aside under a new name, then writes the settings
        // to the old path.
        ASSERT_TRUE(settings.Save(Chosen(), log).ok());
        const std::vector<fs::path> aside = SetAside(file);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(Contents(aside[0]), c.text) << "the bad file is kept whole";
        EXPECT_EQ(SettingsFile(file).Load(log), Chosen());
        ASSERT_EQ(log.Lines().size(), 2u) << "the save says where the old file went";
        EXPECT_NE(log.Lines()[1].text.find("is kept as " + aside[0].string()), std::string::npos);
        // The file at the path is now a good one, so a second save replaces it without another
        // copy being set aside.
        ASSERT_TRUE(settings.Save(Settings{}, log).ok());
        EXPECT_EQ(SetAside(file).size(), 1u) << "set aside once";
    }
}

TEST(SettingsFile, AFileThatCannotBeReadOrSetAsideIsNeverWrittenOver) {
    testing_support::TempFolder folder;
    // /proc/self/mem is a regular file that cannot be read, even by root, nor renamed; a folder is no file.
    for (const fs::path& path : {fs::path("/proc/self/mem"), folder.path() / "folder"}) {
        SCOPED_TRACE(path.string());
        // Run on both passes; on the second the folder is already there, which create_directories
        // accepts.
        fs::create_directories(folder.path() / "folder");
        engine::Log log;
        SettingsFile settings(path);
        EXPECT_EQ(settings.Load(log), Settings{});
        ASSERT_EQ(log.Count(engine::LogLevel::Warning), 1u);
        EXPECT_NE(log.Lines()[0].text.find("cannot be read"), std::string::npos) << log.Lines()[0].text;
        // Something does exist at the path, so this is no first start, although the defaults are
        // in use.
        EXPECT_FALSE(settings.firstStart());
        EXPECT_FALSE(settings.Save(Chosen(), log).ok());
        // The second save has to fail as the first did, but without another error in the log.
        EXPECT_FALSE(settings.Save(Chosen(), log).ok());
        ASSERT_EQ(log.Count(engine::LogLevel::Error), 1u) << "said once";
        // Index 1 is the error, straight after the load's warning at index 0.
        EXPECT_NE(log.Lines()[1].text.find("settings last for this run only"), std::string::npos);
    }
    // The folder is still in its place and empty: it was not renamed, and no settings were written
    // into it.
    EXPECT_TRUE(fs::is_directory(folder.path() / "folder"));
    EXPECT_TRUE(fs::is_empty(folder.path() / "folder"));
}

}  // namespace
