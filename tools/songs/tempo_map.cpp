/*
 * Converts between ticks and milliseconds by walking a list of tempo changes, each in force until
 * the next. The constructor enters the first at tick 0 and Set keeps the ticks rising, so the list
 * is never empty and the lookups can stop early. Tempos are kept as whole microseconds per
 * quarter, and BpmAt works back from that rounded value.
 */
#include "tempo_map.h"

#include <cassert>
#include <cmath>

namespace mivo::songs {

TempoMap::TempoMap(std::uint16_t ticksPerQuarter, double firstBpm) : m_ticksPerQuarter(ticksPerQuarter) {
    m_changes.push_back({0, MicrosecondsPerQuarter(firstBpm)});
}

std::uint32_t TempoMap::MicrosecondsPerQuarter(double bpm) {
    assert(bpm > 0);
    // 172 bpm gives 348837.2, stored as 348837, so BpmAt returns about 172.0001.
    return static_cast<std::uint32_t>(std::lround(60000000.0 / bpm));
}

void TempoMap::Set(std::uint32_t tick, double bpm) {
    assert(tick >= m_changes.back().tick && "tempo changes must come in tick order");
    const std::uint32_t us = MicrosecondsPerQuarter(bpm);
    if (m_changes.back().tick == tick) {
        m_changes.back().microsecondsPerQuarter = us;
    } else if (m_changes.back().microsecondsPerQuarter != us) {
        m_changes.push_back({tick, us});
    }
}

double TempoMap::TimeMs(std::uint32_t tick) const {
    double ms = 0.0;
    for (std::size_t i = 0; i < m_changes.size(); ++i) {
        const std::uint32_t from = m_changes[i].tick;
        if (tick <= from) break;
        // Ends the stretch at the next change or at `tick`, whichever is earlier. With 480 ticks
        // per quarter, 120 bpm and then 60 from tick 480, tick 960 is at 500 + 1000 = 1500 ms.
        const std::uint32_t to = (i + 1 < m_changes.size() && m_changes[i + 1].tick < tick) ? m_changes[i + 1].tick : tick;
        ms += static_cast<double>(to - from) * m_changes[i].microsecondsPerQuarter / 1000.0 / m_ticksPerQuarter;
    }
    return ms;
}

std::uint32_t TempoMap::TickAt(double ms) const {
    double start = 0.0;
    for (std::size_t i = 0; i < m_changes.size(); ++i) {
        const double msPerTick = m_changes[i].microsecondsPerQuarter / 1000.0 / m_ticksPerQuarter;
        const bool last = i + 1 == m_changes.size();
        const double end = last ? 0.0 : start + (m_changes[i + 1].tick - m_changes[i].tick) * msPerTick;
        // The last tempo has no end, so `last` is tested before the placeholder 0.0 could be
        // compared.
        if (last || ms < end) return m_changes[i].tick + static_cast<std::uint32_t>(std::floor((ms - start) / msPerTick));
        start = end;
    }
    return 0;
}

double TempoMap::MsPerTickAt(std::uint32_t tick) const {
    std::uint32_t us = m_changes.front().microsecondsPerQuarter;
    for (const Change& change : m_changes) {
        if (change.tick > tick) break;
        us = change.microsecondsPerQuarter;
    }
    return us / 1000.0 / m_ticksPerQuarter;
}

double TempoMap::BpmAt(std::uint32_t tick) const {
    return 60000.0 / (MsPerTickAt(tick) * m_ticksPerQuarter);
}

}  // namespace mivo::songs
