// The playtest's progress line on stderr: runs done of all, the outcomes so far and the time left. On a
// terminal it is rewritten in place; elsewhere (a log, a batch scheduler's output) it is one line a second.
#pragma once

#include <chrono>
#include <cstddef>
#include <iosfwd>
#include <map>
#include <string>

namespace app::playtest {

class Progress {
public:
    Progress(std::ostream& out, bool inPlace, size_t total);

    void Ended(const std::string& outcome);
    // Shows the line if it is due: at most ten times a second in place, once a second otherwise.
    void Tick();
    // Shows the last line, and ends it in place.
    void Finish();

    double elapsedSeconds() const;
    bool inPlace() const { return inPlace_; }

private:
    std::string Line() const;
    void Show();

    std::ostream& out_;
    bool inPlace_;
    size_t total_;
    size_t done_ = 0;
    std::map<std::string, size_t> outcomes_;
    std::chrono::steady_clock::time_point started_;
    std::chrono::steady_clock::time_point shown_;
};

}  // namespace app::playtest
