// Classification of chart notes: kind, strength band, lane and side, read and
// classified the way the game does it (chart reader + the scene's classifier).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart_fixture.h"

namespace mivo::chart_test {
namespace {

using NoteType = HelperNoteFormat::NoteType;
using Band = HelperNoteFormat::Velocity;
using Lane = HelperNoteFormat::LaneType;

struct Case {
    const char* what;
    ChartNote note;  // ticks are milliseconds in these charts
    const char* label;
    NoteType forced;  // what the caller passes to GetNoteFormat
    NoteType type;
    Band band;
    Lane lane;
    bool left;
};

// Signals of the chart: mini windows [1000, 1500] (A7) and [3000, 3100] (A7#);
// special effects at 1100, 5000, 5500 (with notes) and 6000 (alone).
const std::vector<ChartNote> kSignals = {
    {1000, 500, kA7, 100, 1}, {3000, 100, kA7s, 100, 1}, {1100, 10, kF8s, 100, 1},
    {5000, 10, kF8s, 100, 1}, {5500, 10, kF8s, 100, 1},  {6000, 10, kF8s, 100, 1},
};

const std::vector<Case> kCases = {
    // The six lanes, right to left by note number.
    {"C8 is lane Four, right", {100, 100, kC8}, "C8", NoteType::None, NoteType::Short, Band::Normal, Lane::Four, false},
    {"C8# is lane Three_half, right", {200, 100, kC8s}, "C8#", NoteType::None, NoteType::Short, Band::Normal, Lane::Three_half, false},
    {"D8 is lane Three, right", {300, 100, kD8}, "D8", NoteType::None, NoteType::Short, Band::Normal, Lane::Three, false},
    {"D8# is lane Two, left", {400, 100, kD8s}, "D8#", NoteType::None, NoteType::Short, Band::Normal, Lane::Two, true},
    {"E8 is lane One_half, left", {500, 100, kE8}, "E8", NoteType::None, NoteType::Short, Band::Normal, Lane::One_half, true},
    {"F8 is lane One, left", {600, 100, kF8}, "F8", NoteType::None, NoteType::Short, Band::Normal, Lane::One, true},
    // Strength bands at their edges.
    {"velocity 1 is soft", {700, 100, kF8, 1}, "F8", NoteType::None, NoteType::Short, Band::Soft, Lane::One, true},
    {"velocity 31 is soft", {800, 100, kE8, 31}, "E8", NoteType::None, NoteType::Short, Band::Soft, Lane::One_half, true},
    {"velocity 32 is normal", {850, 100, kD8s, 32}, "D8#", NoteType::None, NoteType::Short, Band::Normal, Lane::Two, true},
    {"velocity 102 is normal", {2000, 100, kF8, 102}, "F8", NoteType::None, NoteType::Short, Band::Normal, Lane::One, true},
    {"velocity 103 is heavy", {2100, 100, kE8, 103}, "E8", NoteType::None, NoteType::Short, Band::Heavy, Lane::One_half, true},
    {"velocity 127 is heavy", {2200, 100, kD8, 127}, "D8", NoteType::None, NoteType::Short, Band::Heavy, Lane::Three, false},
    // The A7 window 1000..1500 ms, both ends included; long notes stay long.
    {"1 ms before the window is short", {999, 100, kC8}, "C8", NoteType::None, NoteType::Short, Band::Normal, Lane::Four, false},
    {"window start is mini", {1000, 100, kD8}, "D8", NoteType::None, NoteType::Mini, Band::Normal, Lane::Three, false},
    {"inside the window is mini", {1250, 100, kE8}, "E8", NoteType::None, NoteType::Mini, Band::Normal, Lane::One_half, true},
    {"window end is mini", {1500, 100, kF8}, "F8", NoteType::None, NoteType::Mini, Band::Normal, Lane::One, true},
    {"1 ms after the window is short", {1501, 100, kC8s}, "C8#", NoteType::None, NoteType::Short, Band::Normal, Lane::Three_half, false},
    {"a long note in the window stays long", {1200, 240, kD8s}, "D8#", NoteType::None, NoteType::Long, Band::Normal, Lane::Two, true},
    {"a special note in the window stays special", {1100, 100, kC8s}, "C8#", NoteType::None, NoteType::Special, Band::Normal, Lane::Three_half, false},
    {"forced short in the window is short", {1300, 100, kC8}, "C8", NoteType::Short, NoteType::Short, Band::Normal, Lane::Four, false},
    {"the A7# window makes mini notes too", {3050, 20, kF8}, "F8", NoteType::None, NoteType::Mini, Band::Normal, Lane::One, true},
    // The long-note rule at 480 ticks per quarter: 240 ticks (an eighth) and more.
    {"239 ticks is short", {4000, 239, kC8}, "C8", NoteType::None, NoteType::Short, Band::Normal, Lane::Four, false},
    {"240 ticks is long", {4500, 240, kC8}, "C8", NoteType::None, NoteType::Long, Band::Normal, Lane::Four, false},
    {"a whole note is long", {4800, 1920, kD8}, "D8", NoteType::None, NoteType::Long, Band::Normal, Lane::Three, false},
    {"forced short wins over long", {7500, 480, kD8s}, "D8#", NoteType::Short, NoteType::Short, Band::Normal, Lane::Two, true},
    // Special effects: an F8# on the note's own tick (another track), also on a long note.
    {"F8# on a short note makes it special", {5000, 100, kE8}, "E8", NoteType::None, NoteType::Special, Band::Normal, Lane::One_half, true},
    {"F8# on a long note makes it special", {5500, 480, kE8}, "E8", NoteType::None, NoteType::Special, Band::Normal, Lane::One_half, true},
    {"a note 1 ms after a lone F8# is plain", {6001, 100, kE8}, "E8", NoteType::None, NoteType::Short, Band::Normal, Lane::One_half, true},
    // Labels outside the lane table.
    {"G5 is no game note", {7000, 100, kG5}, "G5", NoteType::None, NoteType::None, Band::Normal, Lane::None, false},
    {"a long G5 is still none", {7200, 480, kG5, 20}, "G5", NoteType::None, NoteType::None, Band::Soft, Lane::None, false},
};

const NoteData* FindNote(const std::vector<NoteData>& notes, double timeMs, const std::string& label) {
    for (const NoteData& note : notes) {
        if (note.timeSinceMidiPlayed == timeMs && note.noteLabel == label) return &note;
    }
    return nullptr;
}

class ClassificationTest : public ChartReaderTest {};

TEST_F(ClassificationTest, EveryEdgeCaseGetsItsKindBandLaneAndSide) {
    std::vector<ChartNote> chart = kSignals;
    for (const Case& c : kCases) chart.push_back(c.note);
    AddChart("edges", BuildChart(chart));
    StartEngine();
    CreateChartReader();
    HelperNoteFormat& classifier = CreateClassifier();
    ASSERT_TRUE(Mivo_MidiLoader::LoadSong(Song("edges", "edges")));

    const std::vector<NoteData>& notes = Mivo_MidiLoader::GetNoteData();
    // Signals never become notes.
    EXPECT_EQ(notes.size(), kCases.size());
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        const NoteData* note = FindNote(notes, static_cast<double>(c.note.tick), c.label);
        ASSERT_NE(note, nullptr);
        const NoteFormat format = classifier.GetNoteFormat(*note, c.forced);
        EXPECT_EQ(format.noteType, c.type);
        EXPECT_EQ(format.noteVelocity, c.band);
        EXPECT_EQ(format.noteLane, c.lane);
        EXPECT_EQ(HelperNoteFormat::IsLeftLane(format), c.left);
        EXPECT_EQ(HelperNoteFormat::GetNoteVelocity(*note), c.band);
        if (c.forced == NoteType::None) {
            EXPECT_EQ(classifier.GetNoteType(*note), c.type);
        }
    }
}

TEST_F(ClassificationTest, NotesKeepReadingOrderIndexVelocityAndWholeMillisecondDurations) {
    // 120 bpm at 96 ticks per quarter: a tick is 5.208333 ms, so times are fractions
    // and durations round to whole milliseconds (100 ticks -> 520.8 -> 521).
    AddChart("order", BuildChart({{96, 100, kD8, 90}, {0, 48, kF8, 40}, {0, 47, kE8, 64, 1}}, 96, 500000));
    StartEngine();
    ASSERT_TRUE(Mivo_MidiLoader::LoadSong(Song("order", "order")));

    const std::vector<NoteData>& notes = Mivo_MidiLoader::GetNoteData();
    ASSERT_EQ(notes.size(), 3u);
    // Equal ticks keep track order: track 0's F8 before track 1's E8.
    EXPECT_EQ(notes[0], NoteData(0, "F8", 250, 40, 0, true, false));
    EXPECT_EQ(notes[1], NoteData(1, "E8", 245, 64, 0, false, false));
    EXPECT_EQ(notes[2].index, 2);
    EXPECT_EQ(notes[2].noteLabel, "D8");
    EXPECT_EQ(notes[2].durationMilliseconds, 521);
    EXPECT_EQ(notes[2].timeSinceMidiPlayed, static_cast<double>(500.0f));
    EXPECT_TRUE(notes[2].isLong);
}

TEST_F(ClassificationTest, SignalLabelsReachingTheClassifierAreNoneWithAWarning) {
    // The reader never makes such notes; a caller that builds one by hand gets None.
    const HelperNoteFormat classifier;
    struct Row {
        const char* label;
        bool warns;
    };
    for (const Row& row : {Row{"A7", true}, Row{"A7#", true}, Row{"xx", false}, Row{"F8#", false}}) {
        SCOPED_TRACE(row.label);
        log.Clear();
        const NoteData note(0, row.label, 100, 100, 1000, false, false);
        EXPECT_EQ(classifier.GetNoteType(note), NoteType::None);
        EXPECT_EQ(classifier.GetNoteLaneType(note), Lane::None);
        const std::string warning = std::string("Signal note detected ") + row.label +
                                    " Mivo_MiniLoader() should not create note for this label.";
        EXPECT_EQ(HasLine(log, warning, LogSeverity::Warning), row.warns);
    }
}

TEST(ClassifierLabels, AllValidNotesIsSignalsThenLanesOneToFour) {
    HelperNoteFormat classifier;
    EXPECT_EQ(classifier.allValidNotes,
              (std::vector<std::string>{"A7", "A7#", "F8", "E8", "D8#", "D8", "C8#", "C8"}));
    // A scene that edits a list rebuilds the union.
    classifier.Lane4Notes.push_back("B7");
    classifier.RebuildAllValidNotes();
    EXPECT_EQ(classifier.allValidNotes.back(), "B7");
    EXPECT_EQ(classifier.GetNoteLaneType(NoteData(0, "B7", 0, 64, 0, false, false)), HelperNoteFormat::LaneType::Four);
}

TEST(MiniWindow, BothEndsAreIncluded) {
    const MiniNoteTimeLimit window(1000, 1500);
    EXPECT_FALSE(window.IsMiniNote(999.999));
    EXPECT_TRUE(window.IsMiniNote(1000));
    EXPECT_TRUE(window.IsMiniNote(1500));
    EXPECT_FALSE(window.IsMiniNote(1500.001));
}

}  // namespace
}  // namespace mivo::chart_test
