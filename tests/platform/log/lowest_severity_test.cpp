/*
 * Logs one line of each severity under every threshold setting, including none at all, and
 * compares what a capture received with the expected lines.
 */
#include "platform/log/platform_log.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace mivo {
namespace {

TEST(PlatformLogLowestSeverity, DropsTheLinesBelowItAndNothingAtAllWhenOff) {
    struct Row {
        std::optional<LogSeverity> lowest;
        std::vector<std::string> written;
    };
    const std::vector<Row> table = {
        {LogSeverity::Info, {"info", "warning", "error"}},
        {LogSeverity::Warning, {"warning", "error"}},
        {LogSeverity::Error, {"error"}},
        {std::nullopt, {}},
    };
    for (const Row& row : table) {
        PlatformLog::SetLowestSeverity(row.lowest);
        // A new capture for each row, so lines from the row before can't be counted.
        ScopedLogCapture log;
        PlatformLog::Info("info");
        PlatformLog::Warning("warning");
        PlatformLog::Error("error");
        EXPECT_EQ(log.Lines(), row.written);
    }
    // The threshold is static and outlasts this test; left at nullopt it would silence logging for
    // tests that run later in the same process.
    PlatformLog::SetLowestSeverity(LogSeverity::Info);
}

}  // namespace
}  // namespace mivo
