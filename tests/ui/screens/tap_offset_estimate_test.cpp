// The calibration's estimate from tables of tapped runs: steady players early and
// late, with jitter, lapses, double taps and too few taps.
#include "ui/screens/tap_offset_estimate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace mivo {
namespace {

constexpr double kBeat = 0.6;
constexpr int kBeats = 16;

std::vector<double> Clicks() {
    std::vector<double> clicks;
    for (int k = 0; k < kBeats; ++k) clicks.push_back(2.4 + kBeat * k);
    return clicks;
}

// A human's spread of about +-12 ms around the player's own lag (its median is 0).
constexpr double kJitterMs[kBeats] = {12, -8, 4, -12, 9, -3, 7, -10, 1, -6, 11, -2, 5, -9, 3, -1};

struct TapRun {
    std::string name;
    double lagMs = 0;
    double jitterScale = 1;
    std::vector<int> skipped;                  // beats not tapped
    std::vector<std::pair<int, double>> odd;   // (beat, ms off the click) replacing the tap
    std::vector<std::pair<int, double>> extra; // (beat, ms off the click): a second tap
    bool ok = true;
    double expectedMs = 0;
    double toleranceMs = 0;
    int used = 0;
    int discarded = 0;
};

void PrintTo(const TapRun& run, std::ostream* os) { *os << run.name; }

std::vector<double> Taps(const TapRun& run) {
    const std::vector<double> clicks = Clicks();
    std::vector<double> taps;
    for (int k = 0; k < kBeats; ++k) {
        if (std::find(run.skipped.begin(), run.skipped.end(), k) != run.skipped.end()) continue;
        double ms = run.lagMs + run.jitterScale * kJitterMs[k];
        for (auto [beat, off] : run.odd) if (beat == k) ms = off;
        taps.push_back(clicks[static_cast<std::size_t>(k)] + ms / 1000.0);
    }
    for (auto [beat, off] : run.extra) taps.push_back(clicks[static_cast<std::size_t>(beat)] + off / 1000.0);
    return taps;
}

class TapOffsetTable : public testing::TestWithParam<TapRun> {};

TEST_P(TapOffsetTable, ProposesTheMedianOfTheSteadyTaps) {
    const TapRun& run = GetParam();
    const TapOffsetEstimate estimate = EstimateTapOffset(Clicks(), Taps(run), kBeat);
    ASSERT_EQ(estimate.ok, run.ok);
    EXPECT_EQ(estimate.used, run.used);
    EXPECT_EQ(estimate.discarded, run.discarded);
    if (run.ok) {
        EXPECT_NEAR(estimate.offsetSeconds * 1000.0, run.expectedMs, run.toleranceMs);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, TapOffsetTable,
    testing::Values(
        TapRun{"exact_player", 0, 0, {}, {}, {}, true, 0, 1e-9, 16, 0},
        TapRun{"on_time_with_jitter", 0, 1, {}, {}, {}, true, 0, 1e-9, 16, 0},
        TapRun{"late_headset", 45, 1, {}, {}, {}, true, 45, 1e-9, 16, 0},
        TapRun{"early_device", -30, 1, {}, {}, {}, true, -30, 1e-9, 16, 0},
        // Two lapses in a steady late run are dropped; the rest decide.
        TapRun{"lapses_dropped", 60, 0.5, {}, {{3, 210}, {11, -90}}, {}, true, 60, 3, 14, 2},
        // A tap half a beat off belongs to no click.
        TapRun{"off_beat_tap_unpaired", 20, 1, {}, {{7, 300}}, {}, true, 20, 3, 15, 1},
        // A double tap lands well away from its click: dropped as an outlier.
        TapRun{"double_tap_dropped", 10, 1, {}, {}, {{4, 140}, {9, 120}}, true, 10, 1e-9, 16, 2},
        // Missed beats cost nothing while 8 taps remain (the median of the odd
        // beats' jitter is -7 ms)...
        TapRun{"eight_taps_enough", 25, 1, {0, 2, 4, 6, 8, 10, 12, 14}, {}, {}, true, 18, 1e-9, 8, 0},
        // ...but 7 tell nothing.
        TapRun{"seven_taps_too_few", 25, 1, {0, 2, 4, 6, 8, 10, 12, 14, 15}, {}, {}, false, 0, 0, 7, 0},
        // Tapping on the off-beat throughout: no tap is near any click.
        TapRun{"all_off_beat", 300, 1, {}, {}, {}, false, 0, 0, 0, 16},
        // Over half the taps wild: none stands out as an outlier, and a spread of
        // over 100 ms tells nothing.
        TapRun{"too_uneven",
               0,
               1,
               {},
               {{0, 200}, {1, -180}, {2, 150}, {3, -220}, {4, 120}, {5, -150}, {6, 230}, {7, -100}, {8, 180}},
               {},
               false,
               0,
               0,
               16,
               0}),
    [](const testing::TestParamInfo<TapRun>& info) { return info.param.name; });

TEST(TapOffsetEstimate, NoClicksOrNoBeatGiveNoProposal) {
    EXPECT_FALSE(EstimateTapOffset({}, {1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0}, kBeat).ok);
    EXPECT_FALSE(EstimateTapOffset(Clicks(), Clicks(), 0.0).ok);
}

}  // namespace
}  // namespace mivo
