/*
 * Counts ended runs by outcome and prints a status line with a time estimate. Ended() only updates
 * the counts; Tick() prints once the interval since the last print has passed, and Finish() prints
 * regardless. Nothing here runs on its own, so the caller has to keep calling Tick() for the line
 * to move.
 */
#include "app/playtest/progress.h"

#include <cmath>
#include <ostream>

#include "app/playtest/report.h"

namespace app::playtest {

namespace {

using Clock = std::chrono::steady_clock;

std::string Duration(double seconds) {
    const long whole = std::lround(seconds);
    return whole < 60 ? std::to_string(whole) + " s"
                      : std::to_string(whole / 60) + " min " + std::to_string(whole % 60) + " s";
}

}  // namespace

Progress::Progress(std::ostream& out, bool inPlace, size_t total)
    : out_(out), inPlace_(inPlace), total_(total), started_(Clock::now()), shown_(started_) {}

void Progress::Ended(const std::string& outcome) {
    ++done_;
    ++outcomes_[outcome];
}

void Progress::Tick() {
    const auto every = inPlace_ ? std::chrono::milliseconds(100) : std::chrono::milliseconds(1000);
    if (Clock::now() - shown_ >= every) {
        Show();
    }
}

void Progress::Finish() {
    Show();
    if (inPlace_) {
        out_ << '\n';
    }
    out_.flush();
}

double Progress::elapsedSeconds() const {
    return std::chrono::duration<double>(Clock::now() - started_).count();
}

std::string Progress::Line() const {
    std::string line = "playtest: " + std::to_string(done_) + "/" + std::to_string(total_) + " done";
    for (const char* outcome : kOutcomes) {
        if (const auto found = outcomes_.find(outcome); found != outcomes_.end()) {
            line += ", " + std::string(outcome) + " " + std::to_string(found->second);
        }
    }
    const double elapsed = elapsedSeconds();
    if (done_ == total_) {
        line += ", took " + Duration(elapsed);
    } else if (done_ > 0) {
        // Assumes the remaining runs end at the average pace so far: 10 of 40 done after 20 s
        // gives 20 * 30 / 10, shown as "1 min 0 s left".
        line += ", " + Duration(elapsed * static_cast<double>(total_ - done_) / static_cast<double>(done_)) +
                " left";
    }
    return line;
}

void Progress::Show() {
    shown_ = Clock::now();
    if (inPlace_) {
        // The escape sequence clears to the end of the line, so a shorter text leaves no tail of a
        // longer one before it.
        out_ << '\r' << Line() << "\x1b[K" << std::flush;
    } else {
        out_ << Line() << '\n' << std::flush;
    }
}

}  // namespace app::playtest
