#pragma once
// ChartCheck: reads a written chart back through the game's MIDI reader and sorts its
// notes the way the game's classifier does (long, short, mini, special; soft, normal,
// heavy; six lanes), so the song tool reports what the player will get, and checks the
// playability limits again on the times the game will see.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "song_description.h"

namespace mivo::songs {

struct ChartSummary {
    int notes = 0;
    int types[4] = {};   // long, short, mini, special
    int bands[3] = {};   // soft, normal, heavy
    int lanes[6] = {};   // One .. Four
    int windows = 0;
    double firstMs = 0;
    double lastMs = 0;     // start of the last note
    double lastEndMs = 0;  // end of the last note (its start for a short one)
    double smallestCatGapMs = 0;
    std::vector<std::string> problems;  // empty when the chart is fine
};

class ChartCheck {
public:
    static ChartSummary Read(std::span<const std::uint8_t> chartBytes, const ChartRules& rules, const std::string& name);
};

}  // namespace mivo::songs
