/*
 * Plays one scene over many seeds into a single report, or merges finished reports into one.
 * RunPlaytestTool chooses between the two and returns nothing when the options ask for neither.
 * RunPlaytest loads the scene itself once for its floor plan, then gives the seeds and shared
 * arguments to PlayRuns, whose results reach the report through Collect. Both ways read the
 * baseline before they prepare the output folder, and both end in Deliver and a summary on `out`.
 * The exit code is 2 for options that cannot be used, 1 for work that failed and 0 for success.
 */
#include "app/playtest/playtest.h"

#include <unistd.h>

#include <cstdio>
#include <ostream>
#include <set>
#include <thread>

#include "app/headless.h"
#include "app/options.h"
#include "app/playtest/progress.h"
#include "app/playtest/report.h"
#include "app/playtest/report_folder.h"
#include "app/playtest/runner.h"
#include "app/run_length.h"
#include "engine/engine.h"
#include "engine/printable_text.h"

namespace app::playtest {

namespace {

constexpr float kDefaultSeconds = 600;  // a run's limit of game time unless --seconds is given
constexpr int kLevelIndex = 1;          // the build list's level, played unless --scene is given

int Refuse(std::ostream& errors, const std::string& why, int code) {
    errors << "hideout: " << engine::PrintableText(why) << '\n';
    return code;
}

std::string Figure(const char* format, double value) {
    char text[64];
    // snprintf cuts the text at 63 characters, so a long number cannot overrun the buffer.
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The scene file the runs play and the name the report gives it: --scene as given, else the level of the
// build list.
struct SceneChoice {
    std::filesystem::path file;
    std::string name;
};

std::optional<SceneChoice> ChooseScene(const Options& options, std::string& error) {
    if (!options.scene.empty()) {
        // The path as typed also becomes the scene's name in the report's settings, which
        // MergeReports compares, so shards meant to be merged should name the scene in the same
        // way.
        return SceneChoice{options.scene, options.scene};
    }
    engine::World world;
    world.SetDataFolder(FindDataFolder(options));
    if (const engine::Status listed = world.LoadBuildList(); !listed.ok()) {
        error = listed.message();
        return std::nullopt;
    }
    // Index 1 needs two entries, so a list that holds scene 0 alone is refused.
    if (world.buildList().size() <= kLevelIndex) {
        error = "the build list has no level (scene " + std::to_string(kLevelIndex) + "); give --scene FILE";
        return std::nullopt;
    }
    const std::string& entry = world.buildList()[kLevelIndex];
    return SceneChoice{world.dataFolder() / entry, entry};
}

// The floor plan of the scene, loaded here as the runs will load it; nothing (with the loader's one line on
// `errors`) when it does not load.
std::optional<FloorPlan> PlanOf(Options options, const SceneChoice& scene, std::ostream& errors) {
    // `options` is a copy, so the caller's own scene option stays as given.
    options.scene = scene.file.string();
    engine::World world(options.seed);
    // A stream without a buffer drops what is written to it: the loader's ordinary messages vanish
    // and its errors still reach the user.
    std::ostream quiet(nullptr);
    if (!PrepareWorld(options, world, quiet, errors)) {
        return std::nullopt;
    }
    world.Step(options.dt);  // colliders take their places in the first frame
    return ReadFloorPlan(world.scene());
}

std::vector<std::string> RunArguments(const Options& options, const SceneChoice& scene, float seconds) {
    // The paths are made absolute so that they name the same files whatever folder a run works in.
    // Nine significant digits bring a float back exactly, so a run gets the very frame time and
    // length checked here, where 1/60 in fewer digits could differ. The seed is missing because
    // these arguments are shared by the runs.
    return {"--headless",
            "--scene",
            std::filesystem::absolute(scene.file).string(),
            "--data",
            std::filesystem::absolute(FindDataFolder(options)).string(),
            "--bot",
            BotModeName(options.bot),
            "--difficulty",
            Figure("%g", options.difficulty),
            "--seconds",
            Figure("%.9g", seconds),
            "--dt",
            Figure("%.9g", options.dt)};
}

unsigned Jobs(const Options& options, size_t runs) {
    // hardware_concurrency may return 0 when the number of cores is unknown.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const unsigned jobs = options.jobs ? options.jobs : cores;
    // Never more jobs than runs: 3 seeds on 8 cores give 3. The inner max keeps the result at 1 or
    // more when the shard has no seeds.
    return static_cast<unsigned>(std::min<size_t>(jobs, std::max<size_t>(runs, 1)));
}

std::string OutcomeCounts(const Report& report) {
    std::string counts;
    // Outcomes come in the order of kOutcomes, and those no run ended with are left out.
    for (const char* outcome : kOutcomes) {
        const auto n = std::count_if(report.rows.begin(), report.rows.end(),
                                     [&](const RunRow& row) { return row.outcome == outcome; });
        if (n > 0) {
            counts += (counts.empty() ? "" : ", ") + std::string(outcome) + " " + std::to_string(n);
        }
    }
    return counts.empty() ? "no runs" : counts;
}

void SayComparison(const Report& report, std::ostream& out) {
    if (!report.baseline) {
        return;
    }
    const WinRate now = report.winRate();
    const WinRate before = report.baseline->winRate;
    const RateChange change = WinRateChange(now, before);
    // Rates are shares of 1 and the change is given in points: from 0.50 to 0.62 prints as +12.0,
    // not as a growth of 24 %.
    out << "win rate " << Figure("%.1f %%", 100 * now.rate()) << " (baseline "
        << Figure("%.1f %%", 100 * before.rate()) << "): change " << Figure("%+.1f", 100 * change.difference)
        << " points, 95 % interval " << Figure("%+.1f", 100 * change.low) << " to "
        << Figure("%+.1f", 100 * change.high) << " (" << kIntervalMethod << ")\n";
}

// Writes the report into its folder and moves it into place.
int Deliver(Report& report, ReportFolder& folder, std::ostream& errors) {
    // The report goes to the scratch folder first, and Commit is reached only when all of it was
    // written, so a failed write is not moved into place.
    engine::Status written = WriteReport(report, folder.scratch());
    if (written.ok()) {
        written = folder.Commit();
    }
    return written.ok() ? 0 : Refuse(errors, written.message(), 1);
}

// True also when no baseline was asked for; false means that one was asked for and could not be
// read, which has then been reported.
bool ReadBaseline(const Options& options, Report& report, std::ostream& errors) {
    if (options.baseline.empty()) {
        return true;
    }
    std::string error;
    report.baseline = Report::ReadBaseline(options.baseline, error);
    if (!report.baseline) {
        errors << "hideout: --baseline: " << engine::PrintableText(error) << '\n';
    }
    return report.baseline.has_value();
}

void Collect(Report& report, Progress& progress, RunEnd end, std::ostream& errors) {
    if (end.record) {
        report.Add(RunRow::Played(end.seed, *end.record), &*end.record);
    } else {
        // A run without a record still gets its row, so it is counted among the outcomes, but
        // there is nothing to pass on for the tallies.
        report.Add(RunRow::Unplayed(end.seed, end.unplayed), nullptr);
        // On a terminal the carriage return and erase code clear the progress line first, so the
        // message does not run on from it.
        errors << (progress.inPlace() ? "\r\x1b[K" : "") << "playtest: seed " << end.seed << " "
               << end.unplayed << ": " << end.why << '\n';
    }
    // Reads the last row, so it has to come after the row is added above.
    progress.Ended(report.rows.back().outcome);
}

}  // namespace

std::optional<int> RunPlaytestTool(const Options& options, std::ostream& out, std::ostream& errors) {
    // Tested first, so merging wins when --playtest is given as well.
    if (!options.mergeReports.empty()) {
        return MergeReports(options, out, errors);
    }
    if (!options.playtest) {
        return std::nullopt;
    }
    std::error_code error;
    // Linux's link to the running program: the runs use this same executable however it was
    // started, by a relative path or through PATH.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return Refuse(errors, "cannot find the hideout executable to play the runs: " + error.message(), 1);
    }
    // Progress is redrawn in place only on a terminal; in a file or pipe the control codes would
    // remain as clutter.
    return RunPlaytest(options, self, out, errors, isatty(STDERR_FILENO));
}

int RunPlaytest(const Options& options, const std::filesystem::path& executable, std::ostream& out,
                std::ostream& errors, bool inPlace) {
    if (!options.seeds || options.report.empty()) {
        return Refuse(errors, "--playtest needs --seeds A-B and --report DIR", 2);
    }
    const float seconds = options.secondsGiven ? options.seconds : kDefaultSeconds;
    std::string error;
    // Only the check matters here: a length and frame time that do not go together are refused
    // before any process starts.
    if (!RunFrames(seconds, options.dt, error)) {
        return Refuse(errors, error, 2);
    }
    const std::optional<SceneChoice> scene = ChooseScene(options, error);
    if (!scene) {
        return Refuse(errors, error, 1);
    }
    // Loading the scene up front means that one which does not load is reported once, and not
    // again by each seed.
    std::optional<FloorPlan> plan = PlanOf(options, *scene, errors);
    if (!plan) {
        return 1;
    }
    const bool sharded = options.shard.count > 1;
    Report report{{scene->name, BotModeName(options.bot), options.difficulty, seconds},
                  RangeText(*options.seeds),
                  sharded ? std::optional(options.shard) : std::nullopt,
                  {},
                  Tallies(std::move(*plan)),
                  std::nullopt};
    // Read before the runs, so that a bad baseline path ends the playtest at once and not after
    // all seeds were played.
    if (!ReadBaseline(options, report, errors)) {
        return 1;
    }
    std::optional<ReportFolder> folder = ReportFolder::Prepare(options.report, error);
    if (!folder) {
        return Refuse(errors, error, 1);
    }
    RunOrder order{executable,
                   RunArguments(options, *scene, seconds),
                   ShardSeeds(*options.seeds, options.shard),
                   0,
                   options.wallSeconds,
                   folder->scratch() / "runs"};
    // Set once the order is built, because the limit depends on how many seeds fall to this shard.
    order.jobs = Jobs(options, order.seeds.size());
    std::error_code fault;
    if (!std::filesystem::create_directory(order.recordFolder, fault)) {
        return Refuse(errors, "cannot make " + order.recordFolder.string() + ": " + fault.message(), 1);
    }
    Progress progress(errors, inPlace, order.seeds.size());
    PlayRuns(
        order, [&](RunEnd end) { Collect(report, progress, std::move(end), errors); },
        [&] { progress.Tick(); });
    progress.Finish();
    // The run records lie inside the scratch folder, so they must go before Deliver moves that
    // folder into place, or they would end up in the report.
    std::filesystem::remove_all(order.recordFolder, fault);
    if (const int failed = Deliver(report, *folder, errors)) {
        return failed;
    }
    const double wall = progress.elapsedSeconds();
    out << "playtest: " << report.rows.size() << " runs of " << engine::PrintableText(scene->name) << " in "
        << Figure("%.1f", wall) << " s of wall time, " << order.jobs << " at once ("
        << Figure("%.1f", wall > 0 ? static_cast<double>(report.rows.size()) / wall : 0.0)
        << " runs a second): " << OutcomeCounts(report) << "\nreport: " << folder->target().string() << '\n';
    SayComparison(report, out);
    return 0;
}

int MergeReports(const Options& options, std::ostream& out, std::ostream& errors) {
    const std::vector<std::string>& folders = options.mergeReports;
    // The first folder is the output and the rest are inputs, so two names are the least that make
    // sense.
    if (folders.size() < 2) {
        return Refuse(errors, "--merge-reports needs an output folder and at least one report folder", 2);
    }
    std::string error;
    // The first input becomes the base the others are added to, and its settings are the ones they
    // must match.
    std::optional<Report> merged = ReadReport(folders[1], error);
    if (!merged) {
        return Refuse(errors, error, 1);
    }
    // Ordered, so it both finds repeated seeds and later lists them in rising order for the
    // report's seed text.
    std::set<uint32_t> seeds;
    const auto take = [&](Report& part, const std::string& folder) {
        for (RunRow& row : part.rows) {
            // A seed in two reports would count the same run twice in the win rate: ranges 1-10
            // and 10-20 clash at 10, and the merge stops.
            if (!seeds.insert(row.seed).second) {
                error =
                    "seed " + std::to_string(row.seed) + " is in more than one report, again in " + folder;
                return false;
            }
        }
        return true;
    };
    if (!take(*merged, folders[1])) {
        return Refuse(errors, error, 1);
    }
    for (size_t i = 2; i < folders.size(); ++i) {
        std::optional<Report> part = ReadReport(folders[i], error);
        if (!part) {
            return Refuse(errors, error, 1);
        }
        if (!(part->settings == merged->settings)) {
            return Refuse(errors,
                          folders[i] + " was played with other settings than " + folders[1] +
                              " (scene, bot, difficulty or limit of game time)",
                          1);
        }
        // A failure here or in `take` can leave `merged` partly filled, which does no harm because
        // the function returns before anything is written.
        if (const engine::Status added = merged->tallies.AddAll(part->tallies); !added.ok()) {
            return Refuse(errors, folders[i] + ": " + added.message(), 1);
        }
        if (!take(*part, folders[i])) {
            return Refuse(errors, error, 1);
        }
        merged->rows.insert(merged->rows.end(), part->rows.begin(), part->rows.end());
    }
    merged->seeds = SeedsText(std::vector<uint32_t>(seeds.begin(), seeds.end()));
    if (!ReadBaseline(options, *merged, errors)) {
        return 1;
    }
    // Prepared after the inputs have been read and checked, so a refused merge leaves the output
    // folder untouched.
    std::optional<ReportFolder> folder = ReportFolder::Prepare(folders[0], error);
    if (!folder) {
        return Refuse(errors, error, 1);
    }
    if (const int failed = Deliver(*merged, *folder, errors)) {
        return failed;
    }
    out << "merged " << folders.size() - 1 << " reports, " << merged->rows.size()
        << " runs: " << OutcomeCounts(*merged) << "\nreport: " << folder->target().string() << '\n';
    SayComparison(*merged, out);
    return 0;
}

}  // namespace app::playtest
