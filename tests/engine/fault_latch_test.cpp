// A fault met every frame is one log line, written the first time and again only once the latch is cleared.
#include <string>

#include <gtest/gtest.h>

#include "engine/engine.h"

namespace {

// Feeds repeated and differing faults to engine::FaultLatch and reads the log back to see how many
// lines got through. The log is handed over with each Report, so the state under test is whether
// the latch has already let a line out: the first Report shuts it, whatever level or text comes
// next, and Clear opens it again.
TEST(FaultLatchTest, WritesTheFirstFaultOnlyAtItsLevel) {
    engine::Log log;
    engine::FaultLatch latch;
    latch.Report(log, engine::LogLevel::Warning, "Door: no hinge");
    latch.Report(log, engine::LogLevel::Warning, "Door: no hinge");
    latch.Report(log, engine::LogLevel::Error, "Door: no frame either");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Warning);
    EXPECT_EQ(log.Lines()[0].text, "Door: no hinge");
}

TEST(FaultLatchTest, BuildsTheLineOnlyWhenItIsWritten) {
    engine::Log log;
    engine::FaultLatch latch;
    int built = 0;
    const auto line = [&] {
        ++built;
        return std::string("Lamp: bulb ") + std::to_string(built) + " is missing";
    };
    // Passing the callable rather than a string puts the building behind the latch; built would
    // end at 3 if every round ran it.
    for (int frame = 0; frame < 3; ++frame) {
        latch.Report(log, engine::LogLevel::Error, line);
    }
    EXPECT_EQ(built, 1) << "a step that meets its fault every frame builds its line once";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Lamp: bulb 1 is missing"));
}

TEST(FaultLatchTest, AClearedLatchReportsTheFaultAgainWhenItComesBack) {
    engine::Log log;
    engine::FaultLatch latch;
    latch.Report(log, engine::LogLevel::Error, "Save: disk full");
    latch.Clear();  // the step succeeded
    latch.Clear();
    latch.Report(log, engine::LogLevel::Error, "Save: disk full");
    // Clear lets one more line through, not two: this repeat is dropped, so the count is 2.
    latch.Report(log, engine::LogLevel::Error, "Save: disk full");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
}

TEST(FaultLatchTest, EachLatchAnswersForItsOwnFault) {
    engine::Log log;
    engine::FaultLatch noCamera;
    engine::FaultLatch noInput;
    noCamera.Report(log, engine::LogLevel::Error, "no camera");
    noInput.Report(log, engine::LogLevel::Error, "no input");
    noCamera.Report(log, engine::LogLevel::Error, "no camera");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
}

}  // namespace
