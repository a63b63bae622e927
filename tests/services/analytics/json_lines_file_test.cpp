// The analytics file: one readable JSON line per event, in logging order,
// written off the main thread and rotated before it outgrows its size.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "platform/engine/main_thread_queue.h"
#include "platform/log/platform_log.h"
#include "services/analytics/analytics_json.h"
#include "services/analytics/json_lines_file_sink.h"
#include "support/temp_folder.h"

namespace mivo::test_support {
namespace {

// Two layers are tested here: EventToJson with EventFromJson, compared as text and as a round
// trip, and JsonLinesFileSink, judged by the files it leaves on disk. SampleEvent derives an event
// from its sequence number alone, so a test can rebuild what a line should hold from its position.
// The sink tests pass events to Take, wait in Flush and only then read the file, because another
// thread does the writing. A write error comes back through the MainThreadQueue and shows up in
// the log once the queue is drained.
std::vector<std::string> ReadLines(const std::filesystem::path& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The song name holds a two-byte UTF-8 letter, quotes and a newline, so the sink tests depend on
// escaping too: a raw newline would split one event over two lines and upset their line counts.
AnalyticsEvent SampleEvent(std::int64_t sequence) {
    AnalyticsEvent event;
    event.sequence = sequence;
    event.realTime = 1.5 * static_cast<double>(sequence);
    event.name = "song_start";
    event.parameters.Add("connection", "online").Add("song_name", "Caf\xC3\xA9 \"Cat\"\n").AddInt("rating", 5);
    event.parameters.AddNumber("value", 0.25);
    return event;
}

TEST(AnalyticsJson, AnEventComesBackAsItWasWrittenWithItsParametersInOrder) {
    AnalyticsEvent event = SampleEvent(12);
    // Both names sort before "connection", so a reader that kept its keys in a sorted map would
    // move them to the front and lose the order in which they were added.
    event.parameters.Add("a_last", "z").Add("0_first_by_name", "y");
    const std::optional<AnalyticsEvent> back = EventFromJson(EventToJson(event));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, event);
}

TEST(AnalyticsJson, ALineIsOneReadableObject) {
    EXPECT_EQ(EventToJson(SampleEvent(3)),
              R"({"seq":3,"t":4.5,"event":"song_start","params":{"connection":"online",)"
              R"("song_name":"Café \"Cat\"\n","rating":5,"value":0.25}})");
}

TEST(AnalyticsJson, AwkwardValuesStayReadable) {
    struct Case {
        const char* label;
        AnalyticsValue value;
        std::string written;     // the value as it appears in the line
        AnalyticsValue readBack;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A byte that cannot be decoded becomes U+FFFD (EF BF BD), one for each bad byte: FF never
    // occurs in UTF-8 and a final C3 lacks its second byte, so "ab" is followed by two of them.
    // 2.0 keeps its ".0" so that it reads back as a double and not as an integer. JSON has no NaN,
    // hence 0.0.
    const std::vector<Case> cases = {
        {"control characters", std::string("a\x01\tb"), R"("a\u0001\tb")", std::string("a\x01\tb")},
        {"a backslash and a quote", std::string("\\\""), R"("\\\"")", std::string("\\\"")},
        {"bytes that are not UTF-8", std::string("ab\xFF\xC3"), "\"ab\xEF\xBF\xBD\xEF\xBF\xBD\"",
         std::string("ab\xEF\xBF\xBD\xEF\xBF\xBD")},
        {"an overlong form", std::string("\xC0\xAF"), "\"\xEF\xBF\xBD\xEF\xBF\xBD\"", std::string("\xEF\xBF\xBD\xEF\xBF\xBD")},
        {"a four-byte letter", std::string("\xF0\x9F\x90\xB1"), "\"\xF0\x9F\x90\xB1\"", std::string("\xF0\x9F\x90\xB1")},
        {"a whole revenue stays a real number", 2.0, "2.0", 2.0},
        {"a tiny revenue", 1.5e-7, "1.5e-07", 1.5e-7},
        {"a revenue that is not a number", nan, "0.0", 0.0},
        {"a negative whole number", std::int64_t{-42}, "-42", std::int64_t{-42}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        AnalyticsEvent event;
        event.name = "e";
        event.parameters.Items().push_back({"v", c.value});
        const std::string line = EventToJson(event);
        // The closing brace marks the end of the value, so 2.0 written with further digits would
        // not match.
        EXPECT_NE(line.find("\"v\":" + c.written + "}"), std::string::npos) << line;
        const std::optional<AnalyticsEvent> back = EventFromJson(line);
        ASSERT_TRUE(back.has_value()) << line;
        ASSERT_EQ(back->parameters.Size(), 1u);
        EXPECT_EQ(back->parameters.Items()[0].value, c.readBack);
    }
}

TEST(AnalyticsJson, TextThatIsNotAnEventIsRefusedWithTheReason) {
    // From the third row on, one member is missing or has the wrong type, and the second column is
    // the piece of the message that must name it. Parameters hold single values, so an array or a
    // null is refused by the parameter's name.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "not a JSON object"},
        {"[1,2]", "not a JSON object"},
        {R"({"t":1,"event":"x","params":{}})", "\"seq\""},
        {R"({"seq":1.5,"t":1,"event":"x","params":{}})", "\"seq\""},
        {R"({"seq":1,"event":"x","params":{}})", "\"t\""},
        {R"({"seq":1,"t":1,"event":7,"params":{}})", "\"event\""},
        {R"({"seq":1,"t":1,"event":"x","params":[]})", "\"params\""},
        {R"({"seq":1,"t":1,"event":"x","params":{"a":[1]}})", "parameter \"a\""},
        {R"({"seq":1,"t":1,"event":"x","params":{"a":null}})", "parameter \"a\""},
    };
    for (const auto& [text, reason] : cases) {
        std::string problem;
        EXPECT_FALSE(EventFromJson(text, &problem).has_value()) << text;
        EXPECT_NE(problem.find(reason), std::string::npos) << text << " -> " << problem;
    }
}

TEST(JsonLinesFileSink, WritesOneLinePerEventInOrder) {
    TempFolder folder;
    MainThreadQueue mainThread;
    const auto path = folder.Path() / JsonLinesFileSink::kFileName;
    {
        // The inner scope ends the sink before the last ReadLines. Event 201 is taken with no
        // Flush after it, so the final count relies on the destructor finishing the queue.
        JsonLinesFileSink sink(path.string(), mainThread.Poster());
        for (int i = 1; i <= 200; ++i) EXPECT_TRUE(sink.Take(SampleEvent(i)));
        sink.Flush();
        const std::vector<std::string> lines = ReadLines(path);
        ASSERT_EQ(lines.size(), 200u);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::optional<AnalyticsEvent> event = EventFromJson(lines[i]);
            ASSERT_TRUE(event.has_value()) << lines[i];
            EXPECT_EQ(*event, SampleEvent(static_cast<std::int64_t>(i) + 1));
        }
        EXPECT_TRUE(sink.Take(SampleEvent(201)));
    }
    EXPECT_EQ(ReadLines(path).size(), 201u) << "what was queued when the sink went is in the file";
}

TEST(JsonLinesFileSink, RotatesBeforeTheFileOutgrowsItsSize) {
    TempFolder folder;
    MainThreadQueue mainThread;
    const auto path = folder.Path() / JsonLinesFileSink::kFileName;
    // Sequences 100 to 124 have three digits and their times, 150.0 to 186.0, five characters, so
    // every line has this same length. The 1 is for the newline.
    const std::size_t lineBytes = EventToJson(SampleEvent(100)).size() + 1;
    const std::size_t limit = lineBytes * 10;
    JsonLinesFileSink sink(path.string(), mainThread.Poster(), limit);
    // The limit holds exactly ten lines. 100 to 109 fill the file, 110 moves them to ".1", and 120
    // moves 110 to 119 there in their place. That leaves 120 to 124 in the current file and
    // nothing of the first ten.
    for (int i = 100; i < 125; ++i) {
        sink.Take(SampleEvent(i));
        sink.Flush();  // one line per write, so the cut falls between lines
    }
    const std::vector<std::string> current = ReadLines(path);
    const std::vector<std::string> older = ReadLines(path.string() + ".1");
    EXPECT_LE(std::filesystem::file_size(path), limit);
    EXPECT_EQ(older.size(), 10u);
    EXPECT_EQ(current.size(), 5u);
    ASSERT_FALSE(current.empty());
    EXPECT_EQ(EventFromJson(older.front())->sequence, 110);
    EXPECT_EQ(EventFromJson(current.back())->sequence, 124);
}

TEST(JsonLinesFileSink, AFileThatCannotBeWrittenIsToldOnceOnTheMainThread) {
    TempFolder folder;
    MainThreadQueue mainThread;
    // A folder where the file should be: it cannot be opened for appending.
    const auto path = folder.Path() / "taken";
    std::filesystem::create_directories(path);
    ScopedLogCapture log;
    JsonLinesFileSink sink(path.string(), mainThread.Poster());
    // Every round fails to write, yet one error is expected in the end, so the sink has to
    // remember that it has already reported the failure.
    for (int i = 1; i <= 3; ++i) {
        sink.Take(SampleEvent(i));
        sink.Flush();
    }
    EXPECT_EQ(log.Count(LogSeverity::Error), 0u) << "nothing is logged from the writer's thread";
    // The report waits in the queue as posted work until this call runs it on the test's own
    // thread.
    mainThread.Drain();
    EXPECT_EQ(log.Count(LogSeverity::Error), 1u);
    EXPECT_TRUE(log.Contains(path.string()));
}

}  // namespace
}  // namespace mivo::test_support
