// The chart authors' report: the JSON shape tools depend on, the warnings and the
// exit status, on charts read by the game's own reader.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "chart/chart_report.h"
#include "chart_fixture.h"

namespace mivo::chart_test {
namespace {

// One note of every kind, band and lane: mini window [1900, 2100], special at 3000.
std::vector<std::uint8_t> EveryKindChart() {
    // The ticks here are milliseconds. Velocity 110 lands in Heavy, 20 in Soft and 64 in Normal.
    // The two entries on track 1 are signals: the 200-tick A7 makes the window around the note at
    // 2000, and the F8# shares tick 3000 with the D8, so that note turns special.
    return BuildChart({
        {0, 480, kF8, 110},    // Long, Heavy, One
        {1000, 100, kE8, 20},  // Short, Soft, One_half
        {2000, 100, kD8s, 64}, // Mini, Normal, Two
        {3000, 100, kD8, 64},  // Special, Normal, Three
        {4000, 100, kC8s, 64}, // Short, Normal, Three_half
        {5000, 100, kC8, 64},  // Short, Normal, Four
        {6000, 100, kG5, 64},  // None, Normal, None
        {1900, 200, kA7, 100, 1},
        {3000, 10, kF8s, 100, 1},
    });
}

// The bytes go to the report in memory, with no file on disk. No expectation below depends on the
// name passed along.
ChartReport Report(const std::vector<std::uint8_t>& bytes) { return ChartReport::FromBytes(bytes, "test.mid"); }

std::string JsonText(const ChartReport& report) {
    std::ostringstream out;
    report.WriteJson(out);
    return out.str();
}

std::string TableText(const ChartReport& report) {
    std::ostringstream out;
    report.WriteTable(out);
    return out.str();
}

// getline drops the newline and adds no empty entry for a final one, so text ending in "]}\n"
// gives "]}" as its last line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Needs ordered_json, which keeps keys in the order they were read. Plain nlohmann::json sorts
// them by name, and a comparison of key order would then prove nothing.
std::vector<std::string> Keys(const nlohmann::ordered_json& object) {
    std::vector<std::string> keys;
    for (const auto& item : object.items()) keys.push_back(item.key());
    return keys;
}

TEST(ChartReportJson, HasTheDocumentedShapeKeyOrderAndEnumerationNames) {
    const ChartReport report = Report(EveryKindChart());
    // Read back from text, the way a script sees it.
    const auto json = nlohmann::ordered_json::parse(JsonText(report));

    // Comparing the whole key list fails on a missing key, an added key and a changed order alike.
    EXPECT_EQ(Keys(json), (std::vector<std::string>{"ticksPerQuarter", "notes", "miniWindows", "specialTimesMs"}));
    EXPECT_EQ(json["ticksPerQuarter"], 480);
    const auto& notes = json["notes"];
    ASSERT_TRUE(notes.is_array());
    // ASSERT rather than EXPECT: the fixed indexes up to notes[6] below read a const array, where
    // an index past the end is undefined behaviour.
    ASSERT_EQ(notes.size(), 7u);
    const std::vector<std::string> noteKeys = {"index",      "label",  "number", "velocity",          "timeMs", "durationMs",
                                               "lengthTicks", "isLong", "haveSpecialEffect", "type",   "band",       "lane"};
    std::vector<std::string> types, bands, lanes;
    for (const auto& note : notes) {
        EXPECT_EQ(Keys(note), noteKeys);
        types.push_back(note["type"].get<std::string>());
        bands.push_back(note["band"].get<std::string>());
        lanes.push_back(note["lane"].get<std::string>());
    }
    // Note 0 is Long because its 480 ticks pass the 240-tick limit. The last note, G5, has no lane
    // and so no type, yet its velocity of 64 still gives it the Normal band in the next check.
    EXPECT_EQ(types, (std::vector<std::string>{"Long", "Short", "Mini", "Special", "Short", "Short", "None"}));
    EXPECT_EQ(bands, (std::vector<std::string>{"Heavy", "Soft", "Normal", "Normal", "Normal", "Normal", "Normal"}));
    EXPECT_EQ(lanes, (std::vector<std::string>{"One", "One_half", "Two", "Three", "Three_half", "Four", "None"}));

    const auto& first = notes[0];
    EXPECT_EQ(first["index"], 0);
    EXPECT_EQ(first["label"], "F8");
    EXPECT_EQ(first["number"], 101);
    EXPECT_EQ(first["velocity"], 110);
    EXPECT_EQ(first["timeMs"], 0.0);
    EXPECT_EQ(first["durationMs"], 480);
    EXPECT_EQ(first["lengthTicks"], 480);
    EXPECT_EQ(first["isLong"], true);
    EXPECT_EQ(first["haveSpecialEffect"], false);
    // Only the D8 at 3000 shares its tick with the F8# signal; note 0 above shows the false case.
    EXPECT_EQ(notes[3]["haveSpecialEffect"], true);
    EXPECT_EQ(notes[6]["label"], "G5");
    EXPECT_EQ(notes[6]["number"], 67);
    // The time has to be written as 2000.0, not 2000. An equality check would miss the difference,
    // because nlohmann compares integers and floats by value.
    EXPECT_TRUE(notes[2]["timeMs"].is_number_float());

    ASSERT_EQ(json["miniWindows"].size(), 1u);
    EXPECT_EQ(Keys(json["miniWindows"][0]), (std::vector<std::string>{"startMs", "endMs"}));
    // The window comes from the A7 signal: it starts at 1900 and ends at 1900 + 200 = 2100.
    EXPECT_EQ(json["miniWindows"][0]["startMs"], 1900.0);
    EXPECT_EQ(json["miniWindows"][0]["endMs"], 2100.0);
    EXPECT_EQ(json["specialTimesMs"], nlohmann::ordered_json::array({3000.0}));
}

TEST(ChartReportJson, HasOneCompactNoteWindowOrSignalTimeALine) {
    const std::vector<std::string> lines = Lines(JsonText(Report(EveryKindChart())));
    // Stops here when the count is wrong, since the checks below index lines up to 12.
    ASSERT_EQ(lines.size(), 13u);  // opening, 7 notes, 1 window, 1 signal time, 3 closings
    EXPECT_EQ(lines[0], R"({"ticksPerQuarter":480,"notes":[)");
    EXPECT_EQ(lines[1],
              R"({"index":0,"label":"F8","number":101,"velocity":110,"timeMs":0.0,"durationMs":480,"lengthTicks":480,)"
              R"("isLong":true,"haveSpecialEffect":false,"type":"Long","band":"Heavy","lane":"One"},)");
    for (std::size_t i = 1; i <= 7; ++i) {
        SCOPED_TRACE(lines[i]);
        // rfind with position 0 can match only at the very start, which makes it a "starts with"
        // test.
        EXPECT_EQ(lines[i].rfind(R"({"index":)" + std::to_string(i - 1) + ",", 0), 0u);
        // Notes 0 to 5 end in a comma that separates them from the next one, and note 6 has none.
        // With that comma cut off, each line must parse alone, which shows that a note is never
        // split over two lines.
        EXPECT_EQ(nlohmann::json::parse(lines[i].substr(0, lines[i].size() - (i < 7 ? 1 : 0)))["index"], i - 1);
    }
    EXPECT_EQ(lines[8], R"(],"miniWindows":[)");
    EXPECT_EQ(lines[9], R"({"startMs":1900.0,"endMs":2100.0})");
    EXPECT_EQ(lines[10], R"(],"specialTimesMs":[)");
    EXPECT_EQ(lines[11], "3000.0");
    EXPECT_EQ(lines[12], "]}");
}

TEST(ChartReportJson, TimesKeepEveryDigitTheReaderGaveThem) {
    // 120 bpm at 96 ticks per quarter: tick 1 is 5.2083335 ms as a float, widened.
    const auto json = nlohmann::json::parse(JsonText(Report(BuildChart({{1, 10, kF8}}, 96, 500000))));
    // The expected value is rounded to float first and then widened, as the reader's time is.
    // Plain 500.0 / 96 as a double differs in its later digits, and so would a time written with
    // too few digits.
    EXPECT_EQ(json["notes"][0]["timeMs"].get<double>(), static_cast<double>(static_cast<float>(500.0 / 96)));
}

TEST(ChartReportJson, AChartWithNoNotesStillHasEveryList) {
    // The raw text is compared as well as the parsed form, because empty lists must keep the line
    // layout of full ones: the closing bracket stands on a line of its own.
    EXPECT_EQ(JsonText(Report(BuildChart({}))),
              "{\"ticksPerQuarter\":480,\"notes\":[\n],\"miniWindows\":[\n],\"specialTimesMs\":[\n]}\n");
    const auto json = nlohmann::ordered_json::parse(JsonText(Report(BuildChart({}))));
    EXPECT_TRUE(json["notes"].is_array() && json["notes"].empty());
    EXPECT_TRUE(json["miniWindows"].is_array() && json["miniWindows"].empty());
    EXPECT_TRUE(json["specialTimesMs"].is_array() && json["specialTimesMs"].empty());
}

TEST(ChartReportWarnings, NameEachProblemAndNothingInACleanChart) {
    struct Row {
        const char* what;
        std::vector<ChartNote> chart;
        std::vector<std::string> warnings;  // each the start of one warning, in order
    };
    // The clean chart sits on the edges of several rules. The second F8 starts at 100, exactly
    // where the first ends, and that is no overlap. The F8# at 100 meets that second note, and the
    // window 1000 .. 1050 holds the E8 at its very start.
    const std::vector<Row> rows = {
        {"clean chart: notes end to end in a lane, a used window and signal",
         {{0, 100, kF8}, {100, 100, kF8}, {1000, 100, kE8}, {1000, 50, kA7, 100, 1}, {100, 10, kF8s, 100, 1}},
         {}},
        {"only signals", {{0, 500, kA7}, {100, 10, kF8s, 100, 1}},
         {"no notes", "special signal F8# at 100 ms", "mini window 0 .. 500 ms"}},
        {"only notes outside the lanes", {{0, 100, kG5}},
         {"no playable notes", "note 0 (G5, number 67) at 0 ms is outside the lanes"}},
        {"a note outside the lanes among lane notes", {{0, 100, kF8}, {300, 100, 60}},
         {"note 1 (C5, number 60) at 300 ms is outside the lanes"}},
        {"a special signal one tick off its note", {{0, 100, kF8}, {1, 10, kF8s, 100, 1}},
         {"special signal F8# at 1 ms starts together with no note"}},
        {"a window holding only a long note", {{1000, 480, kC8}, {900, 300, kA7s, 100, 1}},
         {"mini window 900 .. 1200 ms holds no short lane note"}},
        // The MIDI reader closes the earliest open note of a pitch first, so the first
        // note-off (at 300) ends note 0 and the second (at 500) note 1.
        {"a note starting inside the one before it in its lane", {{0, 500, kD8}, {200, 100, kD8}},
         {"notes 0 and 1 overlap in lane Three (D8): 1 starts at 200 ms, before 0 ends at 300 ms"}},
        {"two notes starting together in one lane", {{0, 100, kC8s}, {0, 100, kC8s, 90, 1}},
         {"notes 0 and 1 overlap in lane Three_half"}},
        // Read as 0..300, 200..700 and 600..1000 (first in, first out).
        {"a long note covering two later ones", {{0, 1000, kE8}, {200, 100, kE8}, {600, 100, kE8}},
         {"notes 0 and 1 overlap", "notes 1 and 2 overlap"}},
        {"a long note covering a later one written on another track",
         {{0, 1000, kE8}, {200, 100, kE8, 90, 1}},
         {"notes 0 and 1 overlap in lane One_half (E8): 1 starts at 200 ms, before 0 ends at 1000 ms"}},
        {"notes together in different lanes do not overlap", {{0, 100, kF8}, {0, 100, kC8}}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const ChartReport report = Report(BuildChart(row.chart));
        // An ASSERT inside the loop ends the whole test, not just this row, so later rows go
        // unchecked after a failure here.
        ASSERT_TRUE(report.Readable());
        const std::vector<std::string>& warnings = report.Warnings();
        // The sizes must agree before the loop below indexes both lists with the same i. The
        // message guards front() because a row that expected warnings may have got none.
        ASSERT_EQ(warnings.size(), row.warnings.size()) << (warnings.empty() ? "" : warnings.front());
        for (std::size_t i = 0; i < warnings.size(); ++i) {
            // Rows give only the start of each warning, so wording after that point can change
            // without breaking them.
            EXPECT_EQ(warnings[i].rfind(row.warnings[i], 0), 0u) << warnings[i];
        }
    }
}

TEST(ChartReportWarnings, EachKindShowsItsFirstCasesThenHowManyMore) {
    // Taken from the report, so the test follows when the limit per kind changes.
    const std::size_t shown = ChartReport::kWarningsShownPerKind;
    // This lane note is number 0, which makes the first G5 note number 1. It also keeps the chart
    // playable, so no warning about missing playable notes comes first.
    std::vector<ChartNote> chart = {{0, 100, kF8}};
    // 1,000 + shown notes outside the lanes, and shown + 1 lone special signals.
    for (std::uint32_t i = 0; i < 1000 + shown; ++i) chart.push_back({1000 + i * 10, 5, kG5});
    // These signals sit at 50000 and later, away from the notes, so none of them starts together
    // with a note.
    for (std::uint32_t i = 0; i < shown + 1; ++i) chart.push_back({50000 + i * 10, 5, kF8s, 100, 1});
    const ChartReport report = Report(BuildChart(chart));

    const std::vector<std::string>& warnings = report.Warnings();
    // Each of the two kinds gives its shown cases plus one summary line.
    ASSERT_EQ(warnings.size(), shown + 1 + shown + 1);
    EXPECT_EQ(warnings[0].rfind("note 1 (G5, number 67) at 1000 ms", 0), 0u) << warnings[0];
    // The last case shown for the first kind is note number `shown`, not `shown` - 1, because the
    // F8 took number 0.
    EXPECT_EQ(warnings[shown - 1].rfind("note " + std::to_string(shown) + " (G5", 0), 0u) << warnings[shown - 1];
    // 1,000 + shown notes lie outside the lanes and shown of them are listed, which leaves 1,000,
    // written with a thousands separator.
    EXPECT_EQ(warnings[shown], "... and 1,000 more notes outside the lanes");
    // Index `shown` is the summary of the first kind, so the second kind begins one after it.
    EXPECT_EQ(warnings[shown + 1].rfind("special signal F8# at 50000 ms", 0), 0u);
    EXPECT_EQ(warnings.back(), "... and 1 more special signals that change nothing");
}

TEST(ChartReportWarnings, AChartTooBigForTheGameSaysSoAndIsRefused) {
    struct Row {
        const char* what;
        std::size_t notes;
        int status;
    };
    for (const Row& row : {Row{"at the limit", Mivo_MidiLoader::MAX_CHART_NOTES, ChartReport::kExitPlayable},
                           Row{"one past the limit", Mivo_MidiLoader::MAX_CHART_NOTES + 1,
                               ChartReport::kExitNoPlayableNote}}) {
        SCOPED_TRACE(row.what);
        // Written with the writer directly, so that the chart can be built in its compact form.
        MidiFileWriter writer(kTicksPerQuarter);
        writer.AddTrack();
        writer.AddTempo(0, 0, kOneTickOneMs);
        // Notes end to end in one lane: nothing else to warn about.
        for (std::uint32_t i = 0; i < row.notes; ++i) writer.AddNote(0, i * 2, 2, 0, kF8, 100);
        const ChartReport report = Report(writer.Build(true));
        EXPECT_EQ(report.ExitStatus(), row.status);
        // In these two rows the only cause of a status other than playable is the size, so the
        // flag must follow the status.
        EXPECT_EQ(report.TooBigForTheGame(), row.status != ChartReport::kExitPlayable);
        if (report.TooBigForTheGame()) {
            // Exactly one warning: a chart refused for its size gets no second one about having no
            // playable note, although its exit status is the same.
            ASSERT_EQ(report.Warnings().size(), 1u);
            EXPECT_EQ(report.Warnings()[0], "50,001 notes and signals: the game plays at most 50,000 and refuses this chart");
        } else {
            // front() on an empty list would be undefined, but gtest evaluates the streamed
            // message only when the check fails, and then the list has an entry.
            EXPECT_TRUE(report.Warnings().empty()) << report.Warnings().front();
        }
    }
}

TEST(ChartReportStatus, TellsPlayableFromEmptyFromUnreadable) {
    struct Row {
        const char* what;
        std::vector<std::uint8_t> bytes;
        int status;
    };
    // The rows separate a chart that reads well but has no lane note from one that can't be read.
    // Cutting the last five bytes off a good file makes it unreadable as a whole; the note before
    // the cut isn't reported as playable.
    const std::vector<Row> rows = {
        {"lane notes", BuildChart({{0, 100, kF8}}), ChartReport::kExitPlayable},
        {"only signals", BuildChart({{0, 100, kA7}, {0, 100, kF8s}}), ChartReport::kExitNoPlayableNote},
        {"only notes outside the lanes", BuildChart({{0, 100, kG5}}), ChartReport::kExitNoPlayableNote},
        {"not a MIDI file", GarbageBytes(), ChartReport::kExitUnreadable},
        {"truncated file", [] { auto b = BuildChart({{0, 100, kF8}}); b.resize(b.size() - 5); return b; }(),
         ChartReport::kExitUnreadable},
    };
    ScopedLogCapture quiet;  // the MIDI reader logs its damage line
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const ChartReport report = Report(row.bytes);
        EXPECT_EQ(report.ExitStatus(), row.status);
        // Both remaining answers are tied to the status: the report is readable unless the status
        // is unreadable, and an error text exists exactly when it isn't readable.
        EXPECT_EQ(report.Readable(), row.status != ChartReport::kExitUnreadable);
        EXPECT_EQ(report.Error().empty(), report.Readable());
    }
}

TEST(ChartReportTable, ShowsEveryNoteWithItsClassificationAndTheSignals) {
    const std::string table = TableText(Report(EveryKindChart()));
    // Seven notes are listed but six count as playable: the G5 is shown in the table without being
    // in a lane.
    EXPECT_NE(table.find("Ticks per quarter: 480   notes: 7 (6 playable)   mini windows: 1   special signals: 1"),
              std::string::npos);
    // The exact spaces are part of the check, so a changed column width or alignment fails here.
    EXPECT_NE(table.find("F8        101       110            0      480     480  yes   no       Long     Heavy   One"),
              std::string::npos)
        << table;
    // The newline right after the lane shows that it is the last column and has no trailing
    // spaces.
    EXPECT_NE(table.find("Special  Normal  Three\n"), std::string::npos);
    EXPECT_NE(table.find("  1900 .. 2100 ms\n"), std::string::npos);
    EXPECT_NE(table.find("Special signals:\n  3000 ms\n"), std::string::npos);
    // Warnings are part of the table output too, each behind a "warning: " prefix.
    EXPECT_NE(table.find("warning: note 6 (G5, number 67) at 6000 ms is outside the lanes"), std::string::npos);
}

}  // namespace
}  // namespace mivo::chart_test
