/*
 * Stages a report in a scratch folder next to its target and swaps the two by renaming. Prepare
 * vets the target and creates the scratch folder, the caller fills the folder that scratch()
 * names, and Commit moves it into place. Until Commit succeeds the object owns the scratch folder,
 * and its destructor deletes it.
 */
#include "app/playtest/report_folder.h"

#include <unistd.h>

#include <algorithm>

#include "app/playtest/report.h"

namespace app::playtest {

namespace {

// Staying in the target's parent keeps both names on one file system, where a rename can work, and
// the process id keeps concurrent playtests apart: "out/night" with "partial" in process 4242
// gives "out/.night.partial-4242".
std::filesystem::path Beside(const std::filesystem::path& target, const char* what) {
    return target.parent_path() /
           ("." + target.filename().string() + "." + what + "-" + std::to_string(getpid()));
}

// Why `folder` may not be replaced by a report: it holds something a report does not.
std::string ForeignEntry(const std::filesystem::path& folder, std::error_code& error) {
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (std::find(kReportFiles.begin(), kReportFiles.end(), name) == kReportFiles.end()) {
            return name;
        }
    }
    return {};
}

}  // namespace

std::optional<ReportFolder> ReportFolder::Prepare(const std::filesystem::path& given, std::string& error) {
    std::filesystem::path target = std::filesystem::absolute(given).lexically_normal();
    // A trailing slash, as in "out/night/", leaves an empty file name; stepping to the parent
    // gives "out/night", so that Beside has a name to build on.
    if (!target.has_filename()) {
        target = target.parent_path();
    }
    const std::string name = "the report folder \"" + given.string() + "\"";
    std::error_code fault;
    const std::filesystem::file_status status = std::filesystem::status(target, fault);
    if (std::filesystem::exists(status) && !std::filesystem::is_directory(status)) {
        error = name + " is a file, not a folder";
        return std::nullopt;
    }
    if (std::filesystem::is_directory(status)) {
        const std::string foreign = ForeignEntry(target, fault);
        if (fault || !foreign.empty()) {
            error = name + (fault ? " cannot be read: " + fault.message()
                                  : " holds \"" + foreign +
                                        "\", which is no part of a report; give a new or empty folder");
            return std::nullopt;
        }
    }
    std::filesystem::create_directories(target.parent_path(), fault);
    const std::filesystem::path scratch = Beside(target, "partial");
    // create_directory returns false without setting `fault` when the folder already exists, which
    // is why the message below has two forms.
    if (fault || !std::filesystem::create_directory(scratch, fault)) {
        error =
            name + " cannot be written: " + (fault ? fault.message() : "a folder of that name is in the way");
        return std::nullopt;
    }
    return ReportFolder(target, scratch);
}

ReportFolder::ReportFolder(std::filesystem::path target, std::filesystem::path scratch)
    : target_(std::move(target)), scratch_(std::move(scratch)) {}

// Emptying the source's scratch_ leaves one owner; otherwise the temporary that Prepare returns
// from would delete the folder as it is destroyed.
ReportFolder::ReportFolder(ReportFolder&& other) noexcept
    : target_(std::move(other.target_)), scratch_(std::exchange(other.scratch_, {})) {}

ReportFolder::~ReportFolder() {
    if (!scratch_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(scratch_, ignored);
    }
}

engine::Status ReportFolder::Commit() {
    std::error_code fault;
    const std::filesystem::path earlier = Beside(target_, "earlier");
    const bool replacing = std::filesystem::exists(target_, fault);
    // A rename cannot replace a folder that has files in it, so the earlier report steps aside
    // first.
    if (replacing) {
        std::filesystem::rename(target_, earlier, fault);
    }
    if (!fault) {
        std::filesystem::rename(scratch_, target_, fault);
        if (fault && replacing) {
            std::error_code ignored;
            std::filesystem::rename(earlier, target_, ignored);  // the earlier report stays as it was
        }
    }
    if (fault) {
        return engine::Status::Fail("could not put the report in \"" + target_.string() +
                                    "\": " + fault.message());
    }
    // From here the destructor has nothing to remove. A failure to delete the earlier report is
    // not reported, since the new one is already in place.
    scratch_.clear();
    std::filesystem::remove_all(earlier, fault);
    return engine::Status::Ok();
}

}  // namespace app::playtest
