/*
 * Tests the object that collects log lines for as long as it lives. The logger is static, so a
 * capture needs no wiring: creating one redirects the lines to it, and destroying it hands them
 * back to the capture that was active before. The collected lines can be read as bare text, as
 * entries with a severity, or through counts and a substring search, and these views must agree.
 */
#include "platform/log/platform_log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mivo {
namespace {

TEST(ScopedLogCapture, KeepsEachLineWithItsSeverityInOrder) {
    ScopedLogCapture log;
    PlatformLog::Warning("first");
    PlatformLog::Info("second");
    PlatformLog::Error("third");
    PlatformLog::Warning("fourth");

    // Stops the test on a wrong size, since the loop below indexes four entries.
    ASSERT_EQ(log.Entries().size(), 4u);
    const LogSeverity severities[] = {LogSeverity::Warning, LogSeverity::Info, LogSeverity::Error,
                                      LogSeverity::Warning};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(log.Entries()[i].severity, severities[i]) << i;
        EXPECT_EQ(log.Entries()[i].message, log.Lines()[i]) << i;
    }
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"first", "second", "third", "fourth"}));
    EXPECT_EQ(log.Count(LogSeverity::Info), 1u);
    EXPECT_EQ(log.Count(LogSeverity::Warning), 2u);
    EXPECT_EQ(log.Count(LogSeverity::Error), 1u);
    // Contains matches any part of a line: "hir" sits inside "third".
    EXPECT_TRUE(log.Contains("hir"));
    EXPECT_FALSE(log.Contains("fifth"));
}

TEST(ScopedLogCapture, ClearForgetsLinesAndSeveritiesAlike) {
    ScopedLogCapture log;
    PlatformLog::Error("before");
    log.Clear();
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_EQ(log.Count(LogSeverity::Error), 0u);
    // Clearing empties the capture without ending it, so later lines are still collected, starting
    // from index 0.
    PlatformLog::Info("after");
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].message, "after");
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"after"});
}

TEST(ScopedLogCapture, AnInnerCaptureTakesTheLinesWhileItLivesThenHandsBack) {
    ScopedLogCapture outer;
    PlatformLog::Info("to outer");
    {
        // Captures nest by scope: the inner one must be destroyed before the outer one for the
        // lines to return to it. A line goes to the innermost capture only, so "to inner" never
        // shows up in outer.
        ScopedLogCapture inner;
        PlatformLog::Warning("to inner");
        ASSERT_EQ(inner.Entries().size(), 1u);
        EXPECT_EQ(inner.Entries()[0].severity, LogSeverity::Warning);
    }
    PlatformLog::Error("to outer again");
    ASSERT_EQ(outer.Entries().size(), 2u);
    EXPECT_EQ(outer.Entries()[0].message, "to outer");
    EXPECT_EQ(outer.Entries()[1].message, "to outer again");
    EXPECT_EQ(outer.Entries()[1].severity, LogSeverity::Error);
}

}  // namespace
}  // namespace mivo
