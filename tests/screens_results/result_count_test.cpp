// The result window's count: how long it lasts, that the coins are paid before it
// and rise on the display by exactly the score, and what a tap on the window does.
#include <gtest/gtest.h>

#include "screens_results/results_fixture.h"
#include "ui/screens/result_count.h"

namespace mivo::results_test {
namespace {

// Checks the count from two sides: the pure functions that give its duration and its displayed
// number, then the real window running frame by frame. Both sides use the same table of scores and
// seconds, so a change to the duration rule must hold in the arithmetic and on screen. The window
// tests compare the stored balance, which changes at once, with the displayed coins, which catch
// up as the count runs.
struct CountCase {
    int score;
    double seconds;
};

// Both ends of the rule and its middle: 0 and 50 sit on the half-second floor, 120 gives 120 / 100
// = 1.2 s, 250 just reaches the 2.5 s ceiling, and 1000 stays there instead of taking 10 s.
const CountCase kCountCases[] = {{0, 0.5}, {50, 0.5}, {120, 1.2}, {250, 2.5}, {1000, 2.5}};

TEST(ResultCountRule, LastsHalfASecondUpToFiftyThenASecondPerHundredUpToTwoAndAHalf) {
    for (const CountCase& c : kCountCases) {
        EXPECT_DOUBLE_EQ(ResultCountSeconds(c.score), c.seconds) << "score " << c.score;
    }
    EXPECT_DOUBLE_EQ(ResultCountSeconds(49), 0.5);
    EXPECT_DOUBLE_EQ(ResultCountSeconds(51), 0.51);
    EXPECT_DOUBLE_EQ(ResultCountSeconds(249), 2.49);
}

// The running value is cut down to a whole number, never rounded up: 119.999 shows 119. The number
// already shown is the lower bound, so 6.9 after a 7 stays 7.
TEST(ResultCountRule, ShowsWholeNumbersThatNeverGoBack) {
    struct Case {
        float value;
        int shown;
        int expected;
    } const cases[] = {{0.0f, 0, 0}, {0.99f, 0, 0}, {1.0f, 0, 1}, {7.5f, 3, 7}, {6.9f, 7, 7}, {119.999f, 118, 119}};
    for (const Case& c : cases) EXPECT_EQ(ResultCountShown(c.value, c.shown), c.expected) << c.value;
}

class ResultCount : public ResultsTest {};

TEST_F(ResultCount, PaysTheScoreAtOnceAndCountsItUpOnScoreAndCoinsForItsDuration) {
    for (const CountCase& c : kCountCases) {
        SCOPED_TRACE("score " + std::to_string(c.score));
        // Read anew in each pass, because the coins of the earlier scores stay in the balance.
        const int before = Balance();
        ASSERT_NO_FATAL_FAILURE(Complete(c.score));
        EXPECT_EQ(Balance(), before + c.score) << "paid before anything is counted";
        EXPECT_EQ(Shown("result/score"), "0");
        EXPECT_EQ(CoinsShown(), before);
        const double counted = SecondsUntil([&] { return result->CurrentStep() != ResultScreen::Step::Counting; });
        EXPECT_NEAR(counted, c.seconds, 2.5 * kFrame);
        EXPECT_EQ(Shown("result/score"), std::to_string(c.score));
        EXPECT_EQ(CoinsShown(), before + c.score) << "the display rose by exactly the score";
        EXPECT_EQ(Balance(), before + c.score);
        // Closed by hand before the next score, since a show while the window is still open pays
        // nothing.
        result->Hide();
    }
}

TEST_F(ResultCount, ASecondShowWhileShownPaysNothingMore) {
    const int before = Balance();
    ASSERT_NO_FATAL_FAILURE(Complete(90));
    // A score of 90 counts for 0.9 s, so both extra shows land in the middle of the count.
    RunSeconds(0.2);
    result->ShowCompleted();
    result->ShowFailed();
    EXPECT_EQ(Balance(), before + 90);
    ASSERT_GE(SecondsUntil([&] { return result->CurrentStep() != ResultScreen::Step::Counting; }), 0);
    EXPECT_EQ(CoinsShown(), before + 90);
}

TEST_F(ResultCount, PlaysTheCountingSoundUntilTheCountEnds) {
    ASSERT_NO_FATAL_FAILURE(Complete(120));
    Step();
    EXPECT_EQ(SoundsSounding("score_count"), 1);
    ASSERT_GT(SecondsUntil([&] { return result->CurrentStep() != ResultScreen::Step::Counting; }), 0);
    Step();
    EXPECT_EQ(SoundsSounding("score_count"), 0) << "the count's end stops it, long before the sound would end";
}

TEST_F(ResultCount, ATapJumpsToTheFinalValuesAndShortensTheNextWait) {
    struct Case {
        bool tap;
        double wait;
    } const cases[] = {{false, ResultScreen::kAfterCountSeconds}, {true, ResultScreen::kAfterSkippedCountSeconds}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tap ? "tapped" : "not tapped");
        const int before = Balance();
        ASSERT_NO_FATAL_FAILURE(Complete(1000));
        RunSeconds(0.3);
        ASSERT_EQ(result->CurrentStep(), ResultScreen::Step::Counting);
        // The tap must have something left to skip. 1000 counts for 2.5 s, so 0.3 s in it is still
        // far from its end.
        ASSERT_NE(Shown("result/score"), "1000");
        if (c.tap) {
            ASSERT_TRUE(Tap("result/cover"));
            EXPECT_EQ(Shown("result/score"), "1000");
            EXPECT_EQ(CoinsShown(), before + 1000);
            EXPECT_TRUE(result->CoverClicked());
            EXPECT_FALSE(Visible("result/cover")) << "later taps do nothing until the next count";
        }
        // Splits the count from the wait, so only the wait is measured below. After a tap the step
        // may already be AfterCount, which is why zero seconds is accepted.
        const double counted = SecondsUntil([&] { return result->CurrentStep() == ResultScreen::Step::AfterCount; });
        ASSERT_GE(counted, 0);
        // Two songs in the list, no character to earn: the next song follows the wait.
        const double waited = SecondsUntil([&] { return State() == GameState::NextSong; });
        EXPECT_NEAR(waited, c.wait, 2.5 * kFrame);
        EXPECT_FALSE(result->IsShown());
    }
}

}  // namespace
}  // namespace mivo::results_test
