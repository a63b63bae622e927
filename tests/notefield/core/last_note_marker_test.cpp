// Which note carries the last-note marker: the chart's last PLAYABLE note (kind
// and lane not None), built at once whatever its kind; a chart without one builds
// nothing and says so once.

#include "notefield/core/note_field_fixture.h"
#include "notefield/last_note_hit_signifier.h"

namespace mivo::notefield_test {
namespace {

struct MarkerCase {
    const char* name;
    std::vector<ChartNote> chart;
    int markedIndex;  // -1: no note at all
    bool markedIsLong = false;
    // Scene values: the classifier knows no lane, or the first note marks the end.
    bool classifierWithoutLanes = false;
    bool firstNoteMarks = false;
};

std::vector<MarkerCase> Cases() {
    return {
        {"last note of a pooled kind", {Short(1000), Short(6000), Short(9000)}, 2},
        {"last note heavy", {Short(1000), Short(6000), Short(9000, kF8, kHeavyVelocity)}, 2},
        {"last note long", {Short(1000), Short(6000), Long(9000, 500)}, 2, true},
        {"a chord at the end", {Short(1000), Short(9000, kF8), Short(9000, kC8)}, 2},
        {"a trailing note outside the lanes", {Short(1000), Short(9000), Short(9500, kG5)}, 1},
        {"the first note marks the end", {Short(1000), Short(2000), Short(9000)}, 0, false, false, true},
        {"no playable note", {Short(1000), Short(2000)}, -1, false, true},
    };
}

class LastNoteMarkerTest : public NoteFieldFixture, public ::testing::WithParamInterface<MarkerCase> {};

TEST_P(LastNoteMarkerTest, TheMarkerGoesToTheLastPlayableNoteBuiltAtOnce) {
    const MarkerCase& c = GetParam();
    afterSceneLoad = [&] {
        if (c.classifierWithoutLanes) {
            HelperNoteFormat& classifier = *HelperNoteFormat::Instance();
            for (auto* lane : {&classifier.Lane1Notes, &classifier.Lane1_5Notes, &classifier.Lane2Notes,
                               &classifier.Lane3Notes, &classifier.Lane3_5Notes, &classifier.Lane4Notes}) {
                lane->clear();
            }
            classifier.RebuildAllValidNotes();
        }
        generator->firstNoteSignifyEndsong = c.firstNoteMarks;
    };
    ASSERT_NO_FATAL_FAILURE(StartWithChart(c.chart, "marker_chart"));

    std::vector<LastNoteHitSignifier*> markers;
    for (EatableObject* note : FieldNotes()) {
        if (auto* marker = note->GetGameObject().GetComponent<LastNoteHitSignifier>()) markers.push_back(marker);
    }
    if (c.markedIndex < 0) {
        EXPECT_TRUE(FieldNotes().empty());
        EXPECT_TRUE(markers.empty());
        EXPECT_EQ(generator->MarkedNote(), nullptr);
        EXPECT_EQ(CountLines("the chart 'marker_chart' has no playable note", LogSeverity::Error), 1u);
        // The scene goes on: play starts and frames run without a second line.
        ASSERT_NO_FATAL_FAILURE(StartPlaying());
        StepFor(1.0);
        EXPECT_EQ(State(), GameState::Playing);
        EXPECT_EQ(CountLines("has no playable note", LogSeverity::Error), 1u);
        return;
    }
    ASSERT_EQ(markers.size(), 1u);
    EatableObject* marked = generator->MarkedNote();
    ASSERT_NE(marked, nullptr);
    EXPECT_EQ(marked->Signifier(), markers.front());
    EXPECT_EQ(marked->GetNoteData().index, c.markedIndex);
    EXPECT_EQ(marked->IsLongNote(), c.markedIsLong);
    if (!marked->IsLongNote()) {
        EXPECT_EQ(static_cast<ShortNote*>(marked)->Pool(), nullptr) << "built at once, never pooled";
    }
    EXPECT_NEAR(PositionOf(*marked).y, ClockHeight(marked->GetNoteData().timeSinceMidiPlayed), kHeightSlack);
    EXPECT_EQ(CountLines("no playable note", LogSeverity::Error), 0u);
}

INSTANTIATE_TEST_SUITE_P(Charts, LastNoteMarkerTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<MarkerCase>& info) {
                             std::string name;
                             for (const char* ch = info.param.name; *ch; ++ch) {
                                 if (std::isalnum(static_cast<unsigned char>(*ch))) name += *ch;
                             }
                             return name;
                         });

class EmptyChartTest : public NoteFieldFixture {};

TEST_F(EmptyChartTest, AChartThatFailedToLoadBuildsNothingOnRestartAndSaysSoOnce) {
    ASSERT_NO_FATAL_FAILURE(StartWithChart({Short(1000), Short(2000)}, "good"));
    ASSERT_EQ(FieldNotes().size(), 2u);
    // Another chart whose notes are all outside the lanes: the reader refuses it and
    // forgets the old one; the restart then finds no note to build.
    const std::string badPath = folder.File("bad.mid");
    chart_test::WriteBytes(badPath, chart_test::BuildChart({Short(1000, kG5)}));
    EXPECT_FALSE(Mivo_MidiLoader::LoadSong(SongInfo(0, "bad", "bad", badPath, audioPath, "", SongInfo::UNLOCK_FREE,
                                                    0.0f, true, false)));
    ASSERT_NO_FATAL_FAILURE(StartPlaying());
    ASSERT_NO_FATAL_FAILURE(Restart());
    StepFor(0.5);
    EXPECT_TRUE(FieldNotes().empty());
    EXPECT_EQ(CountLines("has no playable note", LogSeverity::Error), 1u);
}

}  // namespace
}  // namespace mivo::notefield_test
