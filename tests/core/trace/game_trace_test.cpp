// The trace writer on its own: what a line holds, how text is escaped, and that a
// trace that is off or cannot be written leaves no file and says why.

#include "core/game_trace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>

#include "platform/engine/engine.h"
#include "platform/headless/headless_host.h"
#include "platform/log/platform_log.h"
#include "support/temp_folder.h"
#include "core/trace/trace_file.h"

namespace mivo {
namespace {

using test_support::ReadTrace;

// Drives the trace writer directly, mostly without a host: Open picks the file, Event starts a
// line, Field appends to it, Write sends it out, and Close ends the trace. Most tests then parse
// the file with ReadTrace, and the failure cases look at Enabled and the captured log instead. The
// trace is one process-wide state, not an object the fixture holds, so a test that leaves it open
// would affect the next.
class GameTraceTest : public testing::Test {
protected:
    // Also covers a test that a failed ASSERT ends early. Often the trace is already closed by
    // then, so Close has to accept being called twice.
    void TearDown() override { GameTrace::Close(); }
    test_support::TempFolder folder;
    const std::string path = folder.File("run.jsonl");
};

TEST_F(GameTraceTest, EachEventIsOneJsonLineWithItsFieldsInOrder) {
    ASSERT_TRUE(GameTrace::Open(path));
    EXPECT_TRUE(GameTrace::Enabled());
    GameTrace::Event("state").Field("state", "Playing").Field("from", "ActionPhase").Field("clock", 1.234).Write();
    GameTrace::Event("rewind").Field("duration", 1.0f).Field("position", 41.3f).Write();
    GameTrace::Event("checkpoint").Field("seconds", 15).Field("late", false).Write();
    GameTrace::Close();
    EXPECT_FALSE(GameTrace::Enabled());

    const auto events = ReadTrace(path);
    ASSERT_EQ(events.size(), 3u);
    // Comparing the whole object also rules out extra fields. It says nothing about order, since
    // nlohmann::json sorts its keys.
    EXPECT_EQ(events[0], (nlohmann::json{{"event", "state"}, {"state", "Playing"}, {"from", "ActionPhase"}, {"clock", 1.234}}))
        << "no engine runs, so no frame or time";
    EXPECT_EQ(events[1]["event"], "rewind");
    // Floats print as the float they are, so a script compares them with the chart's values.
    EXPECT_EQ(events[1]["position"].dump(), "41.3");
    EXPECT_EQ(events[1]["duration"].get<double>(), 1.0);
    EXPECT_EQ(events[2]["seconds"].get<int>(), 15);
    EXPECT_EQ(events[2]["late"], false);

    // Field order is lost in parsing, so it is checked on the raw first line.
    std::ifstream in(path);
    std::string first;
    std::getline(in, first);
    EXPECT_TRUE(first.starts_with("{\"event\":\"state\",")) << first;
}

TEST_F(GameTraceTest, KeysAndStringsAreEscaped) {
    // The explicit length of 8 keeps the zero byte inside the string; built from the bare literal
    // it would stop after "nul". The last entry is valid UTF-8 and must come back unchanged.
    const std::string awkward[] = {
        "say \"meow\"", "two\nlines", "back\\slash", "tab\there", std::string("nul\0byte", 8), "\x01\x1f", "caf\xc3\xa9",
    };
    ASSERT_TRUE(GameTrace::Open(path));
    // Each text serves as event name, key and value at once, so all three places must escape it.
    for (const std::string& text : awkward) GameTrace::Event(text).Field(text, text).Write();
    GameTrace::Close();

    const auto events = ReadTrace(path);
    ASSERT_EQ(events.size(), std::size(awkward)) << "a raw newline would split a line";
    for (std::size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i]["event"], awkward[i]);
        EXPECT_EQ(events[i][awkward[i]], awkward[i]);
    }
}

TEST_F(GameTraceTest, TextThatIsNotUtf8AndNumbersJsonCannotHoldStillGiveJson) {
    ASSERT_TRUE(GameTrace::Open(path));
    // JSON has no notation for NaN or infinity, so both must be written as null for the line to
    // parse.
    GameTrace::Event("odd")
        .Field("name", "bad \xff byte")
        .Field("nan", std::nan(""))
        .Field("inf", std::numeric_limits<double>::infinity())
        .Write();
    GameTrace::Close();

    const auto events = ReadTrace(path);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["name"], "bad \xef\xbf\xbd byte") << "the bad byte becomes U+FFFD";
    EXPECT_TRUE(events[0]["nan"].is_null());
    EXPECT_TRUE(events[0]["inf"].is_null());
}

TEST_F(GameTraceTest, FrameAndTimeComeFromTheRunningEngine) {
    HeadlessHost host(HostOptions{MIVO_TEST_ASSET_DIR, folder.File("data")});
    host.RunUntil(0.5);
    // This refers to the live clock. The host is not stepped again, so the values compared below
    // are still those the event was written with.
    const auto& time = host.GetEngine().GetTime();
    ASSERT_TRUE(GameTrace::Open(path));
    GameTrace::Event("probe").Write();
    GameTrace::Close();

    const auto events = ReadTrace(path);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["frame"].get<std::int64_t>(), time.FrameCount());
    EXPECT_GT(time.FrameCount(), 0);
    // Only a few units in the last place may differ, so the time must be written at nearly full
    // double precision.
    EXPECT_DOUBLE_EQ(events[0]["time"].get<double>(), time.RealtimeSinceStartup());
}

TEST_F(GameTraceTest, OffByDefaultAndAfterCloseNothingIsWritten) {
    // Holds in any test order because TearDown closes the trace.
    EXPECT_FALSE(GameTrace::Enabled());
    ASSERT_TRUE(GameTrace::Open(path));
    GameTrace::Line late = GameTrace::Event("late");
    GameTrace::Close();
    late.Field("x", 1).Write();  // built while open, written after: dropped
    // Open has already created the file, so a dropped line shows as zero bytes, not as a missing
    // file.
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
}

TEST_F(GameTraceTest, OpeningAgainStartsAFreshFile) {
    ASSERT_TRUE(GameTrace::Open(path));
    GameTrace::Event("first run").Write();
    const std::string second = folder.File("second.jsonl");
    // There is no Close between the three opens, so each Open must end the trace before it. Going
    // back to the first path must also truncate it: appending would leave two events there.
    ASSERT_TRUE(GameTrace::Open(second));
    GameTrace::Event("second run").Write();
    ASSERT_TRUE(GameTrace::Open(path));
    GameTrace::Event("third run").Write();
    GameTrace::Close();

    const auto events = ReadTrace(path);
    ASSERT_EQ(events.size(), 1u) << "Open replaces what was there";
    EXPECT_EQ(events[0]["event"], "third run");
    EXPECT_EQ(ReadTrace(second).size(), 1u);
}

TEST_F(GameTraceTest, AFileThatCannotBeWrittenIsReportedAndLeavesTheTraceOff) {
    // The parent folder does not exist, and the last check makes sure Open does not create it.
    const std::string unwritable = folder.File("no_such_folder/run.jsonl");
    ScopedLogCapture log;
    EXPECT_FALSE(GameTrace::Open(unwritable));
    EXPECT_FALSE(GameTrace::Enabled());
    EXPECT_EQ(log.Count(LogSeverity::Error), 1u);
    EXPECT_TRUE(log.Contains(unwritable)) << "the line names the file";
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "no_such_folder"));
}

TEST_F(GameTraceTest, AFailedOpenAlsoEndsTheTraceThatWasOpen) {
    ASSERT_TRUE(GameTrace::Open(path));
    // Started after the first Open, so the capture covers just the failing one.
    ScopedLogCapture log;
    EXPECT_FALSE(GameTrace::Open(folder.File("missing/run.jsonl")));
    EXPECT_FALSE(GameTrace::Enabled()) << "events must not go on into the old file";
}

TEST_F(GameTraceTest, AWriteThatFailsIsReportedOnceAndStopsTheTrace) {
    // On Linux this device opens normally but fails every write as if the disk were full, so the
    // error appears in Write and not in Open.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "needs /dev/full";
    ScopedLogCapture log;
    ASSERT_TRUE(GameTrace::Open("/dev/full"));
    GameTrace::Event("lost").Write();
    // Checked before any Close, so the failure must be noticed within Write itself and not held
    // back in a buffer until the file is closed.
    EXPECT_FALSE(GameTrace::Enabled());
    EXPECT_EQ(log.Count(LogSeverity::Error), 1u);
    EXPECT_TRUE(log.Contains("/dev/full"));
}

}  // namespace
}  // namespace mivo
