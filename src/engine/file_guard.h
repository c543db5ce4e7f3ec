// The one way the engine reads a data file (scene, prefab, controller, build list, settings) and resolves a
// path written in scene data. A file that is not a regular file or is too large is refused by name before
// it is opened, so a directory, a pipe that never ends or a device cannot hang or exhaust a load, and a path
// in scene data cannot leave the data folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "engine/status.h"

namespace engine {

class FieldReader;

// The most a data file may hold; the game's own largest scene is well under one megabyte.
inline constexpr std::uintmax_t kMaxDataFileBytes = std::uintmax_t{64} << 20;

// Reads the whole file into `text`; the failure message names the file and says what it is instead.
Status ReadDataFile(const std::filesystem::path& file, std::string& text);

// Why `name`, a path written in scene data, may not be read from the data folder; empty when it may. Only
// paths that stay inside the folder are the game's to read: no absolute path, none that climbs out of it.
std::string DataPathFault(std::string_view name);

// The file a scene field names (a string, relative to the data folder); a path that may not be read is a
// scene error at the field.
std::filesystem::path ReadDataPath(const FieldReader& reader);

// Reads a field that names an asset file or is null: a name is handed to `load`, whose failure is a scene
// error at the field; null does not call it. `expected` says what the name is of ("the name of a WAV file").
void ReadAssetField(const FieldReader& reader, const char* expected,
                    const std::function<Status(const std::filesystem::path&)>& load);

}  // namespace engine
