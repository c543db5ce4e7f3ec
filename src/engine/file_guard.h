// The one way the engine reads a data file (scene, prefab, controller, build list, settings), resolves a
// path written in scene data and writes a file a person keeps (preferences, screenshots). A file that is not
// a regular file or is too large is refused by name before it is opened, so a directory, a pipe that never
// ends or a device cannot hang or exhaust a load or a write, and a path in scene data cannot leave the data
// folder.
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

// Replaces `file` with `bytes` whole or not at all: they go to a temporary file of its own beside it (so two
// writers never share one), every write, the flush to disk and the close are checked, and only then is it
// renamed over `file`. A crash or a full disk at any point leaves the old file or the new one, never a part.
// A symbolic link is written through (its target is replaced, the link stays); a file being replaced keeps
// its permissions, a new one gets those the umask leaves. A target that exists and is not a regular file
// (a directory, a pipe, a device) is refused by name.
Status WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes);

// Renames a file a person keeps aside, as "<file>.<why>-<stamp>" beside it, so that what could not be read
// is never lost under a new one; returns the new name, or empty when it could not be renamed.
std::filesystem::path SetFileAside(const std::filesystem::path& file, std::string_view why);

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
