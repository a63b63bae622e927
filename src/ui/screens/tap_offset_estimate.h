#pragma once
// The audio offset a run of taps asks for: the pure arithmetic of the calibration
// screen, apart from its screen so it can be checked against tables of taps.
//
// The player taps along with clicks. Each tap is paired with the nearest click;
// its error is (tap - click), on the song clock the notes use, so a player who
// hears the music late taps late and asks for a larger offset. The proposal is
// the median error of the taps that agree with each other:
//   pairing     a tap further than 40% of a beat from every click belongs to none
//               (a double tap, a stray touch) and is dropped;
//   outliers    taps further than max(3 x 1.4826 x MAD, 20 ms) from the median are
//               dropped (1.4826 x MAD estimates the spread of a steady player: a
//               good one keeps within about 15 ms, so 20 ms never drops a steady
//               tap; a lapse of 60 ms or more in a steady run is always dropped);
//   enough      at least 8 taps must remain, and their spread (1.4826 x MAD) be
//               at most 40 ms, or there is no proposal (the player tapped too
//               little or too unevenly to tell; a steady player spreads 10-20 ms).
// The median of the remaining taps is the proposal; a run of taps with jitter
// of +-15 ms gives it to within a few ms.

#include <vector>

namespace mivo {

struct TapOffsetEstimate {
    static constexpr double kPairingShare = 0.40;
    static constexpr double kMadScale = 1.4826;
    static constexpr double kOutlierMads = 3.0;
    static constexpr double kMinOutlierSeconds = 0.020;
    static constexpr int kMinTaps = 8;
    static constexpr double kMaxSpreadSeconds = 0.040;

    bool ok = false;
    double offsetSeconds = 0.0;  // median error of the kept taps (add to the offset)
    double spreadSeconds = 0.0;  // 1.4826 x MAD of the kept taps
    int used = 0;                // taps kept
    int discarded = 0;           // taps dropped (unpaired or outliers)
};

// `clicks`: when each click is heard on the song clock, in order. `taps`: when the
// player tapped, on the same clock, in any order. `beatSeconds`: the time between
// clicks; 0 or less gives no proposal.
TapOffsetEstimate EstimateTapOffset(const std::vector<double>& clicks, const std::vector<double>& taps,
                                    double beatSeconds);

}  // namespace mivo
