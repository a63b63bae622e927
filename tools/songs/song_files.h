#pragma once
// Writes the two files of a song from one score: the music (General MIDI, rendered to
// audio by FluidSynth) and the chart (lane notes and signals, read by the game and
// never heard). Both carry the same tempo map and start at tick 0, so the audio's
// t = 0 is the chart's t = 0.

#include <cstdint>
#include <vector>

#include "chart_builder.h"
#include "score.h"
#include "song_description.h"

namespace mivo::songs {

class SongFiles {
public:
    static std::vector<std::uint8_t> MusicMidi(const Song& song, const Score& score);
    static std::vector<std::uint8_t> ChartMidi(const Song& song, const Score& score, const Chart& chart);
};

}  // namespace mivo::songs
