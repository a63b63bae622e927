/*
 * Parses a Standard MIDI File held in memory into one event list sorted by tick, with times in
 * milliseconds. Read checks the header and walks the chunks, and ParseTrack decodes each track by
 * itself, pairing its notes and collecting its tempo events. The per-track lists are then joined
 * and merged by tick, a tempo map is built from the merged tempos, and a pass over the events
 * fills in times and durations from that map. A structural error ends the read through Fail, while
 * lesser faults are counted in ReadWarnings and logged after a successful read.
 */
#include "platform/midi/midi_file_reader.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>
#include <utility>

#include "platform/log/platform_log.h"

namespace mivo {
namespace {

// Every read of the file goes through this cursor: it checks each access against the
// end of its range, so no damaged length can make the reader look past the buffer.
class ByteCursor {
public:
    // The caller must pass begin <= end <= bytes.size(): Remaining is an unsigned difference and
    // would wrap if begin were past end. Positions count from the start of the whole buffer, not
    // of the range, so error texts can quote them as file offsets.
    ByteCursor(std::span<const std::uint8_t> bytes, std::size_t begin, std::size_t end)
        : m_bytes(bytes), m_pos(begin), m_end(end) {}

    std::size_t Position() const { return m_pos; }
    std::size_t Remaining() const { return m_end - m_pos; }

    // The next byte, or -1 at the end of the range.
    int ReadByte() { return m_pos < m_end ? m_bytes[m_pos++] : -1; }

    // Most significant byte first: 0x01 0xE0 reads as 480. With too few bytes left, neither the
    // cursor nor `out` changes.
    bool ReadU16(std::uint16_t& out) {
        if (Remaining() < 2) return false;
        out = static_cast<std::uint16_t>((m_bytes[m_pos] << 8) | m_bytes[m_pos + 1]);
        m_pos += 2;
        return true;
    }

    // Each byte is widened to 32 unsigned bits before its shift, because a promoted int shifted by
    // 24 could run into the sign bit.
    bool ReadU32(std::uint32_t& out) {
        if (Remaining() < 4) return false;
        out = (std::uint32_t{m_bytes[m_pos]} << 24) | (std::uint32_t{m_bytes[m_pos + 1]} << 16) |
              (std::uint32_t{m_bytes[m_pos + 2]} << 8) | std::uint32_t{m_bytes[m_pos + 3]};
        m_pos += 4;
        return true;
    }

    // Compares the count with what remains instead of adding it to the position first, so a huge
    // length from the file can't overflow the sum. It moves by the full count or not at all.
    bool Skip(std::size_t count) {
        if (count > Remaining()) return false;
        m_pos += count;
        return true;
    }

    enum class VarLength { Ok, CutOff, TooLong };

    // Variable-length quantity: 7 bits per byte, top bit set on all but the last, at
    // most 4 bytes (values up to 0x0FFFFFFF).
    VarLength ReadVariableLength(std::uint32_t& out) {
        // For example 0x81 0x48 gives 1, then (1 << 7) | 0x48 = 200. After a failure `out` holds a
        // partial value and the bytes read stay consumed, so callers give up instead of retrying.
        out = 0;
        for (int i = 0; i < 4; ++i) {
            const int byte = ReadByte();
            if (byte < 0) return VarLength::CutOff;
            out = (out << 7) | (static_cast<std::uint32_t>(byte) & 0x7Fu);
            if ((byte & 0x80) == 0) return VarLength::Ok;
        }
        return VarLength::TooLong;
    }

private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_pos;
    std::size_t m_end;
};

struct TempoEvent {
    std::uint32_t tick;
    std::uint32_t microsecondsPerQuarter;
};

// Both lists are in file order and therefore sorted by tick, since a delta time can't be negative;
// MergeRunsByTick depends on that. endTick is where the track stops, which may be later than its
// last event.
struct TrackData {
    std::vector<MidiEvent> events;
    std::vector<TempoEvent> tempos;
    std::uint32_t endTick = 0;
};

// Warnings are counted over the whole file so a bad file costs a few log lines, not
// one per event.
struct ReadWarnings {
    // The three first... fields mean something only once droppedNoteOns is above 0. They describe
    // the earliest dropped note-on of the first track that dropped any.
    int droppedNoteOns = 0;
    int firstDroppedTrack = 0;
    std::uint32_t firstDroppedTick = 0;
    int firstDroppedNote = 0;
    int badTempoEvents = 0;
    int tracksWithoutEnd = 0;
};

constexpr std::uint8_t kNoteOff = 0x80;
constexpr std::uint8_t kNoteOn = 0x90;
// Can't clash with a parsed event, whose command is always between 0x80 and 0xE0.
constexpr std::uint8_t kDroppedMarker = 0x00;  // command of note-ons nobody closed
// A queue's index is channel * 128 + note, so channel 9, note 36 uses slot 1188.
constexpr int kNoteKeys = 16 * 128;            // channel x note

// Error texts are built only on the failure path: the loop below runs per event.
std::string TrackError(int track, std::string_view what, std::size_t at, std::string_view how) {
    return "track " + std::to_string(track) + ": " + std::string(what) + " at byte " +
           std::to_string(at) + " " + std::string(how);
}

std::string VarLengthError(int track, ByteCursor::VarLength result, std::size_t at) {
    return TrackError(track, "variable-length number", at,
                      result == ByteCursor::VarLength::TooLong ? "is longer than 4 bytes" : "is cut off");
}

// Parses one MTrk chunk body [begin, end). Pairs notes inside the track: pairing across
// tracks would tie a guitar note-on to a drum note-off whenever two parts share a
// channel.
std::string ParseTrack(std::span<const std::uint8_t> bytes, std::size_t begin, std::size_t end,
                       int track, TrackData& out, ReadWarnings& warnings) {
    using VarLength = ByteCursor::VarLength;
    ByteCursor cursor(bytes, begin, end);
    // Charts are mostly running-status notes of 3-4 bytes each.
    out.events.reserve((end - begin) / 3);

    // FIFO of open note-ons per channel/note as linked lists through `next`.
    std::array<std::int32_t, kNoteKeys> head;
    std::array<std::int32_t, kNoteKeys> tail;
    // -1 stands for an empty queue. Head and tail of a key are always both -1 or both valid, and
    // the code that appends and removes notes must keep it so.
    head.fill(-1);
    tail.fill(-1);
    // Runs parallel to out.events: next[i] is the open note-on that follows event i in its queue,
    // or -1. Every stored event therefore adds an entry, even one that is not a note.
    std::vector<std::int32_t> next;
    next.reserve(out.events.capacity());

    // Wider than the 32-bit ticks that are stored, so that a sum past their range can be seen and
    // refused below instead of wrapping round to an early tick.
    std::uint64_t tick = 0;
    // 0 means none is in force; a real status byte has its top bit set.
    int runningStatus = 0;
    bool sawEnd = false;

    while (cursor.Remaining() > 0) {
        std::uint32_t delta = 0;
        const std::size_t deltaStart = cursor.Position();
        if (const VarLength r = cursor.ReadVariableLength(delta); r != VarLength::Ok) {
            return VarLengthError(track, r, deltaStart);
        }
        tick += delta;
        const std::size_t eventStart = cursor.Position();
        if (tick > std::numeric_limits<std::uint32_t>::max()) {
            return TrackError(track, "delta time", eventStart, "makes ticks run past 2^32");
        }
        const int first = cursor.ReadByte();
        if (first < 0) return TrackError(track, "delta time", deltaStart, "has no event after it");

        if (first == 0xFF) {
            // Meta event: type, length, data. Cancels running status.
            runningStatus = 0;
            const int type = cursor.ReadByte();
            if (type < 0) return TrackError(track, "meta event", eventStart, "is cut off");
            std::uint32_t length = 0;
            const std::size_t lengthStart = cursor.Position();
            if (const VarLength r = cursor.ReadVariableLength(length); r != VarLength::Ok) {
                return VarLengthError(track, r, lengthStart);
            }
            const std::size_t dataStart = cursor.Position();
            if (!cursor.Skip(length)) {
                return TrackError(track, "meta event", eventStart, "runs past the end of the track");
            }
            // The delta in front of this event is already part of `tick`, so silence after the
            // last note counts towards the length of the track.
            if (type == 0x2F) {
                sawEnd = true;
                break;  // bytes after the end of track are not part of the track
            }
            if (type == 0x51) {
                // Skip has already shown that these bytes lie inside the track. For example 07 A1
                // 20 is 500000 microseconds per quarter, or 120 beats per minute. Any other length
                // yields 0 and is handled like a zero tempo.
                const std::uint32_t tempo = length == 3 ? (std::uint32_t{bytes[dataStart]} << 16) |
                                                              (std::uint32_t{bytes[dataStart + 1]} << 8) |
                                                              std::uint32_t{bytes[dataStart + 2]}
                                                        : 0;
                if (tempo == 0) {
                    ++warnings.badTempoEvents;  // ignored: a zero tempo would stop time
                } else {
                    out.tempos.push_back({static_cast<std::uint32_t>(tick), tempo});
                }
            }
            continue;
        }
        if (first == 0xF0 || first == 0xF7) {
            // Sysex (or an escaped sysex continuation): length then data. Cancels
            // running status.
            runningStatus = 0;
            std::uint32_t length = 0;
            const std::size_t lengthStart = cursor.Position();
            if (const VarLength r = cursor.ReadVariableLength(length); r != VarLength::Ok) {
                return VarLengthError(track, r, lengthStart);
            }
            if (!cursor.Skip(length)) {
                return TrackError(track, "sysex", eventStart, "runs past the end of the track");
            }
            continue;
        }
        // 0xF0, 0xF7 and 0xFF were handled above, so this catches the remaining system bytes,
        // which have no length field by which they could be skipped.
        if (first >= 0xF0) {
            return TrackError(track, "system status byte " + std::to_string(first), eventStart,
                              "has no place in a MIDI file");
        }

        int status = first;
        int data1 = 0;
        // A set top bit marks a status byte; otherwise the byte is already the first data byte and
        // the last status applies again. After 90 3C 64, the bytes 10 40 50 are a delta of 16 and
        // a note-on for note 0x40 with velocity 0x50.
        if (first & 0x80) {
            runningStatus = first;
            data1 = cursor.ReadByte();
            if (data1 < 0) return TrackError(track, "channel event", eventStart, "is missing its data byte");
        } else {
            if (runningStatus == 0) {
                return TrackError(track, "data byte", eventStart,
                                  "has no status byte and no running status");
            }
            status = runningStatus;
            data1 = first;
        }
        const int command = status & 0xF0;
        int data2 = 0;
        // Program change and channel pressure carry a single data byte; reading a second would
        // swallow the next delta time. Their data2 stays 0.
        if (command != 0xC0 && command != 0xD0) {  // the two one-data-byte messages
            data2 = cursor.ReadByte();
            if (data2 < 0) {
                return TrackError(track, "channel event", eventStart, "is missing its second data byte");
            }
        }
        // Besides catching damage, this keeps data1 below 128, without which the queue index
        // computed below could leave its channel's slots or the arrays.
        if ((data1 | data2) & 0x80) {
            return TrackError(track, "channel event", eventStart, "has a data byte with the top bit set");
        }

        // By MIDI convention a note-on with velocity 0 is a note-off, which lets a sender stay in
        // running status. It is stored as kNoteOff, so later code need not know the rule.
        const bool noteOn = command == kNoteOn && data2 != 0;
        // Queues hold indexes, not pointers, because out.events may reallocate as it grows.
        const auto index = static_cast<std::int32_t>(out.events.size());
        MidiEvent& event = out.events.emplace_back();
        next.push_back(-1);
        event.tick = static_cast<std::uint32_t>(tick);
        event.command = static_cast<std::uint8_t>(command == kNoteOn && !noteOn ? kNoteOff : command);
        event.channel = static_cast<std::uint8_t>(status & 0x0F);
        event.note = static_cast<std::uint8_t>(data1);
        event.velocity = static_cast<std::uint8_t>(data2);
        event.track = track;

        const int key = (status & 0x0F) * 128 + data1;
        if (noteOn) {
            // A chunk is under 4 GB and an event takes 2+ bytes, so the index fits.
            if (tail[key] >= 0) {
                next[static_cast<std::size_t>(tail[key])] = index;
            } else {
                head[key] = index;
            }
            tail[key] = index;
        } else if (event.command == kNoteOff && head[key] >= 0) {
            // The oldest open note-on of the key is closed first: note-ons at ticks 0 and 100 with
            // note-offs at 150 and 300 get lengths 150 and 200. A note-off with nothing open is
            // kept as an event but pairs with nothing.
            MidiEvent& on = out.events[static_cast<std::size_t>(head[key])];
            on.lengthTicks = event.tick - on.tick;
            head[key] = next[static_cast<std::size_t>(head[key])];
            if (head[key] < 0) tail[key] = -1;
        }
    }

    // The cast loses nothing, as every sum was checked against the 32-bit limit in the loop. A
    // track with an empty body ends at tick 0.
    out.endTick = static_cast<std::uint32_t>(tick);
    if (!sawEnd) ++warnings.tracksWithoutEnd;

    // Drop what is still open: the chart must never see a note-on without an end.
    bool anyDropped = false;
    for (int key = 0; key < kNoteKeys; ++key) {
        for (std::int32_t i = head[key]; i >= 0; i = next[static_cast<std::size_t>(i)]) {
            MidiEvent& on = out.events[static_cast<std::size_t>(i)];
            // Queues are visited by channel and note, not by time, so ticks must be compared to
            // find the earliest. The first track to drop a note keeps its place, because later
            // tracks fail the track test.
            if (warnings.droppedNoteOns == 0 ||
                (on.track == warnings.firstDroppedTrack && on.tick < warnings.firstDroppedTick)) {
                warnings.firstDroppedTrack = on.track;
                warnings.firstDroppedTick = on.tick;
                warnings.firstDroppedNote = on.note;
            }
            ++warnings.droppedNoteOns;
            // Only marked here and erased together afterwards: erasing now would shift the events
            // and break the indexes held in `head` and `next`.
            on.command = kDroppedMarker;
            anyDropped = true;
        }
    }
    if (anyDropped) {
        std::erase_if(out.events, [](const MidiEvent& e) { return e.command == kDroppedMarker; });
    }
    // An empty text is how the caller recognises success.
    return {};
}

// Stable merge of adjacent sorted runs [bounds[i], bounds[i+1]): merging neighbours only
// keeps equal ticks in run (track) order, and costs O(n log tracks).
template <typename T>
void MergeRunsByTick(std::vector<T>& items, std::vector<std::size_t> bounds) {
    auto byTick = [](const T& a, const T& b) { return a.tick < b.tick; };
    // Each round merges neighbouring pairs and about halves the number of runs. Bounds {0, 4, 9,
    // 12} become {0, 9, 12} and then {0, 12}. With one run or none the loop does not start.
    while (bounds.size() > 2) {
        std::vector<std::size_t> merged{bounds[0]};
        for (std::size_t i = 0; i + 2 < bounds.size(); i += 2) {
            std::inplace_merge(items.begin() + static_cast<std::ptrdiff_t>(bounds[i]),
                               items.begin() + static_cast<std::ptrdiff_t>(bounds[i + 1]),
                               items.begin() + static_cast<std::ptrdiff_t>(bounds[i + 2]), byTick);
            merged.push_back(bounds[i + 2]);
        }
        if (bounds.size() % 2 == 0) merged.push_back(bounds.back());  // odd run count: last run waits
        bounds = std::move(merged);
    }
}

// `tick` must not lie before the segment's start, as the unsigned difference would wrap. At 480
// ticks per quarter and a tempo of 500000, 240 ticks into a segment add 240 * 500000 / 480000 =
// 250 ms.
double TickToMs(const MidiTempoChange& segment, std::uint32_t tick, double msPerTickPerTempo) {
    return segment.timeMs +
           static_cast<double>(tick - segment.tick) * segment.microsecondsPerQuarter * msPerTickPerTempo;
}

std::vector<MidiTempoChange> BuildTempoMap(const std::vector<TempoEvent>& sortedTempos,
                                           double msPerTickPerTempo) {
    // The map starts with the default tempo at tick 0, so it is never empty and every tick has a
    // segment at or before it. A tempo event at tick 0 overwrites this entry.
    std::vector<MidiTempoChange> map{{0, MidiFileReader::kDefaultMicrosecondsPerQuarter, 0.0}};
    for (const TempoEvent& change : sortedTempos) {
        MidiTempoChange& last = map.back();
        if (change.tick == last.tick) {
            last.microsecondsPerQuarter = change.microsecondsPerQuarter;  // last one at a tick wins
        } else {
            // The start time builds on the previous segment, which is why the changes must arrive
            // sorted. The new entry is complete before push_back can reallocate the map, so
            // reading through `last` in its arguments is valid.
            map.push_back({change.tick, change.microsecondsPerQuarter,
                           TickToMs(last, change.tick, msPerTickPerTempo)});
        }
    }
    return map;
}

void LogWarnings(const ReadWarnings& warnings, std::string_view sourceName) {
    const std::string name = "MIDI " + std::string(sourceName) + ": ";
    if (warnings.droppedNoteOns > 0) {
        PlatformLog::Warning(name + "dropped " + std::to_string(warnings.droppedNoteOns) +
                             " note-on(s) without a note-off (first: track " +
                             std::to_string(warnings.firstDroppedTrack) + " tick " +
                             std::to_string(warnings.firstDroppedTick) + " note " +
                             std::to_string(warnings.firstDroppedNote) + ")");
    }
    if (warnings.badTempoEvents > 0) {
        PlatformLog::Warning(name + "ignored " + std::to_string(warnings.badTempoEvents) +
                             " set-tempo event(s) that were not 3 bytes of a non-zero tempo");
    }
    if (warnings.tracksWithoutEnd > 0) {
        PlatformLog::Warning(name + std::to_string(warnings.tracksWithoutEnd) +
                             " track(s) end without an end-of-track event");
    }
}

// The log line names the source, while result.error holds the bare reason. Tracks parsed before
// the failure are not handed out.
MidiReadResult Fail(std::string reason, std::string_view sourceName) {
    PlatformLog::Error("MIDI " + std::string(sourceName) + ": " + reason);
    MidiReadResult result;
    result.ok = false;
    result.error = std::move(reason);
    return result;
}

}  // namespace

MidiReadResult MidiFileReader::Read(std::span<const std::uint8_t> bytes, std::string_view sourceName) {
    ByteCursor cursor(bytes, 0, bytes.size());

    std::uint32_t chunkId = 0;
    std::uint32_t headerLength = 0;
    if (!cursor.ReadU32(chunkId) || !cursor.ReadU32(headerLength)) {
        return Fail("file of " + std::to_string(bytes.size()) + " bytes is too short for a header",
                    sourceName);
    }
    if (chunkId != 0x4D546864) return Fail("not a MIDI file: no MThd header chunk", sourceName);
    if (headerLength < 6) {
        return Fail("header chunk of " + std::to_string(headerLength) + " bytes is shorter than 6",
                    sourceName);
    }
    if (headerLength > cursor.Remaining()) {
        return Fail("header chunk runs past the end of the file", sourceName);
    }
    std::uint16_t format = 0;
    std::uint16_t trackCount = 0;
    std::uint16_t division = 0;
    // These results need no check: the header was found to be at least 6 bytes long and to fit in
    // the buffer. The same holds for the skip after them.
    cursor.ReadU16(format);
    cursor.ReadU16(trackCount);
    cursor.ReadU16(division);
    cursor.Skip(headerLength - 6);  // newer header fields we do not know

    if (format > 2) return Fail("unknown format " + std::to_string(format), sourceName);
    if (format == 2) {
        return Fail("unsupported format 2 (independent sequences): save it as format 1", sourceName);
    }
    // With the top bit set the division counts frames of a second instead of ticks per quarter,
    // and the tempo arithmetic below would not apply.
    if (division & 0x8000u) {
        return Fail("unsupported SMPTE time division: save it with ticks per quarter note",
                    sourceName);
    }
    // The value becomes a divisor further down.
    if (division == 0) return Fail("division of 0 ticks per quarter note", sourceName);

    ReadWarnings warnings;
    std::vector<TrackData> tracks;
    tracks.reserve(trackCount);
    // Counts parsed MTrk chunks, so other chunk types in between don't use up the header's track
    // count. A count of 0 gives a successful result without events, and bytes after the last
    // expected track are not looked at.
    while (tracks.size() < trackCount) {
        const std::size_t chunkStart = cursor.Position();
        std::uint32_t length = 0;
        if (!cursor.ReadU32(chunkId) || !cursor.ReadU32(length)) {
            return Fail("file ends after " + std::to_string(tracks.size()) + " of " +
                            std::to_string(trackCount) + " tracks",
                        sourceName);
        }
        // ParseTrack relies on this check, since it builds its cursor from the chunk's bounds
        // without testing them against the buffer.
        if (length > cursor.Remaining()) {
            return Fail("chunk at byte " + std::to_string(chunkStart) + " with length " +
                            std::to_string(length) + " runs past the end of the file",
                        sourceName);
        }
        const std::size_t bodyStart = cursor.Position();
        // Moves past the whole body before it is parsed, so the next chunk is found at the right
        // place even if the track ends early with bytes left over.
        cursor.Skip(length);
        if (chunkId != 0x4D54726B) continue;  // not MTrk: a chunk type we do not know

        const int track = static_cast<int>(tracks.size());
        tracks.emplace_back();
        if (std::string error =
                ParseTrack(bytes, bodyStart, bodyStart + length, track, tracks.back(), warnings);
            !error.empty()) {
            return Fail(std::move(error), sourceName);
        }
    }

    MidiReadResult result;
    result.ok = true;
    MidiFile& file = result.file;
    file.ticksPerQuarter = division;

    std::size_t eventCount = 0;
    std::size_t tempoCount = 0;
    for (const TrackData& track : tracks) {
        eventCount += track.events.size();
        tempoCount += track.tempos.size();
        file.lastTick = std::max(file.lastTick, track.endTick);
    }
    file.events.reserve(eventCount);
    std::vector<TempoEvent> tempos;
    tempos.reserve(tempoCount);
    // Each list of bounds starts at 0 and gains one entry per track, so run i is track i. A track
    // without events gives an empty run, which merges without effect.
    std::vector<std::size_t> eventBounds{0};
    std::vector<std::size_t> tempoBounds{0};
    for (TrackData& track : tracks) {
        file.events.insert(file.events.end(), track.events.begin(), track.events.end());
        tempos.insert(tempos.end(), track.tempos.begin(), track.tempos.end());
        eventBounds.push_back(file.events.size());
        tempoBounds.push_back(tempos.size());
    }
    // At equal ticks a lower track stays in front. For tempos this decides the outcome: when two
    // tracks set one at the same tick, BuildTempoMap keeps that of the later track.
    MergeRunsByTick(file.events, std::move(eventBounds));
    MergeRunsByTick(tempos, std::move(tempoBounds));

    // ms per tick = tempo (us per quarter) / (1000 * ticks per quarter).
    const double msPerTickPerTempo = 1.0 / (1000.0 * division);
    file.tempoChanges = BuildTempoMap(tempos, msPerTickPerTempo);

    const std::uint64_t durationDivisor = 1000ull * division;
    std::size_t segment = 0;
    for (MidiEvent& event : file.events) {
        // Events are sorted, so the segment only moves forward and the pass stays linear. With <=,
        // a note that starts exactly on a tempo change takes the new tempo for its duration.
        while (segment + 1 < file.tempoChanges.size() && file.tempoChanges[segment + 1].tick <= event.tick) {
            ++segment;
        }
        const MidiTempoChange& tempo = file.tempoChanges[segment];
        event.timeMs = static_cast<float>(TickToMs(tempo, event.tick, msPerTickPerTempo));
        if (event.command == kNoteOn) {
            // Integer maths so halves round the same on every platform: ticks < 2^32
            // and tempo < 2^24, so the product fits in 64 bits.
            const std::uint64_t scaled = std::uint64_t{event.lengthTicks} * tempo.microsecondsPerQuarter;
            // Adding half the divisor rounds to the nearest millisecond: 110 ticks at 480 per
            // quarter and tempo 500000 are 114.58 ms and give 115. The tempo at the note's start
            // is used for its full length, even if it changes before the note ends.
            event.durationMs = static_cast<std::int64_t>((scaled + durationDivisor / 2) / durationDivisor);
        } else {
            event.lengthTicks = 0;
        }
    }
    // The end may lie beyond the last event, with tempo changes in between. It is never before an
    // event, so the search can go on from the current segment.
    while (segment + 1 < file.tempoChanges.size() && file.tempoChanges[segment + 1].tick <= file.lastTick) {
        ++segment;
    }
    file.lastTimeMs = TickToMs(file.tempoChanges[segment], file.lastTick, msPerTickPerTempo);

    LogWarnings(warnings, sourceName);
    return result;
}

}  // namespace mivo
