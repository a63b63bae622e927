#pragma once
// FramePacer: keeps the window's frame loop at the display's refresh (or at the
// rate the player asked for, `--fps`) when presenting does not wait for vsync.
//
// Why: the software renderer, and drivers that ignore the vsync request, return
// from presenting at once; the loop then ran at 420 frames per second on a full
// core, drawing frames no display shows. With vsync the present call itself waits
// for the refresh and the pacer stays out of the way, so it never adds a sleep that
// could miss a refresh.
//
// Policy, in numbers:
//   blocking   presenting counts as waiting for vsync when the median of the last
//              8 present calls took at least a quarter of the interval (a vsync
//              wait averages half a refresh; a software blit of a 540 x 960 frame
//              takes well under 1 ms). Then no sleep, unless the rate was forced.
//   deadlines  frame k is due at first + k x interval, so sleeps rounded down to a
//              millisecond do not add up to a slower rate: the next sleep is longer.
//   late       a frame more than one interval late starts a new schedule from now
//              instead of hurrying the next frames to catch up.
// Times are passed in (seconds on any monotonic base); the pacer never sleeps
// itself: the backend sleeps what AfterPresent returns.

#include <array>
#include <cstddef>

namespace mivo {

class FramePacer {
public:
    static constexpr std::size_t kPresentHistory = 8;
    static constexpr double kBlockingShare = 0.25;

    // `intervalSeconds`: the frame time to hold (1 / refresh rate, or 1 / --fps).
    // `forced`: pace even when presenting waits for vsync (an explicit --fps).
    // A non-positive or non-finite interval is a caller bug: asserted, then 1/60.
    FramePacer(double intervalSeconds, bool forced);

    // After each present: when the present call began and when it returned.
    // Returns the seconds to sleep before the next frame starts (0: start now).
    double AfterPresent(double presentBegan, double presentEnded);

    // A new interval (and forcing) from the next frame on, without restarting the
    // schedule: the next deadline is one new interval after the last one. The game
    // changes its target frame rate at any frame (a lag simulator does, every frame).
    // A non-positive or non-finite interval is a caller bug: asserted, then ignored.
    void SetInterval(double intervalSeconds, bool forced);

    double Interval() const { return m_interval; }
    // True when the recent present calls waited for vsync (see "blocking").
    bool PresentBlocks() const { return m_presentBlocks; }

private:
    double m_interval;
    bool m_forced;
    std::array<double, kPresentHistory> m_presentTimes{};
    std::size_t m_count = 0;
    std::size_t m_next = 0;
    bool m_presentBlocks = false;
    bool m_scheduled = false;
    double m_deadline = 0.0;
};

}  // namespace mivo
