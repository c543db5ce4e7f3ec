// The level designer's test bench: `--playtest` has the bot play every seed of a range headless, each run a
// process of its own, and writes one report of them all; `--merge-reports` joins the reports of shards played
// on other machines into one.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>

#include "app/options.h"

namespace app::playtest {

// The exit code of --playtest or --merge-reports; nothing when the options ask for neither.
std::optional<int> RunPlaytestTool(const Options& options, std::ostream& out, std::ostream& errors);

// Plays the playtest the options ask for, each run a process of `executable`; `inPlace` rewrites the
// progress line on `errors` in place, as on a terminal. Returns the exit code: 0 once the report is written,
// 1 when the scene, a folder or the baseline fails, 2 for a command line that asks for no playtest.
int RunPlaytest(const Options& options, const std::filesystem::path& executable, std::ostream& out,
                std::ostream& errors, bool inPlace);

// Joins the report folders of options.mergeReports (after the first, the output folder) into one report.
int MergeReports(const Options& options, std::ostream& out, std::ostream& errors);

}  // namespace app::playtest
