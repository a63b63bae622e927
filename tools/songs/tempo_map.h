#pragma once
// Ticks to milliseconds through a list of tempo changes, computed the way the game's
// MIDI reader does it (integer microseconds per quarter), so the times the song tool
// reasons with are the times the chart reader will find.

#include <cstdint>
#include <vector>

namespace mivo::songs {

class TempoMap {
public:
    struct Change {
        std::uint32_t tick = 0;
        std::uint32_t microsecondsPerQuarter = 500000;
    };

    TempoMap(std::uint16_t ticksPerQuarter, double firstBpm);

    // A tempo from `tick` on; a later call for the same tick replaces it. Ticks must
    // not go backwards.
    void Set(std::uint32_t tick, double bpm);

    double TimeMs(std::uint32_t tick) const;
    // The tick sounding at `ms` (rounded down).
    std::uint32_t TickAt(double ms) const;
    double MsPerTickAt(std::uint32_t tick) const;
    double BpmAt(std::uint32_t tick) const;
    const std::vector<Change>& Changes() const { return m_changes; }
    std::uint16_t TicksPerQuarter() const { return m_ticksPerQuarter; }

    static std::uint32_t MicrosecondsPerQuarter(double bpm);

private:
    std::uint16_t m_ticksPerQuarter;
    std::vector<Change> m_changes;
};

}  // namespace mivo::songs
