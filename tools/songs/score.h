#pragma once
// The music of one song as timed notes: what the arranger makes of a Song, what the
// music file is written from, and what the chart builder picks its onsets from.

#include <cstdint>
#include <vector>

#include "tempo_map.h"

namespace mivo::songs {

inline constexpr std::uint16_t kTicksPerQuarter = 480;

enum class Voice { Lead = 0, Counter, Harmony, Pad, Bass, Drums };
inline constexpr int kVoiceCount = 6;
inline constexpr int kDrumChannel = 9;

// What a drum note means to the chart.
enum class DrumRole { None, Kick, Snare, Fill, Crash, Other };

struct ScoreNote {
    std::uint32_t tick = 0;
    std::uint32_t length = 0;
    Voice voice = Voice::Lead;
    int pitch = 60;
    int velocity = 80;
    int section = 0;
    int level = 2;        // the section's dynamics, 0..4
    bool accent = false;  // written '>' or 'X'
    DrumRole role = DrumRole::None;
};

struct ProgramChange {
    std::uint32_t tick = 0;
    Voice voice = Voice::Lead;
    int program = 0;
};

struct Score {
    explicit Score(double firstBpm) : tempo(kTicksPerQuarter, firstBpm) {}

    TempoMap tempo;
    std::uint32_t ticksPerBar = 4 * kTicksPerQuarter;
    std::vector<ScoreNote> notes;  // sorted by tick, then voice
    std::vector<ProgramChange> programs;
    std::vector<std::uint32_t> sectionStarts;  // one per section, then the end of the last one
    std::uint32_t endTick = 0;                 // end of the file: the last section plus the tail

    static int ChannelOf(Voice voice) {
        return voice == Voice::Drums ? kDrumChannel : static_cast<int>(voice);
    }
};

}  // namespace mivo::songs
