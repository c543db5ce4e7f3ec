// Where a report is written: a hidden folder beside the report's own, moved into place whole once every file
// is in it, so that a playtest that fails or is stopped never leaves half a report where one is looked for.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/status.h"

namespace app::playtest {

class ReportFolder {
public:
    // Checks that `target` may take a report (absent, empty or an earlier report, which it replaces; never a
    // file or a folder of other things) and makes the folder beside it to write into; nothing, with `error`
    // saying why, when it may not or cannot be written.
    static std::optional<ReportFolder> Prepare(const std::filesystem::path& target, std::string& error);

    ReportFolder(ReportFolder&& other) noexcept;
    ReportFolder& operator=(ReportFolder&&) = delete;
    // Removes the folder written into, unless it was moved into place.
    ~ReportFolder();

    const std::filesystem::path& target() const { return target_; }
    const std::filesystem::path& scratch() const { return scratch_; }

    // Puts the written folder in the target's place, the earlier report (if any) removed only once it is.
    engine::Status Commit();

private:
    ReportFolder(std::filesystem::path target, std::filesystem::path scratch);

    std::filesystem::path target_;
    std::filesystem::path scratch_;  // empty once moved into place or moved from
};

}  // namespace app::playtest
