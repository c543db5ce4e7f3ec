// How a step that runs every frame reports a fault it meets (a missing scene reference, say): one log line
// the first time, not sixty a second.
#pragma once

#include <type_traits>

#include "engine/log.h"

namespace engine {

class FaultLatch {
public:
    // Writes the line unless this latch has written one since it was made or last cleared. `text` is the
    // line, or a callable that makes it, called only when the line is written: a step that meets its fault
    // every frame builds nothing after the first time.
    template <class Text>
    void Report(Log& log, LogLevel level, const Text& text) {
        if (reported_) {
            return;
        }
        reported_ = true;
        if constexpr (std::is_invocable_v<const Text&>) {
            log.Write(level, text());
        } else {
            log.Write(level, text);
        }
    }

    // For a step whose fault can be mended: cleared when the step succeeds, the fault is reported again
    // should it come back.
    void Clear() { reported_ = false; }

private:
    bool reported_ = false;
};

}  // namespace engine
