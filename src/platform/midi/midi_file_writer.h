#pragma once
// Builds a format-1 Standard MIDI File in memory from per-track lists of timed events.
//
// Who calls it: tests (to build reader fixtures byte for byte) and the song tools (to
// compose charts). Not used by the game at run time.
//
// Events are kept per track and written in tick order; events at the same tick keep
// the order they were added in (so "note-off, then note-on" at one tick stays that
// way). Each track gets its end-of-track event at its last event's tick, or later with
// SetEndTick. Tempo is a meta event like any other: put it on track 0 for the usual
// format-1 layout.

#include <cstdint>
#include <vector>

namespace mivo {

class MidiFileWriter {
public:
    // The largest number a 4-byte variable-length quantity can hold.
    static constexpr std::uint32_t kMaxVariableLength = 0x0FFFFFFF;

    explicit MidiFileWriter(std::uint16_t ticksPerQuarter);

    // Returns the new track's index (0, 1, ...).
    int AddTrack();
    int TrackCount() const { return static_cast<int>(m_tracks.size()); }

    // Appends `bytes` verbatim after the delta time: a full channel message (status
    // first), or deliberately odd bytes for reader tests.
    void AddEvent(int track, std::uint32_t tick, std::vector<std::uint8_t> bytes);

    void AddNoteOn(int track, std::uint32_t tick, int channel, int note, int velocity);
    // Velocity 64 is the usual "no release velocity" value.
    void AddNoteOff(int track, std::uint32_t tick, int channel, int note, int velocity = 64);
    // A note-on at `tick` and its note-off at `tick + lengthTicks`.
    void AddNote(int track, std::uint32_t tick, std::uint32_t lengthTicks, int channel, int note,
                 int velocity);
    void AddControlChange(int track, std::uint32_t tick, int channel, int controller, int value);
    void AddProgramChange(int track, std::uint32_t tick, int channel, int program);

    // Set-tempo meta event; microsecondsPerQuarter in 1..0xFFFFFF (500000 = 120 bpm).
    void AddTempo(int track, std::uint32_t tick, std::uint32_t microsecondsPerQuarter);
    // Any meta event (type < 0x80), e.g. 0x03 track name; the length is encoded for you.
    void AddMeta(int track, std::uint32_t tick, std::uint8_t type, const std::vector<std::uint8_t>& data);
    // Sysex: written as F0, length, `data` (data should end with F7).
    void AddSysex(int track, std::uint32_t tick, const std::vector<std::uint8_t>& data);

    // Moves a track's end-of-track event later than its last event.
    void SetEndTick(int track, std::uint32_t tick);

    // The whole file. With `useRunningStatus` a channel message whose status equals the
    // previous one in the track (with no meta or sysex in between) is written without
    // its status byte.
    std::vector<std::uint8_t> Build(bool useRunningStatus = false) const;

    // Appends `value` (at most kMaxVariableLength) as a variable-length quantity.
    static void AppendVariableLength(std::vector<std::uint8_t>& out, std::uint32_t value);

private:
    struct Event {
        std::uint32_t tick;
        std::vector<std::uint8_t> bytes;
    };
    struct Track {
        std::vector<Event> events;
        std::uint32_t endTick = 0;
    };

    bool CheckTrack(int track) const;
    static std::uint8_t DataByte(int value);
    static std::uint8_t StatusByte(int command, int channel);

    std::uint16_t m_ticksPerQuarter;
    std::vector<Track> m_tracks;
};

}  // namespace mivo
