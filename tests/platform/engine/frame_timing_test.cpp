// The window loop's frame timing: how long frames take to reach the screen
// (PresentLead) and how the loop sleeps when presenting does not wait (FramePacer).
// Times are scripted; nothing here sleeps.
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/frame_pacer.h"
#include "platform/engine/present_lead.h"

namespace mivo {
namespace {

struct LeadCase {
    const char* name;
    std::vector<double> spans;  // start -> present of each frame, seconds
    double lead;
};

class PresentLeadTable : public ::testing::TestWithParam<LeadCase> {};

TEST_P(PresentLeadTable, IsTheMedianOfTheLastFramesCapped) {
    PresentLead meter;
    double start = 100.0;
    for (double span : GetParam().spans) {
        meter.AddFrame(start, start + span);
        start += 0.0167;
    }
    EXPECT_NEAR(meter.Lead(), GetParam().lead, 1e-12);
}

std::vector<double> Repeat(double value, int count) { return std::vector<double>(static_cast<std::size_t>(count), value); }

std::vector<double> Join(std::vector<double> a, const std::vector<double>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

INSTANTIATE_TEST_SUITE_P(
    Frames, PresentLeadTable,
    ::testing::Values(LeadCase{"none_yet", {}, 0.0},
                      LeadCase{"one_frame", {0.012}, 0.012},
                      LeadCase{"two_frames_average", {0.010, 0.014}, 0.012},
                      LeadCase{"vsync_60hz", Repeat(1.0 / 60, 20), 1.0 / 60},
                      // One 200 ms hitch among steady frames moves nothing.
                      LeadCase{"hitch_ignored", Join(Repeat(0.0167, 7), Join({0.2}, Repeat(0.0167, 7))), 0.0167},
                      // Only the last 15 frames count: a move to 120 Hz is followed.
                      LeadCase{"refresh_change_followed", Join(Repeat(0.0167, 30), Repeat(0.0083, 8)), 0.0083},
                      // A machine too slow for its display: capped, not predicted.
                      LeadCase{"long_frames_capped", Repeat(0.120, 15), PresentLead::kMaxLeadSeconds},
                      // A counter stepping back gives a span of 0, not a negative lead.
                      LeadCase{"backwards_counts_as_zero", {-0.5}, 0.0}),
    [](const auto& info) { return std::string(info.param.name); });

// Runs a loop of `frames` frames in which each frame's work takes `work` and each
// present call takes `present`; returns the frame starts.
std::vector<double> RunLoop(FramePacer& pacer, int frames, double work, double present) {
    std::vector<double> starts;
    double now = 0.0;
    for (int i = 0; i < frames; ++i) {
        starts.push_back(now);
        now += work;
        const double began = now;
        now += present;
        now += pacer.AfterPresent(began, now);
    }
    return starts;
}

TEST(FramePacer, HoldsTheIntervalWhenPresentingReturnsAtOnce) {
    FramePacer pacer(1.0 / 60, false);
    const std::vector<double> starts = RunLoop(pacer, 121, 0.002, 0.0002);
    EXPECT_FALSE(pacer.PresentBlocks());
    // The schedule starts with the first present: from then on 120 frames in 2 s,
    // each one interval after the last.
    EXPECT_NEAR(starts.back() - starts[1], 119.0 / 60, 1e-9);
    for (std::size_t i = 2; i < starts.size(); ++i) EXPECT_NEAR(starts[i] - starts[i - 1], 1.0 / 60, 1e-9) << i;
}

TEST(FramePacer, NeverSleepsWhenPresentingWaitsForVsync) {
    FramePacer pacer(1.0 / 60, false);
    double slept = 0.0;
    double now = 0.0;
    for (int i = 0; i < 60; ++i) {
        now += 0.003;  // work
        const double began = now;
        now += 1.0 / 60 - 0.003;  // the present waits for the refresh
        const double sleep = pacer.AfterPresent(began, now);
        if (i >= 4) slept += sleep;  // once most of the history is vsync waits
    }
    EXPECT_TRUE(pacer.PresentBlocks());
    EXPECT_EQ(slept, 0.0);
}

TEST(FramePacer, AForcedRateIsHeldEvenWithVsync) {
    FramePacer pacer(1.0 / 30, true);
    const std::vector<double> starts = RunLoop(pacer, 31, 0.002, 1.0 / 60 - 0.002);
    EXPECT_TRUE(pacer.PresentBlocks());
    EXPECT_NEAR(starts.back() - starts[1], 29.0 / 30, 1e-9);
}

TEST(FramePacer, ANewIntervalTakesOverFromTheNextFrameWithoutABurst) {
    FramePacer pacer(1.0 / 60, false);
    std::vector<double> starts;
    double now = 0.0;
    for (int i = 0; i < 60; ++i) {
        if (i == 30) pacer.SetInterval(1.0 / 20, true);  // the game asks for 20 frames a second
        starts.push_back(now);
        now += 0.002;  // work
        const double began = now;
        now += 0.0002;  // a present that does not wait
        now += pacer.AfterPresent(began, now);
    }
    for (int i = 2; i <= 30; ++i) EXPECT_NEAR(starts[i] - starts[i - 1], 1.0 / 60, 1e-9) << i;
    // The frame after the change already waits the new interval: no restart, no burst.
    for (int i = 31; i < 60; ++i) EXPECT_NEAR(starts[i] - starts[i - 1], 1.0 / 20, 1e-9) << i;
}

TEST(FramePacer, RoundedDownSleepsDoNotSlowTheRate) {
    // The host sleeps whole milliseconds: 16 of the 16.7 asked. The deadlines make
    // the next sleeps longer, so 60 frames still take one second.
    FramePacer pacer(1.0 / 60, false);
    double now = 0.0;
    for (int i = 0; i < 60; ++i) {
        now += 0.001;
        const double began = now;
        now += 0.0001;
        const double sleep = pacer.AfterPresent(began, now);
        now += static_cast<double>(static_cast<int>(sleep * 1000.0)) / 1000.0;
    }
    EXPECT_NEAR(now, 1.0, 0.002);
}

TEST(FramePacer, AFrameFarBehindStartsANewScheduleInsteadOfABurst) {
    FramePacer pacer(1.0 / 60, false);
    double now = 0.0;
    for (int i = 0; i < 10; ++i) now += 0.0011 + pacer.AfterPresent(now + 0.001, now + 0.0011);
    now += 0.5;  // a hitch
    EXPECT_EQ(pacer.AfterPresent(now, now + 0.0001), 0.0);
    now += 0.0001;
    // The next frame waits a whole interval again instead of running at once.
    EXPECT_NEAR(pacer.AfterPresent(now + 0.001, now + 0.0011), 1.0 / 60 - 0.0011, 1e-9);
}

}  // namespace
}  // namespace mivo
