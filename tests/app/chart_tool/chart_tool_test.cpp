// The `mivocats-chart` command as a chart author runs it: its output streams and
// exit status for good, empty, unreadable and missing charts.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "chart/chart_report.h"
#include "platform/log/platform_log.h"
#include "platform/midi/midi_file_writer.h"
#include "support/temp_folder.h"

namespace mivo {
namespace {

// The names count octaves from 0: 101 = 8 * 12 + 5 is F8, 67 = 5 * 12 + 7 is G5 and 93 = 7 * 12 +
// 9 is A7. In these tests F8 is playable, G5 lies outside the lanes and A7 is a signal.
constexpr int kF8 = 101;
constexpr int kG5 = 67;
constexpr int kA7 = 93;

// The status starts at -1, which is none of the values the tests expect, so an unset one cannot
// pass for a result.
struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// Writes real chart files to a temporary folder and calls the command's entry function in this
// process, with string streams in place of the program's own.
class ChartToolTest : public ::testing::Test {
protected:
    // A chart at 1 ms per tick with the given (tick, note number) notes of 100 ticks.
    std::string WriteChart(const std::string& name, const std::vector<std::pair<std::uint32_t, int>>& notes) {
        MidiFileWriter writer(480);
        writer.AddTrack();
        // 480000 microseconds per quarter note over 480 ticks is 1000 microseconds, the 1 ms per
        // tick that lets the tests read ticks as milliseconds.
        writer.AddTempo(0, 0, 480000);
        for (const auto& [tick, number] : notes) writer.AddNote(0, tick, 100, 0, number, 100);
        return WriteFile(name, writer.Build());
    }
    std::string WriteFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        const std::string path = folder.File(name);
        // Binary mode keeps the platform from translating bytes that look like line ends.
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    // The two streams are kept apart because the tests check which text goes to which.
    static Outcome Run(const std::vector<std::string>& args) {
        std::ostringstream out, err;
        Outcome outcome;
        outcome.status = ChartReport::Run(args, out, err);
        outcome.out = out.str();
        outcome.err = err.str();
        return outcome;
    }

    // GoogleTest makes a new fixture for each test, so no test sees another's files.
    test_support::TempFolder folder;
};

TEST_F(ChartToolTest, APlayableChartPrintsItsTableAndExitsZero) {
    const std::string path = WriteChart("song.mid", {{0, kF8}, {500, kF8}});
    const Outcome outcome = Run({path});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_NE(outcome.out.find("Chart: " + path + "\n"), std::string::npos);
    EXPECT_NE(outcome.out.find("notes: 2 (2 playable)"), std::string::npos);
    EXPECT_NE(outcome.out.find("Warnings: none"), std::string::npos);
    EXPECT_EQ(outcome.err, "");
}

TEST_F(ChartToolTest, JsonGoesAloneToStandardOutputAndWarningsToStandardError) {
    const std::string path = WriteChart("song.mid", {{0, kF8}, {500, kG5}});
    const Outcome outcome = Run({"--json", path});
    EXPECT_EQ(outcome.status, 0);
    nlohmann::json json;
    // The parser refuses text after the document, so parsing the whole output shows that nothing
    // but JSON was printed.
    ASSERT_NO_THROW(json = nlohmann::json::parse(outcome.out));
    ASSERT_EQ(json["notes"].size(), 2u);
    EXPECT_EQ(json["notes"][1]["lane"], "None");
    // Notes are counted from 0, so the second one is note 1. One playable note is enough for
    // status 0 despite the warning.
    EXPECT_EQ(outcome.err, "warning: note 1 (G5, number 67) at 500 ms is outside the lanes: it is never played\n");
}

TEST_F(ChartToolTest, JsonModeWritesANoteALineAndCapsTheWarningsOfOneKind) {
    std::vector<std::pair<std::uint32_t, int>> notes = {{0, kF8}};
    // 1234 notes over the cap, so the closing line has a known remainder, large enough to show the
    // thousands separator.
    const std::size_t outside = ChartReport::kWarningsShownPerKind + 1234;
    // The notes start at 200, 400 and so on and last 100 ticks, so none overlaps another or the
    // playable one at 0.
    for (std::uint32_t i = 0; i < outside; ++i) notes.push_back({200 + i * 200, kG5});
    const std::string path = WriteChart("many.mid", notes);

    const Outcome outcome = Run({"--json", path});

    EXPECT_EQ(outcome.status, 0);
    std::istringstream out(outcome.out);
    std::size_t lines = 0;
    for (std::string line; std::getline(out, line);) ++lines;
    EXPECT_EQ(lines, 1 + notes.size() + 3);  // opening, notes, the two empty lists, closing
    std::istringstream err(outcome.err);
    std::vector<std::string> errLines;
    for (std::string line; std::getline(err, line);) errLines.push_back(line);
    // The capped warnings plus one line that sums up the rest.
    ASSERT_EQ(errLines.size(), ChartReport::kWarningsShownPerKind + 1);
    EXPECT_EQ(errLines.back(), "warning: ... and 1,234 more notes outside the lanes");
}

// Status 1 stands for a chart that was read but has nothing to play, status 2 for a chart that
// could not be read or a wrong command line. Success is covered by the tests above.
TEST_F(ChartToolTest, ExitStatusTellsWhatTheGameCanDoWithTheChart) {
    struct Row {
        const char* what;
        std::vector<std::string> args;  // "{chart}" stands for the row's file
        std::string chartName;
        std::vector<std::pair<std::uint32_t, int>> notes;
        bool garbage;
        int status;
        std::string errStart;
    };
    const std::vector<Row> rows = {
        {"only signals", {"{chart}"}, "signals.mid", {{0, kA7}}, false, 1, ""},
        {"only notes outside the lanes", {"--json", "{chart}"}, "g5.mid", {{0, kG5}}, false, 1,
         "warning: no playable notes"},
        {"not a MIDI file", {"{chart}"}, "text.mid", {}, true, 2, ""},
        {"no such file", {"{chart}"}, "", {}, false, 2, ""},
        {"no file named", {"--json"}, "", {}, false, 2, "mivocats-chart: expected one chart file, got 0"},
        {"two files", {"a.mid", "b.mid"}, "", {}, false, 2, "mivocats-chart: expected one chart file, got 2"},
        {"unknown option", {"--tempo"}, "", {}, false, 2, "mivocats-chart: unknown option --tempo"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Nothing ever writes this file. Rows that have a file of their own replace the path; the
        // "no such file" row uses it as it is.
        std::string chart = folder.File("missing.mid");
        if (row.garbage) {
            // A MIDI file begins with "MThd"; the fourth byte here breaks that mark.
            chart = WriteFile(row.chartName, {'M', 'T', 'h', 'x'});
        } else if (!row.chartName.empty()) {
            chart = WriteChart(row.chartName, row.notes);
        }
        std::vector<std::string> args = row.args;
        for (std::string& arg : args) if (arg == "{chart}") arg = chart;

        const Outcome outcome = Run(args);

        EXPECT_EQ(outcome.status, row.status);
        // An empty errStart means the row makes no claim about standard error, not that it must be
        // empty.
        if (!row.errStart.empty()) {
            // Searching backwards from position 0 can only match at the start, so this is a
            // "starts with" check.
            EXPECT_EQ(outcome.err.rfind(row.errStart, 0), 0u) << outcome.err;
        }
        // A failed run must leave standard output empty, so a program reading it never gets half a
        // report.
        if (row.status == 2) {
            EXPECT_EQ(outcome.out, "");
        }
    }
}

TEST_F(ChartToolTest, AnUnreadableFileNamesTheReasonOnStandardError) {
    const Outcome missing = Run({folder.File("missing.mid")});
    EXPECT_NE(missing.err.find("cannot read " + folder.File("missing.mid") + ": no such file"), std::string::npos);

    // A path that exists but is a folder must get its own reason, different from that of a missing
    // file.
    const Outcome directory = Run({folder.Path().string()});
    EXPECT_NE(directory.err.find(": is a folder, not a file"), std::string::npos);

    const std::string garbage = WriteFile("garbage.mid", {'n', 'o', 'p', 'e'});
    const Outcome damaged = Run({garbage});
    EXPECT_NE(damaged.err.find("mivocats-chart: " + garbage + " is not a readable MIDI file: "), std::string::npos)
        << damaged.err;
}

TEST_F(ChartToolTest, HelpDescribesTheCommandAndItsExitStatus) {
    const Outcome outcome = Run({"--help"});
    EXPECT_EQ(outcome.status, 0);
    // Help that was asked for is a normal result: it goes to standard output, beginning with the
    // usage line.
    EXPECT_EQ(outcome.out.rfind("Usage: mivocats-chart [--json] FILE.mid\n", 0), 0u);
    EXPECT_NE(outcome.out.find("Exit status: 0"), std::string::npos);
}

TEST_F(ChartToolTest, TheLogOfTheRunIsGivenBackAfterwards) {
    // Set up before the run, so that there is a previous sink for the run to give back.
    ScopedLogCapture capture;
    const std::string garbage = WriteFile("garbage.mid", {'n', 'o', 'p', 'e'});
    const Outcome outcome = Run({garbage});
    // The MIDI reader's damage line went to the command's standard error ...
    EXPECT_NE(outcome.err.find("error: "), std::string::npos);
    // No line of the run may reach the outer capture; they belong to the command's own streams.
    EXPECT_TRUE(capture.Lines().empty());
    // ... and the log writes to its previous sink again.
    PlatformLog::Info("after the run");
    EXPECT_TRUE(capture.Contains("after the run"));
}

}  // namespace
}  // namespace mivo
