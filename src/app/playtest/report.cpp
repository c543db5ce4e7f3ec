/*
 * Turns the rows and tallies of a playtest into the files of a report folder, and reads such a
 * folder back. WriteReport() sorts the rows by seed, builds the texts in memory and then writes
 * them; the figures in summary.json and report.md both come from FiguresOf(). ReadReport()
 * rebuilds a Report from summary.json, the two run CSV files and tallies.json, so the writers and
 * parsers here must change together. ReadBaseline() needs summary.json alone. A failed read gives
 * an empty optional with the reason in `error`, a failed write a Status.
 */
#include "app/playtest/report.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/playtest/heat_map.h"
#include "app/playtest/run_record.h"
#include "engine/file_guard.h"

namespace app::playtest {

// Names the seven texts of WriteReport() and the heat map it writes last; a file added there
// belongs in this list too.
const std::vector<std::string> kReportFiles = {"runs.csv",  "first_catch.csv", "summary.json", "rooms.csv",
                                               "spots.csv", "tallies.json",    "heatmap.png",  "report.md"};

namespace {

using Json = nlohmann::ordered_json;

// The column order is shared by hand between this header, RunsCsv() and the field indices in
// ParseRunRow(). ParseRunsCsv() compares the whole line, so a changed column name makes
// ReadReport() refuse reports written before the change.
constexpr const char* kRunsHeader =
    "seed,outcome,game_seconds,catches,second_chance,hides,seen,notebooks,locks,board";
constexpr const char* kFirstCatchHeader = "seed,first_catch_seconds";
constexpr double kFirstMinute = 60;

double Thousandths(double value) {
    return std::round(value * 1000.0) / 1000.0;
}

// `format` must take exactly one double. Text beyond 63 characters is cut off, since snprintf
// stops at the buffer's size and still ends it with a null.
std::string Format(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// A CSV field, quoted when it holds a comma, a quote or a line break (a name in the scene may).
std::string CsvField(const std::string& text) {
    if (text.find_first_of(",\"\n\r") == std::string::npos) {
        return text;
    }
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c == '"' ? "\"\"" : std::string(1, c);
    }
    return quoted + "\"";
}

// How long the runs played lasted until their first catch, a run never caught counting as longer than any.
struct FirstCatches {
    std::optional<double> median;  // none when half the runs or more were never caught
    uint64_t neverCaught = 0;
    uint64_t survivedFirstMinute = 0;  // not caught within its first kFirstMinute
};

// The figures summary.json and report.md give of a report's rows.
struct Figures {
    std::map<std::string, uint64_t> outcomes;
    uint64_t played = 0;
    std::optional<double> medianSeconds;
    std::optional<double> p90Seconds;
    double catchesPerRun = 0;
    FirstCatches firstCatch;
};

// Expects its input in ascending order. Infinity sorts last, so an infinite upper middle element
// means at least half the values are infinite and there is no median: 10, 20, inf gives 20, but
// 10, 20, inf, inf gives none. With a finite upper middle the lower one is finite too, so the two
// can be averaged: 10, 20, 30, 40 gives 25.
std::optional<double> Median(const std::vector<double>& sorted) {
    const size_t n = sorted.size();
    if (n == 0 || !std::isfinite(sorted[n / 2])) {
        return std::nullopt;
    }
    return Thousandths(n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2);
}

FirstCatches FirstCatchesOf(const std::vector<RunRow>& rows) {
    FirstCatches figures;
    std::vector<double> seconds;
    for (const RunRow& row : rows) {
        if (row.played) {
            // Infinity stands for never caught, which puts such runs last in the sort and also
            // past the first minute. Catches at 30 s and 75 s plus one run without any give
            // neverCaught 1, survivedFirstMinute 2 and a median of 75.
            seconds.push_back(row.firstCatchSeconds.value_or(std::numeric_limits<double>::infinity()));
            figures.neverCaught += !row.firstCatchSeconds;
            figures.survivedFirstMinute += seconds.back() >= kFirstMinute;
        }
    }
    std::sort(seconds.begin(), seconds.end());
    figures.median = Median(seconds);
    return figures;
}

Figures FiguresOf(const std::vector<RunRow>& rows) {
    Figures figures;
    std::vector<double> seconds;
    uint64_t catches = 0;
    for (const RunRow& row : rows) {
        ++figures.outcomes[row.outcome];
        if (row.played) {
            seconds.push_back(row.gameSeconds);
            catches += static_cast<uint64_t>(row.catches);
        }
    }
    figures.played = seconds.size();
    figures.firstCatch = FirstCatchesOf(rows);
    if (!seconds.empty()) {
        std::sort(seconds.begin(), seconds.end());
        // n is at least 1 here, so the rank ceil(0.9 n) is too, and the index below cannot go
        // negative: 1 run gives index 0, 11 runs give ceil(9.9) - 1 = 9, the tenth smallest.
        const size_t n = seconds.size();
        figures.medianSeconds = Median(seconds);
        // The nearest-rank percentile: the smallest value at or above 90 % of the runs.
        figures.p90Seconds = seconds[static_cast<size_t>(std::ceil(0.9 * static_cast<double>(n))) - 1];
        figures.catchesPerRun = Thousandths(static_cast<double>(catches) / static_cast<double>(n));
    }
    return figures;
}

// null in the file stands for a figure that does not exist, such as the median of no runs;
// ReadOptionalNumber() turns it back into an empty optional.
Json OptionalNumber(const std::optional<double>& value) {
    return value ? Json(*value) : Json(nullptr);
}

std::optional<double> ReadOptionalNumber(const Json& value) {
    return value.is_null() ? std::nullopt : std::optional<double>(value.get<double>());
}

std::string RunsCsv(const std::vector<RunRow>& rows) {
    std::string csv = std::string(kRunsHeader) + "\n";
    for (const RunRow& row : rows) {
        csv += std::to_string(row.seed) + "," + row.outcome;
        if (row.played) {
            csv += "," + Format("%.3f", row.gameSeconds) + "," + std::to_string(row.catches) + "," +
                   std::to_string(int(row.secondChance)) + "," + std::to_string(row.hides) + "," +
                   std::to_string(row.seen) + "," + std::to_string(row.notebooks) + "," +
                   std::to_string(row.locks) + "," + std::to_string(int(row.board));
        } else {
            // Eight commas keep the row at ten fields, the count ParseRunRow() insists on; it also
            // insists that these eight are empty.
            csv += ",,,,,,,,";
        }
        csv += "\n";
    }
    return csv;
}

// One line per run: its seed and the game seconds to its first catch, empty when there was none.
std::string FirstCatchCsv(const std::vector<RunRow>& rows) {
    std::string csv = std::string(kFirstCatchHeader) + "\n";
    for (const RunRow& row : rows) {
        csv += std::to_string(row.seed) + "," +
               (row.firstCatchSeconds ? Format("%.3f", *row.firstCatchSeconds) : "") + "\n";
    }
    return csv;
}

// Succeeds only when the whole text is one number: from_chars() stops at the first character that
// does not fit, so "12x" leaves `ptr` short of the end, and an empty text is an error in `ec`.
template <class T>
bool ParseField(std::string_view text, T& out) {
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

// Neighbouring separators give an empty field and a text without any gives one field, so the
// result is never empty: "a,,b" becomes "a", "", "b". The views point into `line`, which must
// outlive them. Quotes have no meaning here, which suits runs.csv and first_catch.csv, whose
// fields do not go through CsvField().
std::vector<std::string_view> Split(std::string_view line, char separator) {
    std::vector<std::string_view> fields;
    for (size_t start = 0;;) {
        const size_t end = line.find(separator, start);
        fields.push_back(line.substr(start, end - start));
        if (end == std::string_view::npos) {
            return fields;
        }
        start = end + 1;
    }
}

std::optional<RunRow> ParseRunRow(std::string_view line) {
    const std::vector<std::string_view> f = Split(line, ',');
    RunRow row;
    if (f.size() != 10 || !ParseField(f[0], row.seed) ||
        std::find(std::begin(kOutcomes), std::end(kOutcomes), f[1]) == std::end(kOutcomes)) {
        return std::nullopt;
    }
    row.outcome = f[1];
    // `played` has no column of its own; it follows from the outcome. A crashed or timed-out run
    // with any figure filled in is rejected rather than read in part.
    row.played = row.outcome != kCrashed && row.outcome != kTimedOut;
    if (!row.played) {
        return std::all_of(f.begin() + 2, f.end(), [](std::string_view v) { return v.empty(); })
                   ? std::optional(row)
                   : std::nullopt;
    }
    // The flags are written as 0 or 1, and from_chars() has no overload for bool, so they pass
    // through ints; a nonzero number counts as true.
    int secondChance = 0, board = 0;
    const bool read = ParseField(f[2], row.gameSeconds) && ParseField(f[3], row.catches) &&
                      ParseField(f[4], secondChance) && ParseField(f[5], row.hides) &&
                      ParseField(f[6], row.seen) && ParseField(f[7], row.notebooks) &&
                      ParseField(f[8], row.locks) && ParseField(f[9], board);
    row.secondChance = secondChance != 0;
    row.board = board != 0;
    return read ? std::optional(row) : std::nullopt;
}

std::optional<std::vector<RunRow>> ParseRunsCsv(std::string_view text, std::string& error) {
    std::vector<std::string_view> lines = Split(text, '\n');
    // RunsCsv() ends each line with a newline, so Split() yields an empty piece after the last
    // one. That piece is dropped, while an empty line elsewhere fails as a run.
    if (!lines.empty() && lines.back().empty()) {
        lines.pop_back();
    }
    if (lines.empty() || lines.front() != kRunsHeader) {
        error = "does not start with the header \"" + std::string(kRunsHeader) + "\"";
        return std::nullopt;
    }
    std::vector<RunRow> rows;
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::optional<RunRow> row = ParseRunRow(lines[i]);
        if (!row) {
            error = "line " + std::to_string(i + 1) + " is not a run: \"" + std::string(lines[i]) + "\"";
            return std::nullopt;
        }
        rows.push_back(*row);
    }
    return rows;
}

// Puts the first catches of first_catch.csv into the rows of runs.csv, seed by seed.
bool ReadFirstCatches(std::string_view text, std::vector<RunRow>& rows, std::string& error) {
    std::vector<std::string_view> lines = Split(text, '\n');
    if (!lines.empty() && lines.back().empty()) {
        lines.pop_back();
    }
    if (lines.empty() || lines.front() != kFirstCatchHeader || lines.size() != rows.size() + 1) {
        error =
            "does not start with the header \"" + std::string(kFirstCatchHeader) + "\" and a line per run";
        return false;
    }
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string_view> f = Split(lines[i], ',');
        RunRow& row = rows[i - 1];
        double seconds = 0;
        uint32_t seed = 0;
        // The seeds must match line for line; a differently sorted file is refused instead of
        // attaching times to the wrong runs. On failure the rows already handled keep their new
        // values, so the caller has to discard them.
        if (f.size() != 2 || !ParseField(f[0], seed) || seed != row.seed ||
            (!f[1].empty() && !ParseField(f[1], seconds))) {
            error = "line " + std::to_string(i + 1) + " is not the first catch of seed " +
                    std::to_string(row.seed);
            return false;
        }
        row.firstCatchSeconds = f[1].empty() ? std::nullopt : std::optional(seconds);
    }
    return true;
}

Json ComparisonJson(const Comparison& before, WinRate now) {
    // The current rate goes first and the baseline second, as in WriteComparison(), so both files
    // report the change in the same direction.
    const RateChange change = WinRateChange(now, before.winRate);
    // Rates and their change are fractions here, where report.md prints percent and points: a
    // difference of 0.042 appears there as +4.2. interval_95 becomes an array of two numbers, low
    // then high.
    return {{"report", before.folder.string()},
            {"runs", before.runs},
            {"win_rate", Thousandths(before.winRate.rate())},
            {"game_seconds",
             {{"median", OptionalNumber(before.medianSeconds)}, {"p90", OptionalNumber(before.p90Seconds)}}},
            {"catches_per_run", before.catchesPerRun},
            {"win_rate_change",
             {{"difference", Thousandths(change.difference)},
              {"interval_95", {Thousandths(change.low), Thousandths(change.high)}},
              {"method", kIntervalMethod}}}};
}

std::string SummaryJson(const Report& report) {
    const Figures figures = FiguresOf(report.rows);
    Json outcomes = Json::object();
    for (const char* outcome : kOutcomes) {
        // Each known outcome is written even when its count is 0, because ReadSummary() looks
        // counts up with at(), which throws on a missing key.
        outcomes[outcome] = figures.outcomes.contains(outcome) ? figures.outcomes.at(outcome) : 0;
    }
    // ordered_json keeps the keys in the order given here. ReadSummary() finds its values by these
    // names, so renaming one it uses stops both ReadReport() and ReadBaseline() from reading
    // earlier reports.
    Json json = {
        {"runs", report.rows.size()},
        {"outcomes", outcomes},
        {"game_seconds",
         {{"median", OptionalNumber(figures.medianSeconds)}, {"p90", OptionalNumber(figures.p90Seconds)}}},
        {"catches_per_run", figures.catchesPerRun},
        {"first_catch_seconds",
         {{"median", OptionalNumber(figures.firstCatch.median)},
          {"never_caught", figures.firstCatch.neverCaught},
          {"survived_first_minute", figures.firstCatch.survivedFirstMinute}}},
        {"difficulty", report.settings.difficulty},
        {"scene", report.settings.scene},
        {"seeds", report.seeds},
        {"bot", report.settings.bot},
        {"seconds_limit", report.settings.seconds},
    };
    if (report.shard) {
        json["shard"] = ShardText(*report.shard);
    }
    if (report.baseline) {
        json["baseline"] = ComparisonJson(*report.baseline, report.winRate());
    }
    return json.dump(2) + "\n";
}

// The rooms' rows: every room of the plan, and places in none when there are any such and the scene names
// rooms at all.
bool Shown(const Tallies& tallies, const RoomTally& room) {
    return room.room != kNoRoom ||
           (!tallies.plan().rooms.empty() && (room.seen || room.caught || room.hidden));
}

std::string RoomsCsv(const Tallies& tallies) {
    std::string csv = "room,seen,caught,hidden\n";
    for (const RoomTally& room : tallies.rooms()) {
        if (Shown(tallies, room)) {
            csv += CsvField(room.room) + "," + std::to_string(room.seen) + "," + std::to_string(room.caught) +
                   "," + std::to_string(room.hidden) + "\n";
        }
    }
    return csv;
}

// The tallies give a spot by name alone, so its room is found through the plan: name to position,
// position to room. A name the plan does not hold gives kNoRoom.
std::string SpotRoom(const FloorPlan& plan, const std::string& spot) {
    const auto known = std::find_if(plan.spots.begin(), plan.spots.end(),
                                    [&](const HidingSpot& s) { return s.name == spot; });
    return known == plan.spots.end() ? kNoRoom : plan.RoomOf(known->at);
}

std::string SpotsCsv(const Tallies& tallies) {
    std::string csv = "spot,room,uses\n";
    for (const auto& [spot, uses] : tallies.spotUses()) {
        csv += CsvField(spot) + "," + CsvField(SpotRoom(tallies.plan(), spot)) + "," + std::to_string(uses) +
               "\n";
    }
    return csv;
}

// Percent(1, 8) gives "12.5 %"; a whole of 0 gives "-" instead of a division by zero. The doubled
// percent sign is snprintf's escape for one.
std::string Percent(uint64_t part, uint64_t whole) {
    return whole ? Format("%.1f %%", 100.0 * static_cast<double>(part) / static_cast<double>(whole)) : "-";
}

std::string Seconds(const std::optional<double>& value) {
    return value ? Format("%.1f s", *value) : "-";
}

// Dereferences report.baseline without a check, so call it only when there is one, as
// ReportMarkdown() does.
void WriteComparison(std::ostream& md, const Report& report, const Figures& figures) {
    const Comparison& before = *report.baseline;
    const WinRate now = report.winRate();
    const RateChange change = WinRateChange(now, before.winRate);
    md << "## Against the baseline\n\nBaseline: `" << before.folder.string() << "`.\n\n"
       << "| figure | baseline | this report |\n|---|---|---|\n"
       << "| runs | " << before.runs << " | " << report.rows.size() << " |\n"
       << "| win rate (finished of runs played) | " << Percent(before.winRate.wins, before.winRate.played)
       << " | " << Percent(now.wins, now.played) << " |\n"
       << "| median game seconds | " << Seconds(before.medianSeconds) << " | "
       << Seconds(figures.medianSeconds) << " |\n"
       << "| 90th percentile | " << Seconds(before.p90Seconds) << " | " << Seconds(figures.p90Seconds)
       << " |\n"
       << "| catches per run | " << Format("%.2f", before.catchesPerRun) << " | "
       << Format("%.2f", figures.catchesPerRun) << " |\n\n"
       << "Change in win rate: " << Format("%+.1f", 100 * change.difference) << " points, 95 % interval "
       << Format("%+.1f", 100 * change.low) << " to " << Format("%+.1f", 100 * change.high) << " points ("
       << kIntervalMethod << ").\n\n";
}

std::string ReportMarkdown(const Report& report) {
    const Figures figures = FiguresOf(report.rows);
    const uint64_t runs = report.rows.size();
    std::ostringstream md;
    md << "# Playtest of `" << report.settings.scene << "`\n\n"
       << "Seeds " << report.seeds << (report.shard ? " (shard " + ShardText(*report.shard) + ")" : "")
       << ", " << runs << " runs, bot `" << report.settings.bot << "`, difficulty "
       << Format("%g", report.settings.difficulty) << ", at most " << Format("%g", report.settings.seconds)
       << " s of game time a run.\n\n"
       << "## Outcomes\n\n| outcome | runs | share |\n|---|---|---|\n";
    // Shares are of all runs, unplayed ones included, while the share that survived the first
    // minute further down is of the played runs alone.
    for (const char* outcome : kOutcomes) {
        const uint64_t count = figures.outcomes.contains(outcome) ? figures.outcomes.at(outcome) : 0;
        md << "| " << outcome << " | " << count << " | " << Percent(count, runs) << " |\n";
    }
    md << "\nGame seconds of the runs played: median " << Seconds(figures.medianSeconds)
       << ", 90th percentile " << Seconds(figures.p90Seconds)
       << ". Catches per run: " << Format("%.2f", figures.catchesPerRun) << ".\n\n"
       << "First catch: median " << (figures.firstCatch.median ? Seconds(figures.firstCatch.median) : "-")
       << " after the level began (a run never caught counts as longer than any); "
       << figures.firstCatch.neverCaught << " runs never caught; "
       << Percent(figures.firstCatch.survivedFirstMinute, figures.played)
       << " survived the first minute.\n\n";
    if (report.baseline) {
        WriteComparison(md, report, figures);
    }
    md << "## Where the bot was seen and caught\n\n![Heat map](heatmap.png)\n\n"
       << "The floor plan from above, north at the top: the navigation mesh light, walls grey, hiding spots "
          "green; "
          "the enemies' walked ways in blue, where the bot was seen in orange and where it was caught in "
          "red, "
          "the denser the stronger.\n\n";
    if (report.tallies.plan().rooms.empty()) {
        md << "The scene names no rooms (objects tagged \"Room\"), so there is no table per room.\n\n";
    } else {
        md << "## Rooms\n\n| room | seen | caught | hidden |\n|---|---|---|---|\n";
        for (const RoomTally& room : report.tallies.rooms()) {
            if (Shown(report.tallies, room)) {
                md << "| " << room.room << " | " << room.seen << " | " << room.caught << " | " << room.hidden
                   << " |\n";
            }
        }
        md << "\n";
    }
    md << "## Hiding places\n\n| spot | room | uses |\n|---|---|---|\n";
    for (const auto& [spot, uses] : report.tallies.spotUses()) {
        md << "| " << spot << " | " << SpotRoom(report.tallies.plan(), spot) << " | " << uses << " |\n";
    }
    // The section appears only if some run was not played. Each command repeats the report's
    // settings with that row's seed, so a single run can be started again by itself.
    const auto unplayed =
        std::count_if(report.rows.begin(), report.rows.end(), [](const RunRow& r) { return !r.played; });
    if (unplayed > 0) {
        md << "\n## Runs that did not end in the game\n\n";
        for (const RunRow& row : report.rows) {
            if (!row.played) {
                md << "- seed " << row.seed << ": " << row.outcome
                   << "; replay with `hideout --headless --scene " << report.settings.scene << " --bot "
                   << report.settings.bot << " --difficulty " << Format("%g", report.settings.difficulty)
                   << " --seconds " << Format("%g", report.settings.seconds) << " --seed " << row.seed
                   << "`\n";
            }
        }
    }
    return md.str();
}

// Binary mode keeps line ends as a single "\n" on every platform. The stream is closed before it
// is tested because buffered data may be written only then; a file that could not be opened fails
// the same test.
engine::Status WriteText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    return out ? engine::Status::Ok() : engine::Status::Fail("could not write \"" + file.string() + "\"");
}

std::optional<Json> ReadJson(const std::filesystem::path& file, std::string& error) {
    std::string text;
    if (const engine::Status read = engine::ReadDataFile(file, text); !read.ok()) {
        error = read.message();
        return std::nullopt;
    }
    Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        error = file.string() + " is not a JSON object";
        return std::nullopt;
    }
    return json;
}

// What a report's summary.json says: the settings its runs were played with and its figures.
struct Summary {
    PlaytestSettings settings;
    std::string seeds;
    Comparison figures;
};

// Serves both ReadBaseline(), which keeps the figures, and ReadReport(), which keeps the settings
// and seeds. at() throws on a missing key and get() on a wrong type; the one catch below turns
// either into an error that names the file.
std::optional<Summary> ReadSummary(const std::filesystem::path& folder, std::string& error) {
    const std::filesystem::path file = folder / "summary.json";
    const std::optional<Json> json = ReadJson(file, error);
    if (!json) {
        return std::nullopt;
    }
    try {
        Summary summary{{json->at("scene").get<std::string>(), json->at("bot").get<std::string>(),
                         json->at("difficulty").get<float>(), json->at("seconds_limit").get<float>()},
                        json->at("seeds").get<std::string>(),
                        {}};
        Comparison& figures = summary.figures;
        figures.folder = folder;
        figures.runs = json->at("runs").get<uint64_t>();
        const Json& outcomes = json->at("outcomes");
        figures.winRate.wins = outcomes.at("finished").get<uint64_t>();
        // The number of runs played is not stored, so it is worked out from the counts: 100 runs
        // with 3 crashed and 2 timed out leave 95.
        figures.winRate.played =
            figures.runs - outcomes.at(kCrashed).get<uint64_t>() - outcomes.at(kTimedOut).get<uint64_t>();
        figures.medianSeconds = ReadOptionalNumber(json->at("game_seconds").at("median"));
        figures.p90Seconds = ReadOptionalNumber(json->at("game_seconds").at("p90"));
        figures.catchesPerRun = json->at("catches_per_run").get<double>();
        return summary;
    } catch (const Json::exception& fault) {
        error = file.string() + " is not a report's summary: " + fault.what();
        return std::nullopt;
    }
}

}  // namespace

// Fills the fields by position. The order must follow RunRow's declaration, as two swapped numbers
// of one type would still compile.
RunRow RunRow::Played(uint32_t seed, const RunRecord& record) {
    return {seed,
            record.outcome,
            true,
            record.gameSeconds,
            record.catches,
            record.secondChance,
            record.hides,
            record.seen,
            record.notebooks,
            record.locks,
            record.board,
            record.firstCatchSeconds};
}

RunRow RunRow::Unplayed(uint32_t seed, const char* outcome) {
    RunRow row;
    row.seed = seed;
    row.outcome = outcome;
    return row;
}

void Report::Add(RunRow row, const RunRecord* record) {
    rows.push_back(std::move(row));
    if (record) {
        tallies.Add(*record);
    }
}

WinRate Report::winRate() const {
    WinRate rate;
    for (const RunRow& row : rows) {
        // Adds the flag as 0 or 1. Ten rows with two unplayed and four finished give 4 wins of 8
        // played.
        rate.played += row.played;
        rate.wins += row.outcome == "finished";
    }
    return rate;
}

std::optional<Comparison> Report::ReadBaseline(const std::filesystem::path& folder, std::string& error) {
    std::optional<Summary> summary = ReadSummary(folder, error);
    return summary ? std::optional(summary->figures) : std::nullopt;
}

engine::Status WriteReport(Report& report, const std::filesystem::path& folder) {
    // Sorting in place is why the report is not const. It comes before the texts are built, so the
    // two run CSV files share one order, as ReadFirstCatches() needs, and runs may be added in
    // whatever order they end.
    std::sort(report.rows.begin(), report.rows.end(),
              [](const RunRow& a, const RunRow& b) { return a.seed < b.seed; });
    const std::pair<const char*, std::string> texts[] = {
        {"runs.csv", RunsCsv(report.rows)},      {"first_catch.csv", FirstCatchCsv(report.rows)},
        {"summary.json", SummaryJson(report)},   {"rooms.csv", RoomsCsv(report.tallies)},
        {"spots.csv", SpotsCsv(report.tallies)}, {"tallies.json", report.tallies.ToJson()},
        {"report.md", ReportMarkdown(report)},
    };
    // The first failure ends the writing; files already written stay behind, and the heat map is
    // tried only after all texts succeeded.
    for (const auto& [name, text] : texts) {
        if (const engine::Status written = WriteText(folder / name, text); !written.ok()) {
            return written;
        }
    }
    return WriteHeatMap(report.tallies, folder / "heatmap.png");
}

// Reads back what WriteReport() wrote, except report.md, the heat map, rooms.csv and spots.csv.
// The figures in summary.json are not carried over either; FiguresOf() derives them afresh from
// the rows when the report is written again.
std::optional<Report> ReadReport(const std::filesystem::path& folder, std::string& error) {
    std::optional<Summary> summary = ReadSummary(folder, error);
    if (!summary) {
        return std::nullopt;
    }
    std::string runs, firstCatches, talliesText;
    for (auto [name, text] : {std::pair{"runs.csv", &runs}, std::pair{"first_catch.csv", &firstCatches},
                              std::pair{"tallies.json", &talliesText}}) {
        if (const engine::Status read = engine::ReadDataFile(folder / name, *text); !read.ok()) {
            error = read.message();
            return std::nullopt;
        }
    }
    std::optional<std::vector<RunRow>> rows = ParseRunsCsv(runs, error);
    // The first catches can be filled in only once the rows exist, and `rows` being set afterwards
    // tells which of the two files was at fault.
    if (!rows || !ReadFirstCatches(firstCatches, *rows, error)) {
        error = (folder / (rows ? "first_catch.csv" : "runs.csv")).string() + ": " + error;
        return std::nullopt;
    }
    std::optional<Tallies> tallies = Tallies::Parse(talliesText, error);
    if (!tallies) {
        error = (folder / "tallies.json").string() + ": " + error;
        return std::nullopt;
    }
    // The shard and the baseline stay empty, since ReadSummary() takes neither from the file.
    return Report{std::move(summary->settings),
                  std::move(summary->seeds),
                  std::nullopt,
                  std::move(*rows),
                  std::move(*tallies),
                  std::nullopt};
}

}  // namespace app::playtest
