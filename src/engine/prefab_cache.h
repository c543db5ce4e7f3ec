// Prefab files parsed once per world: a prefab instantiated many times (a state spawning items on each
// entry) is built from the parsed text. A file changed on disk after its first use is not read again.
#pragma once

#include <filesystem>
#include <map>
#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "engine/status.h"

namespace engine {

// Reads and parses a JSON file; the failure message names the file.
Status ReadJsonFile(const std::filesystem::path& file, nlohmann::json& out);

class PrefabCache {
public:
    PrefabCache();
    ~PrefabCache();
    PrefabCache(const PrefabCache&) = delete;
    PrefabCache& operator=(const PrefabCache&) = delete;

    // The parsed file, read on first use; null with `status` saying why when it cannot be read, which is
    // remembered too.
    const nlohmann::json* Find(const std::filesystem::path& file, Status& status);

private:
    struct Entry;
    std::map<std::filesystem::path, std::unique_ptr<Entry>> entries_;
};

}  // namespace engine
