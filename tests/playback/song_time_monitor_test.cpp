// The played-time label: minutes, seconds and hundredths, hidden at 0.

#include <ostream>
#include <string>

#include "song_player_fixture.h"

namespace mivo::test_support {
namespace {

// One reading of the label: a played time in seconds and the exact text it must give.
struct TimeTextCase {
    float seconds;
    const char* text;
};
void PrintTo(const TimeTextCase& c, std::ostream* os) { *os << c.seconds << " s"; }

class TimeText : public ::testing::TestWithParam<TimeTextCase> {};

TEST_P(TimeText, ReadsMinutesSecondsHundredths) {
    EXPECT_EQ(SongTimeMonitor::FormatPlayedTime(GetParam().seconds), GetParam().text);
}

// Hundredths are cut, not rounded: 75.678 s is 1 min 15 s and 67 hundredths, and 59.999 s stays at
// 00:59:99. Minutes run on past an hour, so 3725.5 s reads 62:05:50, and a negative time reads as
// zero.
INSTANTIATE_TEST_SUITE_P(Times, TimeText,
                         ::testing::Values(TimeTextCase{75.678f, "01:15:67"}, TimeTextCase{0.5f, "00:00:50"},
                                           TimeTextCase{59.999f, "00:59:99"}, TimeTextCase{60.0f, "01:00:00"},
                                           TimeTextCase{600.25f, "10:00:25"}, TimeTextCase{3725.5f, "62:05:50"},
                                           TimeTextCase{0.0f, "00:00:00"}, TimeTextCase{-3.0f, "00:00:00"}));

using TimeMonitor = SongPlayerFixture;

TEST_F(TimeMonitor, ShowsThePlayedTimeWhilePlayingAndHidesAtZero) {
    ASSERT_NO_FATAL_FAILURE(ReachAudioPlaying(LongSong()));
    SeekTo(42.0);
    host->StepFrame();
    ASSERT_NE(timeText, nullptr);
    EXPECT_EQ(timeText->text, SongTimeMonitor::FormatPlayedTime(Player().GetPlayedTime()));
    // Compares minutes and seconds alone, since the frame run after the seek moves the hundredths
    // on.
    EXPECT_EQ(timeText->text.substr(0, 6), "00:42:");
    EXPECT_EQ(timeText->color.a, 1.0f);

    SongTimeMonitor* monitor = host->GetEngine().GetWorld().FindByName("TimeText")->GetComponent<SongTimeMonitor>();
    // Called directly with no frame after it, so the song still playing cannot write a new time
    // before the checks.
    monitor->ShowPlayedTime(0.0f);
    EXPECT_EQ(timeText->color.a, 0.0f);
    EXPECT_EQ(timeText->text.substr(0, 6), "00:42:") << "hidden, not rewritten";
}

}  // namespace
}  // namespace mivo::test_support
