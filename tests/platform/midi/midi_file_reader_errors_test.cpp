// Damaged and unusual files: every damage is an error with a reason and one log line;
// harmless oddities read fine.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "midi_test_bytes.h"
#include "platform/log/platform_log.h"
#include "platform/midi/midi_file_reader.h"

namespace mivo {
namespace {

using midi_test::Bytes;
using midi_test::Chunk;
using midi_test::Concat;
using midi_test::Header;
using midi_test::kEndOfTrack;
using midi_test::OneTrackFile;
using midi_test::Track;

// One damaged file, with the name used as the trace label when a check fails.
struct ErrorCase {
    const char* name;
    Bytes bytes;
    const char* reason;  // a fragment of the error text
};

// Each round adds 7 bytes: the largest delta time four bytes can hold, FF FF FF 7F = 0x0FFFFFFF =
// 268435455 ticks, then a complete control change. No end-of-track event is added, so a caller
// that wants a clean file must append one.
Bytes MaxDeltas(int count) {
    Bytes body;
    for (int i = 0; i < count; ++i) body.insert(body.end(), {0xFF, 0xFF, 0xFF, 0x7F, 0xB0, 7, 100});
    return body;
}

// Each row holds one kind of damage, going from the file header through the chunk layout to the
// events inside a track.
TEST(MidiFileReaderErrors, DamagedFilesFailWithAReasonAndOneLogLine) {
    // Byte positions in the reasons count from the start of the file. The header chunk takes 14
    // bytes and the track's id and length take 8, so a track body starts at byte 22. In "delta cut
    // off" the lone 0x81 is the fifth body byte, hence byte 26. The running status rows rest on a
    // rule of the format: a data byte may reuse the last channel status, but a meta or sysex event
    // in between cancels it.
    const ErrorCase cases[] = {
        {"empty file", {}, "too short for a header"},
        {"header cut inside its length", {'M', 'T', 'h', 'd', 0, 0}, "too short for a header"},
        {"wrong header id", Concat({Chunk("RIFF", {0, 1, 0, 1, 0, 96})}), "no MThd header"},
        {"header shorter than 6", Chunk("MThd", {0, 1, 0, 1}), "shorter than 6"},
        {"header body cut off", Bytes{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 1}, "header chunk runs past"},
        {"SMPTE division", Concat({Header(1, 1, 0xE728), Track(kEndOfTrack)}), "unsupported SMPTE"},
        {"division 0", Concat({Header(1, 1, 0), Track(kEndOfTrack)}), "division of 0"},
        {"format 2", Concat({Header(2, 1, 96), Track(kEndOfTrack)}), "unsupported format 2"},
        {"unknown format", Concat({Header(7, 1, 96), Track(kEndOfTrack)}), "unknown format 7"},
        {"fewer tracks than the header says", Concat({Header(1, 2, 96), Track(kEndOfTrack)}),
         "ends after 1 of 2 tracks"},
        {"track length past the end",
         Concat({Header(1, 1, 96), Bytes{'M', 'T', 'r', 'k', 0, 0, 0, 100}, kEndOfTrack}),
         "chunk at byte 14 with length 100 runs past the end of the file"},
        {"unknown chunk length past the end",
         Concat({Header(1, 1, 96), Bytes{'X', 'Y', 'Z', 'W', 0xFF, 0xFF, 0xFF, 0xFF}}), "runs past the end"},
        {"delta of 5 bytes", OneTrackFile({0x81, 0x81, 0x81, 0x81, 0x00, 0xB0, 7, 100}),
         "track 0: variable-length number at byte 22 is longer than 4 bytes"},
        {"delta cut off", OneTrackFile({0x00, 0xB0, 7, 100, 0x81}), "variable-length number at byte 26 is cut off"},
        {"meta length cut off", OneTrackFile({0x00, 0xFF, 0x03, 0x81}), "is cut off"},
        {"meta length of 5 bytes", OneTrackFile({0x00, 0xFF, 0x03, 0x81, 0x81, 0x81, 0x81, 0x01}),
         "longer than 4 bytes"},
        {"sysex length cut off", OneTrackFile({0x00, 0xF0, 0x81}), "is cut off"},
        {"meta type missing", OneTrackFile({0x00, 0xFF}), "meta event at byte 23 is cut off"},
        {"meta data past the track end", OneTrackFile({0x00, 0xFF, 0x01, 0x05, 'a'}), "runs past the end of the track"},
        {"sysex data past the track end", OneTrackFile({0x00, 0xF0, 0x05, 0x01, 0xF7}),
         "runs past the end of the track"},
        {"event missing after a delta", OneTrackFile({0x00, 0xB0, 7, 100, 0x00}), "delta time at byte 26 has no event after it"},
        {"note-on without data", OneTrackFile({0x00, 0x90}), "missing its data byte"},
        {"note-on missing its velocity", OneTrackFile({0x00, 0x90, 60}), "missing its second data byte"},
        {"running status missing its velocity", OneTrackFile({0x00, 0x90, 60, 100, 0x10, 60}),
         "missing its second data byte"},
        {"program change without data", OneTrackFile({0x00, 0xC0}), "missing its data byte"},
        {"data byte with no status at all", OneTrackFile({0x00, 60, 100}),
         "data byte at byte 23 has no status byte and no running status"},
        {"meta event cancels running status",
         OneTrackFile({0x00, 0x90, 60, 100, 0x00, 0xFF, 0x01, 0x00, 0x10, 60, 0}), "no running status"},
        {"sysex cancels running status",
         OneTrackFile({0x00, 0x90, 60, 100, 0x00, 0xF0, 0x01, 0xF7, 0x10, 60, 0}), "no running status"},
        {"status byte where data belongs", OneTrackFile({0x00, 0x90, 0xBC, 100}), "top bit set"},
        {"status byte as second data byte", OneTrackFile({0x00, 0x90, 60, 0x80}), "top bit set"},
        {"system common status", OneTrackFile({0x00, 0xF2, 0x00, 0x00}), "has no place in a MIDI file"},
        {"real-time status", OneTrackFile({0x00, 0xF8}), "has no place in a MIDI file"},
        {"ticks past 32 bits", OneTrackFile(MaxDeltas(17)), "ticks run past 2^32"},
        {"damage in the second track",
         Concat({Header(1, 2, 96), Track(kEndOfTrack), Track({0x00, 60, 100})}), "track 1: data byte"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so the single line expected below can only come from this read.
        ScopedLogCapture log;
        const MidiReadResult result = MidiFileReader::Read(c.bytes, "broken.mid");
        EXPECT_FALSE(result.ok);
        EXPECT_NE(result.error.find(c.reason), std::string::npos) << result.error;
        // Events read before the damage are dropped too. "running status missing its velocity"
        // holds a whole note-on before the broken one, and still the list must be empty.
        EXPECT_TRUE(result.file.events.empty());
        // Has to stop the test on a mismatch, because the next check's failure message reads the
        // first line.
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains("MIDI broken.mid: " + result.error)) << log.Lines()[0];
    }
}

TEST(MidiFileReaderErrors, SixteenMaxDeltasStillFitIn32BitTicks) {
    // The counterpart of "ticks past 32 bits": 16 * 0x0FFFFFFF < 2^32.
    Bytes body = MaxDeltas(16);
    // MaxDeltas leaves the track open, which would read fine but log a warning.
    body.insert(body.end(), kEndOfTrack.begin(), kEndOfTrack.end());
    const MidiReadResult result = MidiFileReader::Read(OneTrackFile(body));
    ASSERT_TRUE(result.ok) << result.error;
    ASSERT_EQ(result.file.events.size(), 16u);
    // 16 * 268435455 = 4294967280, just 16 short of 2^32. A seventeenth delta brings the sum to
    // 4563402735, which no longer fits.
    EXPECT_EQ(result.file.events.back().tick, 16u * 0x0FFFFFFFu);
}

// One unusual but readable file, with the number of channel events it should give and the warning
// it should cause, if any.
struct OddCase {
    const char* name;
    Bytes bytes;
    std::size_t eventCount;
    const char* warning;  // nullptr: no log line expected
};

TEST(MidiFileReaderErrors, HarmlessOdditiesReadFine) {
    // A note-on at tick 0 and its note-off 0x60 = 96 ticks later. Both stay in the event list, so
    // a file holding this note counts 2 events.
    const Bytes note{0x00, 0x90, 60, 100, 0x60, 0x80, 60, 0};
    const Bytes noteAndEnd = Concat({note, kEndOfTrack});
    // The bytes placed after the end of track finish with an event that lacks its velocity, so
    // reading on would fail and not merely add a note. The two set-tempo rows carry a 2-byte value
    // where the format wants 3, and a value of 0; both are skipped with a warning and the rest of
    // the track is kept.
    const OddCase cases[] = {
        {"zero tracks", Header(1, 0, 96), 0, nullptr},
        {"format 0", Concat({Header(0, 1, 96), Track(noteAndEnd)}), 2, nullptr},
        {"unknown chunk before the track",
         Concat({Header(1, 1, 96), Chunk("XFIH", {1, 2, 3}), Track(noteAndEnd)}), 2, nullptr},
        {"longer header with fields we do not know",
         Concat({Chunk("MThd", {0, 1, 0, 1, 0, 96, 0xAB, 0xCD}), Track(noteAndEnd)}), 2, nullptr},
        {"bytes after the last track", Concat({Header(1, 1, 96), Track(noteAndEnd), Bytes{1, 2, 3}}), 2,
         nullptr},
        {"events after the end of track are not read",
         OneTrackFile(Concat({noteAndEnd, Bytes{0x00, 0x90, 62, 100, 0x00, 0x60}})), 2, nullptr},
        {"empty track", OneTrackFile({}), 0, "1 track(s) end without an end-of-track event"},
        {"missing end of track", OneTrackFile(note), 2, "1 track(s) end without an end-of-track event"},
        {"set-tempo of the wrong length",
         OneTrackFile(Concat({Bytes{0x00, 0xFF, 0x51, 0x02, 0x07, 0xA1}, noteAndEnd})), 2,
         "ignored 1 set-tempo event(s)"},
        {"set-tempo of zero",
         OneTrackFile(Concat({Bytes{0x00, 0xFF, 0x51, 0x03, 0x00, 0x00, 0x00}, noteAndEnd})), 2,
         "ignored 1 set-tempo event(s)"},
    };
    for (const OddCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedLogCapture log;
        const MidiReadResult result = MidiFileReader::Read(c.bytes, "odd.mid");
        ASSERT_TRUE(result.ok) << result.error;
        EXPECT_EQ(result.file.events.size(), c.eventCount);
        // Holds for every row because all of them use a division of 96, including the header with
        // extra fields at its end.
        EXPECT_EQ(result.file.ticksPerQuarter, 96);
        ASSERT_FALSE(result.file.tempoChanges.empty());
        // 500000 microseconds per quarter, or 120 quarters a minute, is the format's default when
        // no valid tempo is given.
        EXPECT_EQ(result.file.tempoChanges[0].microsecondsPerQuarter, 500000u);  // bad tempos change nothing
        // A null warning asks for silence: oddities the format allows must not fill the log.
        if (c.warning == nullptr) {
            EXPECT_TRUE(log.Lines().empty());
        } else {
            ASSERT_EQ(log.Lines().size(), 1u);
            EXPECT_TRUE(log.Contains(std::string("MIDI odd.mid: ") + c.warning)) << log.Lines()[0];
        }
        // Rows with 2 events all contain the same note, so its length can be checked for them
        // together.
        if (c.eventCount == 2) {
            EXPECT_EQ(result.file.events[0].lengthTicks, 96u);
            // 96 ticks at 96 ticks per quarter are one quarter, which lasts 500 ms at the default
            // tempo.
            EXPECT_EQ(result.file.events[0].durationMs, 500);
        }
    }
}

TEST(MidiFileReaderErrors, ZeroTrackFileIsEmptyWithTheDefaultTempo) {
    // The division of 480 differs from the 96 used above, showing that it is taken from the header
    // even when no track follows.
    const MidiReadResult result = MidiFileReader::Read(Header(1, 0, 480));
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_TRUE(result.file.events.empty());
    EXPECT_EQ(result.file.lastTick, 0u);
    EXPECT_EQ(result.file.ticksPerQuarter, 480);
    // The list is never empty after a successful read: with no tempo event in the file it still
    // holds one entry at tick 0, so code that turns ticks into time always has a tempo to start
    // from.
    ASSERT_EQ(result.file.tempoChanges.size(), 1u);
    EXPECT_EQ(result.file.tempoChanges[0].tick, 0u);
}

}  // namespace
}  // namespace mivo
