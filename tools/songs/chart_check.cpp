/*
 * Sorts the events of a chart's MIDI bytes into lane notes, mini windows and special signals, then
 * walks the notes once to count types, velocity bands and lanes and to measure the gaps within
 * each cat. The sorting is finished first because a note's type depends on windows and specials,
 * wherever they stand in the event list. Findings are added to the summary as text; an unreadable
 * file or one without lane notes returns early.
 */
#include "chart_check.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/midi/midi_file_reader.h"

namespace mivo::songs {
namespace {

struct Note {
    float timeMs = 0;
    double durationMs = 0;
    int lane = 0;
    int velocity = 0;
    bool isLong = false;
    int window = -1;  // the mini window it starts in, or -1
};

}  // namespace

ChartSummary ChartCheck::Read(std::span<const std::uint8_t> bytes, const ChartRules& rules, const std::string& name) {
    ChartSummary summary;
    const MidiReadResult read = MidiFileReader::Read(bytes, name);
    if (!read.ok) {
        summary.problems.push_back("unreadable: " + read.error);
        return summary;
    }
    const std::uint16_t q = read.file.ticksPerQuarter;
    std::vector<Note> notes;
    std::vector<std::pair<float, float>> windows;
    std::vector<float> specials;
    for (const MidiEvent& e : read.file.events) {
        if (e.command != 0x90) continue;
        if (e.note == 93 || e.note == 94) {
            windows.push_back({e.timeMs, e.timeMs + static_cast<float>(e.durationMs)});
        } else if (e.note == 102) {
            specials.push_back(e.timeMs);
        } else if (e.note >= 96 && e.note <= 101) {
            // Note 101 becomes lane 0 and note 96 lane 5, the reverse of kLaneNotes. Length is
            // judged in ticks, so tempo has no say: at 480 ticks per quarter, 240 is long and 239
            // short.
            notes.push_back({e.timeMs, static_cast<double>(e.durationMs), 101 - e.note, e.velocity, e.lengthTicks >= q / 2u});
        } else {
            summary.problems.push_back("note " + std::to_string(e.note) + " is no lane at " + std::to_string(e.timeMs) + " ms");
        }
    }
    summary.windows = static_cast<int>(windows.size());
    summary.notes = static_cast<int>(notes.size());
    if (notes.empty()) {
        summary.problems.push_back("no notes");
        return summary;
    }
    for (float t : specials) {
        // The match is exact, so a signal even slightly off its note's start is reported.
        if (std::none_of(notes.begin(), notes.end(), [&](const Note& n) { return n.timeMs == t; })) {
            summary.problems.push_back("special signal with no note at " + std::to_string(t) + " ms");
        }
    }
    summary.firstMs = notes.front().timeMs;
    summary.smallestCatGapMs = std::numeric_limits<double>::max();
    // Pointers into notes stay valid because the vector no longer grows.
    const Note* last[2] = {nullptr, nullptr};
    for (Note& n : notes) {
        const bool special = std::find(specials.begin(), specials.end(), n.timeMs) != specials.end();
        for (std::size_t w = 0; w < windows.size(); ++w) {
            if (n.timeMs >= windows[w].first && n.timeMs <= windows[w].second) n.window = static_cast<int>(w);
        }
        const bool mini = n.window >= 0;
        // Special wins over long, and long over mini, so a held note inside a window counts as
        // long.
        const int type = special ? 3 : (n.isLong ? 0 : (mini ? 2 : 1));
        ++summary.types[type];
        ++summary.bands[n.velocity < 32 ? 0 : (n.velocity < 103 ? 1 : 2)];
        ++summary.lanes[n.lane];
        const double end = n.timeMs + (n.isLong ? n.durationMs : 0.0);
        summary.lastMs = std::max(summary.lastMs, static_cast<double>(n.timeMs));
        summary.lastEndMs = std::max(summary.lastEndMs, end);

        const int cat = n.lane < 3 ? 0 : 1;
        if (const Note* previous = last[cat]) {
            const double previousEnd = previous->timeMs + (previous->isLong ? previous->durationMs : 0.0);
            const double gap = n.timeMs - previousEnd;
            const bool jump = std::abs(n.lane - previous->lane) == 2;
            // Run spacing applies only between two short notes of the same window.
            const bool inRun = n.window >= 0 && n.window == previous->window && !n.isLong && !previous->isLong;
            // Less 1 ms: durations round to whole milliseconds.
            const double need = (inRun ? rules.runGapMs : (jump ? rules.jumpGapMs : rules.catGapMs)) - 1.0;
            if (inRun && jump) summary.problems.push_back("outer-lane jump inside a mini run at " + std::to_string(n.timeMs) + " ms");
            summary.smallestCatGapMs = std::min(summary.smallestCatGapMs, gap);
            // With a catGapMs of 300, a gap of 299 ms passes and 298.9 ms is reported. A note that
            // starts before a long one ends has a negative gap.
            if (gap < need) {
                summary.problems.push_back((cat == 0 ? "left" : "right") + std::string(" cat: ") + std::to_string(gap) +
                                           " ms after its last note at " + std::to_string(n.timeMs) + " ms");
            }
        }
        last[cat] = &n;
    }
    return summary;
}

}  // namespace mivo::songs
