/*
 * Picks the folder from the environment, then a file name not yet taken in it, and writes the
 * recording there in one step.
 */
#include "app/recording/recordings_folder.h"

#include <cstdlib>
#include <string>
#include <system_error>

#include "engine/file_guard.h"

namespace app {

std::filesystem::path RecordingsFolder() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) {
        return std::filesystem::path(data) / "hideout" / "recordings";
    }
    // Without a usable HOME the path starts at the working directory.
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".local" / "share" / "hideout" / "recordings";
}

engine::Status SaveRecording(const std::filesystem::path& folder, std::string_view recording, std::time_t now,
                             std::filesystem::path& saved) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        return engine::Status::Fail(folder.string() + ": cannot be made (" + error.message() + ")");
    }
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
    saved = folder / (std::string(stamp) + ".jsonl");
    // The second file of the same second gets "-2", the third "-3".
    for (int taken = 2; std::filesystem::exists(saved, error); ++taken) {
        saved = folder / (std::string(stamp) + "-" + std::to_string(taken) + ".jsonl");
    }
    // `saved` is already set here, so it names the intended file even when writing fails.
    return engine::WriteFileAtomically(saved, recording);
}

}  // namespace app
