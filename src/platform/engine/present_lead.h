#pragma once
// PresentLead: how long a frame takes from its start (when the game reads the song
// clock) until it is handed to the screen, measured over the last frames.
//
// The note field places notes for the moment the frame is seen, not for the moment
// it starts: at 60 Hz with vsync a frame reaches the screen one refresh (16.7 ms)
// after the clock was read, which is a tenth of a lane's width of fall at the
// default speed, and the player sees every note that much late against the music.
//
// Policy, in numbers:
//   window     the median of the last 15 frames (a quarter second at 60 Hz): one
//              slow frame (a load, a hitch) moves it by nothing, a change of
//              refresh rate is followed within 8 frames.
//   cap        50 ms: a run of long frames (a machine too slow for its display) is
//              not a latency to predict; notes would jump ahead by the hitch.
//   start      0 until the first frame has been measured.
// Times are passed in (seconds on any monotonic base). A present that ends before
// its frame started (a counter glitch) counts as 0.
//
// The window backend measures each frame and hands Lead() to Time::SetPresentLead
// before the next frame runs; the headless backend has no screen and sets a
// scripted lead (0 unless a test asks).

#include <array>
#include <cstddef>

namespace mivo {

class PresentLead {
public:
    static constexpr std::size_t kWindowFrames = 15;
    static constexpr double kMaxLeadSeconds = 0.050;

    // One frame: it started at `frameStart` and its present returned at `presented`.
    void AddFrame(double frameStart, double presented);
    double Lead() const { return m_lead; }

private:
    std::array<double, kWindowFrames> m_spans{};
    std::size_t m_count = 0;
    std::size_t m_next = 0;
    double m_lead = 0.0;
};

}  // namespace mivo
