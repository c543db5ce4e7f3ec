// The front end's settings file, beside the preferences (hideout/settings.json in the config directory), or
// none: a run the bot plays keeps its settings in memory and touches no file of the player's. A file that
// cannot be read, does not parse, or holds a value of the wrong kind gives the defaults for what is wrong,
// with one warning, and is kept as it stands until the player changes a setting; then it is set aside
// beside the new one and the log says where. One that cannot be set aside is never written over: the
// settings then last for the run only, said once. Entries this version does not know are kept as they are.
#pragma once

#include <filesystem>
#include <string>

#include "app/settings/settings.h"
#include "engine/status.h"

namespace engine {
class Log;
}

namespace app {

class SettingsFile {
public:
    SettingsFile() = default;  // in memory only
    explicit SettingsFile(std::filesystem::path file) : file_(std::move(file)) {}

    // settings.json beside the engine's default preferences file.
    static std::filesystem::path DefaultFile();

    const std::filesystem::path& file() const { return file_; }
    // Reads the file; without one (or in memory), the defaults.
    Settings Load(engine::Log& log);
    // Whether Load found no file where one belongs: the game's first start here.
    bool firstStart() const { return firstStart_; }
    engine::Status Save(const Settings& settings, engine::Log& log);

private:
    // Readies a bad file's place for the first save: sets the file aside, or refuses every write.
    engine::Status SetBadFileAside(engine::Log& log);

    std::filesystem::path file_;
    bool firstStart_ = false;
    bool bad_ = false;            // the file on disk was not read whole: it is set aside before a write
    std::string writeRefusal_;    // set once the bad file could not be set aside
    std::string unknownEntries_;  // the file's members this version does not read, as a JSON object
};

}  // namespace app
