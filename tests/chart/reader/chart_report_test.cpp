// The chart authors' report: the JSON shape tools depend on, the warnings and the
// exit status, on charts read by the game's own reader.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "chart/chart_report.h"
#include "chart_fixture.h"

namespace mivo::chart_test {
namespace {

// One note of every kind, band and lane: mini window [1900, 2100], special at 3000.
std::vector<std::uint8_t> EveryKindChart() {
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

ChartReport Report(const std::vector<std::uint8_t>& bytes) { return ChartReport::FromBytes(bytes, "test.mid"); }

std::vector<std::string> Keys(const nlohmann::ordered_json& object) {
    std::vector<std::string> keys;
    for (const auto& item : object.items()) keys.push_back(item.key());
    return keys;
}

TEST(ChartReportJson, HasTheDocumentedShapeKeyOrderAndEnumerationNames) {
    const ChartReport report = Report(EveryKindChart());
    // Read back from text, the way a script sees it.
    const auto json = nlohmann::ordered_json::parse(report.ToJson().dump(2));

    EXPECT_EQ(Keys(json), (std::vector<std::string>{"ticksPerQuarter", "notes", "miniWindows", "specialTimesMs"}));
    EXPECT_EQ(json["ticksPerQuarter"], 480);
    const auto& notes = json["notes"];
    ASSERT_TRUE(notes.is_array());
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
    EXPECT_EQ(notes[3]["haveSpecialEffect"], true);
    EXPECT_EQ(notes[6]["label"], "G5");
    EXPECT_EQ(notes[6]["number"], 67);
    EXPECT_TRUE(notes[2]["timeMs"].is_number_float());

    ASSERT_EQ(json["miniWindows"].size(), 1u);
    EXPECT_EQ(Keys(json["miniWindows"][0]), (std::vector<std::string>{"startMs", "endMs"}));
    EXPECT_EQ(json["miniWindows"][0]["startMs"], 1900.0);
    EXPECT_EQ(json["miniWindows"][0]["endMs"], 2100.0);
    EXPECT_EQ(json["specialTimesMs"], nlohmann::ordered_json::array({3000.0}));
}

TEST(ChartReportJson, AChartWithNoNotesStillHasEveryList) {
    const auto json = nlohmann::ordered_json::parse(Report(BuildChart({})).ToJson().dump());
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
        ASSERT_TRUE(report.Readable());
        const std::vector<std::string>& warnings = report.Warnings();
        ASSERT_EQ(warnings.size(), row.warnings.size()) << (warnings.empty() ? "" : warnings.front());
        for (std::size_t i = 0; i < warnings.size(); ++i) {
            EXPECT_EQ(warnings[i].rfind(row.warnings[i], 0), 0u) << warnings[i];
        }
    }
}

TEST(ChartReportStatus, TellsPlayableFromEmptyFromUnreadable) {
    struct Row {
        const char* what;
        std::vector<std::uint8_t> bytes;
        int status;
    };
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
        EXPECT_EQ(report.Readable(), row.status != ChartReport::kExitUnreadable);
        EXPECT_EQ(report.Error().empty(), report.Readable());
    }
}

TEST(ChartReportTable, ShowsEveryNoteWithItsClassificationAndTheSignals) {
    const std::string table = Report(EveryKindChart()).ToTable();
    EXPECT_NE(table.find("Ticks per quarter: 480   notes: 7 (6 playable)   mini windows: 1   special signals: 1"),
              std::string::npos);
    EXPECT_NE(table.find("F8        101       110            0      480     480  yes   no       Long     Heavy   One"),
              std::string::npos)
        << table;
    EXPECT_NE(table.find("Special  Normal  Three\n"), std::string::npos);
    EXPECT_NE(table.find("  1900 .. 2100 ms\n"), std::string::npos);
    EXPECT_NE(table.find("Special signals:\n  3000 ms\n"), std::string::npos);
    EXPECT_NE(table.find("warning: note 6 (G5, number 67) at 6000 ms is outside the lanes"), std::string::npos);
}

}  // namespace
}  // namespace mivo::chart_test
