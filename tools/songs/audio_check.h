#pragma once
// AudioCheck: what a rendered song's WAV file really holds, for the sync check of
// make_songs: where the first audible onset is, how long the audio lasts, how loud it
// gets and how quiet its end is.

#include <string>

namespace mivo::songs {

struct AudioFacts {
    bool ok = false;
    std::string error;
    int rate = 0;
    int channels = 0;
    double lengthMs = 0;
    double firstOnsetMs = -1;  // first sample at or above the onset threshold
    double peak = 0;           // largest sample magnitude, 1.0 = full scale
    long clippedSamples = 0;   // samples at full scale (a 16-bit render that clipped)
    double endRmsDb = 0;       // loudness of the last 100 ms, in dB below full scale
};

class AudioCheck {
public:
    // -40 dBFS: far above what FluidSynth writes before the first note (dither of one
    // or two least significant bits, about -90 dBFS), and reached within a few
    // milliseconds by the attack of the General MIDI sounds the songs start with.
    static constexpr double kOnsetThreshold = 0.01;

    // Reads a 16-bit PCM or 32-bit float WAV file.
    static AudioFacts Read(const std::string& path);
};

}  // namespace mivo::songs
