#pragma once
// Reads a Standard MIDI File (format 0 or 1) from memory into one time-ordered list
// of channel events, with real times computed through the file's tempo map.
//
// Who calls it: the chart reader, once per song load, with the whole file already in
// memory (the asset layer does the file I/O); song tools call it to inspect charts.
// The reader never touches the disk or the clock, so it is safe on any thread.
//
// Rules the chart reader relies on:
// - Events of all tracks are merged by tick; equal ticks keep track order, then the
//   order inside the track (a stable merge).
// - A note-on with velocity 0 is returned as a note-off (command 0x80, velocity 0).
// - Note pairing is per track, channel and note number, first in first out: a
//   note-off closes the EARLIEST still-open note-on of that note. So a note-on and the
//   note-off of the previous note written at the same tick (in either order) pair the
//   way the author meant, and overlapping repeats of one note never swallow each other.
// - A note-on that no note-off closes before its track ends is dropped (one warning
//   line). A note-off with no open note-on is kept as a plain note-off.
// - Tempo: 500000 us per quarter (120 bpm) until the first set-tempo event; tempo
//   events of any track apply to every track; a tempo event applies to events at its
//   own tick; when several share a tick the last one (track order, then file order)
//   wins.
// - durationMs of a note-on = lengthTicks * ms-per-tick of the tempo in force at the
//   note-on, rounded to nearest (halves up). It deliberately ignores tempo changes
//   inside the note: that is the rule the charts are authored against.
// - Any damage (truncation, lengths past the end, a variable-length number over 4
//   bytes, a missing data byte, a data byte with no status) fails the whole read with
//   a reason naming the track and byte offset, plus one error log line. SMPTE
//   divisions and format 2 files fail as unsupported.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mivo {

// One channel event. For note events `note` and `velocity` are the two data bytes;
// for the other channel messages they hold data byte 1 and 2 as they are (control
// number/value, program/0, pressure/0, pitch bend LSB/MSB, key/pressure).
struct MidiEvent {
    std::uint32_t tick = 0;
    float timeMs = 0.0f;          // real time from the start of the file
    std::uint8_t command = 0;     // status high nibble: 0x80, 0x90, 0xA0 ... 0xE0
    std::uint8_t channel = 0;     // 0..15
    std::uint8_t note = 0;        // 0..127
    std::uint8_t velocity = 0;    // 0..127
    std::int64_t durationMs = 0;  // note-ons only, see the rule above
    std::uint32_t lengthTicks = 0;  // note-ons only: note-off tick - note-on tick
    int track = 0;                // index among the file's MTrk chunks, from 0
};

struct MidiTempoChange {
    std::uint32_t tick = 0;
    std::uint32_t microsecondsPerQuarter = 0;
    double timeMs = 0.0;
};

struct MidiFile {
    std::uint16_t ticksPerQuarter = 0;
    std::vector<MidiEvent> events;
    // The tempo map in force: never empty, the first entry is at tick 0 (the 120 bpm
    // default when the file sets no tempo there), ticks strictly increase (one entry
    // per tick, the winning tempo).
    std::vector<MidiTempoChange> tempoChanges;
    std::uint32_t lastTick = 0;  // the latest end-of-track (or last event) of any track
    double lastTimeMs = 0.0;     // lastTick in real time
};

struct MidiReadResult {
    bool ok = false;
    std::string error;  // empty when ok
    MidiFile file;      // empty when not ok
};

class MidiFileReader {
public:
    static constexpr std::uint32_t kDefaultMicrosecondsPerQuarter = 500000;

    // `sourceName` only names the file in the error and warning log lines.
    static MidiReadResult Read(std::span<const std::uint8_t> bytes,
                               std::string_view sourceName = "(memory)");
};

}  // namespace mivo
