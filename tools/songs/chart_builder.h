#pragma once
// ChartBuilder: picks a song's chart notes from the onsets of its music.
//
// Each section's ChartFeed says which voices give onsets and which cat takes them;
// lanes follow the pitch of the voice (low to the left, high to the right). A greedy
// pass in time order then keeps the chart playable with two thumbs: per cat, notes at
// least ChartRules::catGap apart (measured from the end of a long note), a move from
// one outer lane to the other only with jumpGap, and no two notes of one cat at once.
// A note that does not fit moves to a nearer lane, then to the other cat, and is
// dropped only when neither can take it.
//
// Runs of sixteenths (drum fills, quick melody runs) become mini notes, alternating
// cats so each thumb still gets an eighth; a section marked `special` starts with a
// single special note on its crash.

#include <cstdint>
#include <string>
#include <vector>

#include "score.h"
#include "song_description.h"

namespace mivo::songs {

// Lanes from left to right, as the chart's note numbers select them.
inline constexpr int kLaneNotes[6] = {101, 100, 99, 98, 97, 96};  // F8 E8 D8# D8 C8# C8
inline constexpr int kSpecialNote = 102;                          // F8#
inline constexpr int kMiniNote = 93;                              // A7

struct ChartNote {
    std::uint32_t tick = 0;
    std::uint32_t length = 0;  // below a quarter's half for short notes, at least that for long ones
    int lane = 0;              // 0..5, left to right; 0..2 belong to the left cat
    int velocity = 64;
    bool special = false;
    bool mini = false;         // inside a mini window
    int section = 0;
};

struct MiniWindow {
    std::uint32_t startTick = 0;
    std::uint32_t endTick = 0;
};

struct Chart {
    std::vector<ChartNote> notes;  // in time order
    std::vector<MiniWindow> windows;
};

class ChartBuilder {
public:
    // Throws std::runtime_error when the chart cannot start on the music's first onset
    // (the sync check depends on it).
    static Chart Build(const Song& song, const Score& score);

    static bool IsLong(const ChartNote& note) { return note.length >= kTicksPerQuarter / 2; }
    // Velocity bands as the game reads them: 0-31 soft, 32-102 normal, 103-127 heavy.
    static int Band(int velocity) { return velocity < 32 ? 0 : (velocity < 103 ? 1 : 2); }
};

}  // namespace mivo::songs
