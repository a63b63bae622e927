// Notes keep in step with the song clock under uneven frames: before the sync line
// every note's height is a function of the clock alone, and a note of chart time T
// reaches the line in the first frame in which the clock reads T / 1000 or more.
// Also with a tall sync trigger that arms the fast fall early.

#include <fstream>
#include <nlohmann/json.hpp>

#include "core/game_trace.h"
#include "notefield/core/note_field_fixture.h"

namespace mivo::notefield_test {
namespace {

struct FramePattern {
    const char* name;
    std::function<double(long long frame)> step;
};

std::vector<FramePattern> Patterns() {
    return {
        {"8 ms frames", [](long long) { return 0.008; }},
        {"25 ms frames", [](long long) { return 0.025; }},
        {"8 and 25 ms alternating", [](long long n) { return n % 2 == 0 ? 0.008 : 0.025; }},
        {"60 fps with a 200 ms hitch every 40 frames", [](long long n) { return n % 40 == 39 ? 0.2 : kFrame; }},
        // Longer than the engine's largest game step (1/3 s): game time falls behind
        // the music there, the clock does not.
        {"60 fps with a 500 ms stall every 90 frames", [](long long n) { return n % 90 == 89 ? 0.5 : kFrame; }},
    };
}

// A note every 250 ms from 500 ms to 8 s, alternating lanes: the first ones built
// at once, the later ones from the pools (with heavy ones among them).
std::vector<ChartNote> SteadyChart() {
    std::vector<ChartNote> chart;
    const int lanes[] = {kF8, kE8, kD8s, kD8, kC8s, kC8};
    int i = 0;
    for (std::uint32_t ms = 500; ms <= 8000; ms += 250, ++i) {
        chart.push_back(Short(ms, lanes[i % 6], i % 5 == 0 ? kHeavyVelocity : kNormalVelocity));
    }
    return chart;
}

std::vector<nlohmann::json> ReadTrace(const std::string& path, const std::string& event) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_discarded() && j.value("event", "") == event) lines.push_back(j);
    }
    return lines;
}

class ClockSyncTest : public NoteFieldFixture, public ::testing::WithParamInterface<FramePattern> {
protected:
    void TearDown() override {
        GameTrace::Close();
        NoteFieldFixture::TearDown();
    }
};

TEST_P(ClockSyncTest, EveryNoteIsOnItsClockHeightUntilTheSyncLine) {
    const std::vector<ChartNote> chart = SteadyChart();
    ASSERT_NO_FATAL_FAILURE(StartWithChart(chart));
    const std::string tracePath = folder.File("trace.jsonl");
    ASSERT_TRUE(GameTrace::Open(tracePath));
    ASSERT_NO_FATAL_FAILURE(StartPlaying());

    const auto pattern = GetParam().step;
    std::vector<double> frameClocks;
    long long frame = 0;
    int checked = 0;
    while (Clock() < 8.3) {
        Step(pattern(frame++));
        frameClocks.push_back(Clock());
        ASSERT_DOUBLE_EQ(collection->PlacedClock(), Clock());
        for (EatableObject* note : FieldNotes()) {
            const double ms = note->GetNoteData().timeSinceMidiPlayed;
            if (Clock() > ms / 1000.0) continue;  // past the line: its fall may have begun
            ASSERT_NEAR(PositionOf(*note).y, ClockHeight(ms), kHeightSlack)
                << "note " << note->GetNoteData().index << " at clock " << Clock();
            ++checked;
        }
    }
    GameTrace::Close();
    EXPECT_GT(checked, 1000);
    EXPECT_EQ(EatableMove::resync_count, 0.0f);

    // Each note reaches the line once, in the first frame whose clock is at or past it.
    const std::vector<nlohmann::json> crossings = ReadTrace(tracePath, "syncbar");
    ASSERT_EQ(crossings.size(), chart.size());
    for (const nlohmann::json& crossing : crossings) {
        const double noteSeconds = crossing.at("noteMs").get<double>() / 1000.0;
        const double clock = crossing.at("clock").get<double>();
        SCOPED_TRACE("note " + std::to_string(crossing.at("index").get<int>()));
        EXPECT_GE(clock, noteSeconds);
        auto it = std::find(frameClocks.begin(), frameClocks.end(), clock);
        ASSERT_NE(it, frameClocks.end()) << "the traced clock is a frame's clock";
        if (it != frameClocks.begin()) {
            EXPECT_LT(*(it - 1), noteSeconds);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(UnevenFrames, ClockSyncTest, ::testing::ValuesIn(Patterns()),
                         [](const ::testing::TestParamInfo<FramePattern>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c) {
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             }
                             return name;
                         });

class FastFallTest : public NoteFieldFixture {};

TEST_F(FastFallTest, ATallSyncTriggerArmsTheFallButTheNoteKeepsTheBeatUntilTheLine) {
    // A 2-unit trigger: a note enters it about 1.35 units (0.2 s) above the line.
    options.syncTrigger = true;
    options.syncTriggerHeight = 2.0f;
    ASSERT_NO_FATAL_FAILURE(StartWithChart({Short(2000), Short(4000)}));
    ASSERT_NO_FATAL_FAILURE(StartPlaying());
    EatableObject* note = FieldNote(0);
    ASSERT_NE(note, nullptr);
    EatableMove* move = note->Move();
    ASSERT_NE(move, nullptr);

    bool armedAboveTheLine = false;
    for (;;) {
        Step(kFrame);
        if (Clock() >= 2.0) break;
        ASSERT_NEAR(PositionOf(*note).y, ClockHeight(2000), kHeightSlack) << "clock " << Clock();
        ASSERT_FALSE(move->IsMovingFast());
        ASSERT_EQ(move->FallOffset(), 0.0f);
        // Entered the trigger: the next crossing of the line starts the fall.
        if (PositionOf(*note).y < kSyncY + 1.0f) armedAboveTheLine = true;
    }
    EXPECT_TRUE(armedAboveTheLine);
    EXPECT_TRUE(move->IsMovingFast());
    EXPECT_LT(PositionOf(*note).y, ClockHeight(2000));

    // Speed 6.5 + 200 units/s^2 from the moment the clock passed 2 s.
    while (Clock() < 2.5 - 1e-9) Step(kFrame);
    const double sinceLine = Clock() - 2.0;
    EXPECT_NEAR(move->CurrentSpeed(), 6.5 + 200.0 * sinceLine, 1e-3);
    // The own fall: the integral of that speed (one frame of rounding either way).
    const double fallen = 6.5 * sinceLine + 100.0 * sinceLine * sinceLine;
    EXPECT_NEAR(-move->FallOffset(), fallen, move->CurrentSpeed() * kFrame);
    EXPECT_NEAR(PositionOf(*note).y, ClockHeight(2000) + move->FallOffset(), kHeightSlack);
}

TEST_F(FastFallTest, AfterHalfASecondTheFallSpeedIs106AndAHalf) {
    ASSERT_NO_FATAL_FAILURE(StartWithChart({Short(1500), Short(4000)}));
    ASSERT_NO_FATAL_FAILURE(StartPlaying());
    EatableObject* note = FieldNote(0);
    ASSERT_NE(note, nullptr);
    // Armed well above the line, as by the sync bar.
    note->IncreaseMove();
    ASSERT_TRUE(StepUntil([&] { return note->Move()->IsMovingFast(); }));
    // The fall counts from the moment the clock passed 1.5 s, not from the frame.
    const double sinceLine = Clock() - 1.5;
    ASSERT_GE(sinceLine, 0.0);
    ASSERT_LE(sinceLine, kFrame + 1e-9);
    EXPECT_NEAR(note->Move()->CurrentSpeed(), 6.5 + 200.0 * sinceLine, 1e-3);
    // Two frames bring it to exactly half a second past the line.
    Step((0.5 - sinceLine) / 2);
    Step((0.5 - sinceLine) / 2);
    EXPECT_NEAR(Clock(), 2.0, 1e-9);
    EXPECT_NEAR(note->Move()->CurrentSpeed(), 106.5f, 1e-3);
}

}  // namespace
}  // namespace mivo::notefield_test
