// Where the window saves the session's recording when the player asks for it (F9, the pause menu's button),
// for a bug report: hideout/recordings/ in the user's data folder.
#pragma once

#include <ctime>
#include <filesystem>
#include <string_view>

#include "engine/status.h"

namespace app {

// $XDG_DATA_HOME/hideout/recordings, or ~/.local/share/hideout/recordings.
std::filesystem::path RecordingsFolder();

// Writes `recording` whole into `folder` (made if need be), named by the local date and time of `now`
// ("2025-03-14_15-09-26.jsonl", "2025-03-14_15-09-26-2.jsonl" when that one is taken), and sets `saved` to
// the file written.
engine::Status SaveRecording(const std::filesystem::path& folder, std::string_view recording, std::time_t now,
                             std::filesystem::path& saved);

}  // namespace app
