/*
 * Collects timed events per track as ready-made byte strings, then serialises them into a complete
 * format-1 file. The Add helpers turn their arguments into message bytes and pass them to
 * AddEvent, which appends them to a track created earlier by AddTrack. Build sorts each track by
 * tick, turns absolute ticks into delta times and adds the end-of-track event. It changes no
 * stored state, so it can be called repeatedly and more events can be added between calls. Bad
 * arguments assert; where asserts are compiled out, they are logged and then clamped, replaced or
 * ignored.
 */
#include "platform/midi/midi_file_writer.h"

#include <algorithm>
#include <cassert>
#include <string>
#include <utility>

#include "platform/log/platform_log.h"

namespace mivo {
namespace {

// Most significant byte first, as the file format requires, whatever the byte order of the host.
void AppendU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value >> 24));
    out.push_back(static_cast<std::uint8_t>(value >> 16));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}

void AppendU16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}

}  // namespace

MidiFileWriter::MidiFileWriter(std::uint16_t ticksPerQuarter) : m_ticksPerQuarter(ticksPerQuarter) {
    // The top bit of the division field marks SMPTE timing, so a ticks-per-quarter value must fit
    // in 15 bits and cannot be zero.
    if (ticksPerQuarter == 0 || (ticksPerQuarter & 0x8000u) != 0) {
        assert(false && "MidiFileWriter: ticks per quarter must be 1..32767");
        PlatformLog::Error("MidiFileWriter: ticks per quarter " + std::to_string(ticksPerQuarter) +
                           " is not 1..32767, using 480");
        m_ticksPerQuarter = 480;
    }
}

int MidiFileWriter::AddTrack() {
    m_tracks.emplace_back();
    return static_cast<int>(m_tracks.size()) - 1;
}

bool MidiFileWriter::CheckTrack(int track) const {
    if (track >= 0 && track < static_cast<int>(m_tracks.size())) return true;
    assert(false && "MidiFileWriter: event for a track that was never added");
    PlatformLog::Error("MidiFileWriter: no track " + std::to_string(track) + ", event ignored");
    return false;
}

// Data bytes must keep the top bit clear, because a reader takes a byte of 0x80 or more for a
// status byte.
std::uint8_t MidiFileWriter::DataByte(int value) {
    if (value < 0 || value > 127) {
        assert(false && "MidiFileWriter: data byte outside 0..127");
        PlatformLog::Error("MidiFileWriter: data value " + std::to_string(value) + " clamped to 0..127");
        value = std::clamp(value, 0, 127);
    }
    return static_cast<std::uint8_t>(value);
}

// The command fills the high nibble and the channel the low one, so 0x90 on channel 3 gives 0x93.
// A channel above 15 would spill into the command bits.
std::uint8_t MidiFileWriter::StatusByte(int command, int channel) {
    if (channel < 0 || channel > 15) {
        assert(false && "MidiFileWriter: channel outside 0..15");
        PlatformLog::Error("MidiFileWriter: channel " + std::to_string(channel) + " clamped to 0..15");
        channel = std::clamp(channel, 0, 15);
    }
    return static_cast<std::uint8_t>(command | channel);
}

// Events may arrive in any tick order, since Build sorts them. The bytes are not checked here, so
// malformed messages reach the output unchanged.
void MidiFileWriter::AddEvent(int track, std::uint32_t tick, std::vector<std::uint8_t> bytes) {
    if (!CheckTrack(track)) return;
    m_tracks[static_cast<std::size_t>(track)].events.push_back({tick, std::move(bytes)});
}

void MidiFileWriter::AddNoteOn(int track, std::uint32_t tick, int channel, int note, int velocity) {
    AddEvent(track, tick, {StatusByte(0x90, channel), DataByte(note), DataByte(velocity)});
}

void MidiFileWriter::AddNoteOff(int track, std::uint32_t tick, int channel, int note, int velocity) {
    AddEvent(track, tick, {StatusByte(0x80, channel), DataByte(note), DataByte(velocity)});
}

// The note-on is added first, so with lengthTicks 0 both land on the same tick and the stable sort
// in Build still writes the on before the off.
void MidiFileWriter::AddNote(int track, std::uint32_t tick, std::uint32_t lengthTicks, int channel,
                             int note, int velocity) {
    AddNoteOn(track, tick, channel, note, velocity);
    AddNoteOff(track, tick + lengthTicks, channel, note);
}

void MidiFileWriter::AddControlChange(int track, std::uint32_t tick, int channel, int controller,
                                      int value) {
    AddEvent(track, tick, {StatusByte(0xB0, channel), DataByte(controller), DataByte(value)});
}

void MidiFileWriter::AddProgramChange(int track, std::uint32_t tick, int channel, int program) {
    AddEvent(track, tick, {StatusByte(0xC0, channel), DataByte(program)});
}

void MidiFileWriter::AddTempo(int track, std::uint32_t tick, std::uint32_t microsecondsPerQuarter) {
    if (microsecondsPerQuarter == 0 || microsecondsPerQuarter > 0xFFFFFF) {
        assert(false && "MidiFileWriter: tempo must be 1..0xFFFFFF us per quarter");
        PlatformLog::Error("MidiFileWriter: tempo " + std::to_string(microsecondsPerQuarter) +
                           " clamped to 1..16777215 us per quarter");
        microsecondsPerQuarter = std::clamp<std::uint32_t>(microsecondsPerQuarter, 1, 0xFFFFFF);
    }
    // The tempo is stored as three bytes, high byte first: 500000 is 0x07A120, written as 07 A1
    // 20. This is why the value is limited to 24 bits.
    AddMeta(track, tick, 0x51,
            {static_cast<std::uint8_t>(microsecondsPerQuarter >> 16),
             static_cast<std::uint8_t>(microsecondsPerQuarter >> 8),
             static_cast<std::uint8_t>(microsecondsPerQuarter)});
}

void MidiFileWriter::AddMeta(int track, std::uint32_t tick, std::uint8_t type,
                             const std::vector<std::uint8_t>& data) {
    // The mask keeps the type below 0x80, the range allowed for meta types. The length that
    // follows counts only the data, not the FF or the type.
    std::vector<std::uint8_t> bytes{0xFF, static_cast<std::uint8_t>(type & 0x7Fu)};
    AppendVariableLength(bytes, static_cast<std::uint32_t>(data.size()));
    bytes.insert(bytes.end(), data.begin(), data.end());
    AddEvent(track, tick, std::move(bytes));
}

void MidiFileWriter::AddSysex(int track, std::uint32_t tick, const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> bytes{0xF0};
    AppendVariableLength(bytes, static_cast<std::uint32_t>(data.size()));
    bytes.insert(bytes.end(), data.begin(), data.end());
    AddEvent(track, tick, std::move(bytes));
}

// The tick is only stored here; Build uses the later of it and the last event's tick, so an
// earlier value has no effect and events may still be added past it.
void MidiFileWriter::SetEndTick(int track, std::uint32_t tick) {
    if (!CheckTrack(track)) return;
    m_tracks[static_cast<std::size_t>(track)].endTick = tick;
}

void MidiFileWriter::AppendVariableLength(std::vector<std::uint8_t>& out, std::uint32_t value) {
    if (value > kMaxVariableLength) {
        assert(false && "MidiFileWriter: value too large for a variable-length quantity");
        PlatformLog::Error("MidiFileWriter: " + std::to_string(value) +
                           " clamped to the variable-length maximum 0x0FFFFFFF");
        value = kMaxVariableLength;
    }
    // Big-endian groups of 7 bits; every byte but the last has the top bit set.
    std::uint8_t groups[4];
    int count = 0;
    // Groups are collected lowest first and then written in reverse. For 200 they are 0x48 and
    // 0x01, written as 81 48. The do loop runs once even for 0, which must still produce one byte,
    // and the clamp above guarantees that four groups are enough.
    do {
        groups[count++] = static_cast<std::uint8_t>(value & 0x7Fu);
        value >>= 7;
    } while (value != 0);
    while (count > 1) out.push_back(static_cast<std::uint8_t>(groups[--count] | 0x80u));
    out.push_back(groups[0]);
}

std::vector<std::uint8_t> MidiFileWriter::Build(bool useRunningStatus) const {
    std::vector<std::uint8_t> out{'M', 'T', 'h', 'd'};
    // The header length of 6 covers the three 16-bit fields that follow: format, track count and
    // division.
    AppendU32(out, 6);
    AppendU16(out, 1);
    AppendU16(out, static_cast<std::uint16_t>(m_tracks.size()));
    AppendU16(out, m_ticksPerQuarter);

    for (const Track& track : m_tracks) {
        // Sorting pointers leaves the stored events untouched and avoids copying their byte
        // vectors. The sort must be stable, because events on one tick keep the order they were
        // added in.
        std::vector<const Event*> ordered;
        ordered.reserve(track.events.size());
        for (const Event& event : track.events) ordered.push_back(&event);
        std::stable_sort(ordered.begin(), ordered.end(),
                         [](const Event* a, const Event* b) { return a->tick < b->tick; });

        std::vector<std::uint8_t> body;
        std::uint32_t tick = 0;
        // Zero means no status is in force; it can never match a channel status, which is at least
        // 0x80. It restarts for each track, so the first channel message added with its status
        // byte always keeps it.
        std::uint8_t runningStatus = 0;
        for (const Event* event : ordered) {
            // The sort guarantees that this unsigned subtraction never goes below zero. Events at
            // ticks 0, 480 and 480 get deltas 0, 480 and 0.
            AppendVariableLength(body, event->tick - tick);
            tick = event->tick;
            auto begin = event->bytes.begin();
            if (!event->bytes.empty()) {
                const std::uint8_t status = event->bytes.front();
                if (status >= 0x80 && status < 0xF0) {
                    // Skips only the status byte: after 90 3C 64, a second message 90 3C 00 is
                    // written as 3C 00. Events that start with a data byte fall through both
                    // branches, are copied verbatim and leave the running status alone.
                    if (useRunningStatus && status == runningStatus) ++begin;
                    runningStatus = status;
                } else if (status >= 0xF0) {
                    runningStatus = 0;  // meta and sysex cancel running status
                }
            }
            body.insert(body.end(), begin, event->bytes.end());
        }
        // Taking the maximum keeps the delta from wrapping when endTick is 0 or lies before the
        // last event. With the last event at 960 and endTick 1920, the delta is 960.
        AppendVariableLength(body, std::max(track.endTick, tick) - tick);
        body.insert(body.end(), {0xFF, 0x2F, 0x00});

        out.insert(out.end(), {'M', 'T', 'r', 'k'});
        // The chunk length comes before its contents, so the body is built separately first; its
        // size includes the end-of-track event.
        AppendU32(out, static_cast<std::uint32_t>(body.size()));
        out.insert(out.end(), body.begin(), body.end());
    }
    return out;
}

}  // namespace mivo
