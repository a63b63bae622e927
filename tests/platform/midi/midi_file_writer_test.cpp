// The writer builds the reader's fixtures and the tools' charts, so its bytes are
// checked against hand-encoded files, not against the reader.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "midi_test_bytes.h"
#include "platform/midi/midi_file_reader.h"
#include "platform/midi/midi_file_writer.h"

namespace mivo {
namespace {

using midi_test::Bytes;
using midi_test::Concat;
using midi_test::Header;
using midi_test::Track;

TEST(MidiFileWriter, VariableLengthNumbersUseSevenBitGroupsBigEndian) {
    struct Case {
        std::uint32_t value;
        Bytes bytes;
    };
    // The values sit on both sides of each change in length: 0x7F still fits in one byte and 0x80
    // needs two. Every byte but the last has its top bit set. 0x2000 is 64 * 128, so its groups
    // are 0x40 and 0x00, written as 0xC0 0x00. 0x0FFFFFFF is the most that four bytes can hold.
    const Case cases[] = {
        {0x00000000, {0x00}},
        {0x00000040, {0x40}},
        {0x0000007F, {0x7F}},
        {0x00000080, {0x81, 0x00}},
        {0x00002000, {0xC0, 0x00}},
        {0x00003FFF, {0xFF, 0x7F}},
        {0x00004000, {0x81, 0x80, 0x00}},
        {0x001FFFFF, {0xFF, 0xFF, 0x7F}},
        {0x00200000, {0x81, 0x80, 0x80, 0x00}},
        {0x08000000, {0xC0, 0x80, 0x80, 0x00}},
        {0x0FFFFFFF, {0xFF, 0xFF, 0xFF, 0x7F}},
    };
    for (const Case& c : cases) {
        Bytes out{0xAA};  // appends, never overwrites
        MidiFileWriter::AppendVariableLength(out, c.value);
        EXPECT_EQ(out, Concat({Bytes{0xAA}, c.bytes})) << std::hex << c.value;
    }
}

TEST(MidiFileWriter, OneNoteFileMatchesTheHandEncodedBytes) {
    MidiFileWriter writer(96);
    writer.AddTrack();
    writer.AddNote(0, 0, 96, 2, 60, 100);
    // Channel 2 goes into the low bits of both status bytes, and the note-off comes 0x60 = 96
    // ticks later. Its velocity of 64 is filled in by AddNote, which takes only the note-on's
    // velocity.
    const Bytes expected = Concat({Header(1, 1, 96),
                                   Track({0x00, 0x92, 60, 100, 0x60, 0x82, 60, 64, 0x00, 0xFF, 0x2F, 0x00})});
    EXPECT_EQ(writer.Build(), expected);
}

TEST(MidiFileWriter, EventsAreWrittenInTickOrderKeepingAddOrderAtEqualTicks) {
    MidiFileWriter writer(96);
    writer.AddTrack();
    writer.AddTrack();
    // Added out of order on purpose: the event at tick 100 comes last and must be written first.
    // The two at tick 200 keep the order they were added in, so the note-off of 60 stays ahead of
    // the note-on of 61.
    writer.AddNoteOff(1, 200, 0, 60, 0);
    writer.AddNoteOn(1, 200, 0, 61, 90);
    writer.AddNoteOn(1, 100, 0, 60, 80);
    writer.AddTempo(0, 0, 500000);
    writer.SetEndTick(0, 300);
    // Deltas count from the previous event of the same track, hence 0x64 twice for ticks 100 and
    // 200. The first track ends at 300, written as 0x82 0x2C (2 * 128 + 44). The second has no end
    // tick set and ends right on its last event.
    const Bytes expected = Concat({
        Header(1, 2, 96),
        Track({0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x82, 0x2C, 0xFF, 0x2F, 0x00}),
        Track({0x64, 0x90, 60, 80, 0x64, 0x80, 60, 0, 0x00, 0x90, 61, 90, 0x00, 0xFF, 0x2F, 0x00}),
    });
    EXPECT_EQ(writer.Build(), expected);
}

TEST(MidiFileWriter, RunningStatusDropsRepeatedStatusUntilAMetaOrSysex) {
    MidiFileWriter writer(96);
    writer.AddTrack();
    writer.AddNoteOn(0, 0, 0, 60, 100);
    writer.AddNoteOn(0, 0, 0, 62, 100);     // same status: dropped
    writer.AddNoteOn(0, 0, 1, 64, 100);     // other channel: written
    writer.AddMeta(0, 0, 0x01, {'x'});
    writer.AddNoteOn(0, 0, 1, 65, 100);     // after a meta: written again
    // The data includes the closing 0xF7, and the writer puts 0xF0 and the length 2 in front of
    // it.
    writer.AddSysex(0, 0, {0x01, 0xF7});
    writer.AddProgramChange(0, 0, 1, 5);
    writer.AddProgramChange(0, 0, 1, 6);    // dropped
    const Bytes body{0x00, 0x90, 60, 100, 0x00, 62, 100, 0x00, 0x91, 64, 100,
                     0x00, 0xFF, 0x01, 0x01, 'x', 0x00, 0x91, 65, 100, 0x00, 0xF0, 0x02, 0x01, 0xF7,
                     0x00, 0xC1, 5, 0x00, 6, 0x00, 0xFF, 0x2F, 0x00};
    // Running status is used only when Build is given true.
    EXPECT_EQ(writer.Build(true), Concat({Header(1, 1, 96), Track(body)}));
}

TEST(MidiFileWriter, RunningStatusFileReadsBackLikeThePlainOne) {
    MidiFileWriter writer(96);
    writer.AddTrack();
    for (int i = 0; i < 20; ++i) {
        const auto tick = static_cast<std::uint32_t>(i * 24);
        // Velocity-0 note-ons as note-offs: the layout where running status pays.
        const auto note = static_cast<std::uint8_t>(60 + i % 4);
        writer.AddNoteOn(0, tick, 0, note, 100 - i);
        // Each note lasts 12 + i ticks, 31 at most, while its number returns only after four steps
        // of 24 ticks. The note is closed before the same number starts again, so the lengths are
        // unambiguous.
        writer.AddEvent(0, tick + 12 + static_cast<std::uint32_t>(i), {0x90, note, 0});
        if (i % 5 == 0) writer.AddMeta(0, tick, 0x01, {'m'});
        if (i % 7 == 0) writer.AddProgramChange(0, tick, 1, i);
    }
    // Both files come from one writer, so Build must leave the stored events as they were.
    const Bytes packedBytes = writer.Build(true);
    const Bytes plainBytes = writer.Build(false);
    // Shows that status bytes were really dropped. If the two files were equal, the comparison
    // below would prove nothing.
    EXPECT_LT(packedBytes.size(), plainBytes.size());
    const MidiReadResult packed = MidiFileReader::Read(packedBytes);
    const MidiReadResult plain = MidiFileReader::Read(plainBytes);
    ASSERT_TRUE(packed.ok) << packed.error;
    ASSERT_TRUE(plain.ok) << plain.error;
    // 20 note-ons, 20 note-offs and the program changes at i = 0, 7 and 14. The meta events are
    // not counted because the reader does not list them, though they do interrupt running status.
    ASSERT_EQ(plain.file.events.size(), 20u * 2u + 3u);
    ASSERT_EQ(packed.file.events.size(), plain.file.events.size());
    for (std::size_t i = 0; i < plain.file.events.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(packed.file.events[i].tick, plain.file.events[i].tick);
        EXPECT_EQ(packed.file.events[i].command, plain.file.events[i].command);
        EXPECT_EQ(packed.file.events[i].channel, plain.file.events[i].channel);
        EXPECT_EQ(packed.file.events[i].note, plain.file.events[i].note);
        EXPECT_EQ(packed.file.events[i].velocity, plain.file.events[i].velocity);
        EXPECT_EQ(packed.file.events[i].lengthTicks, plain.file.events[i].lengthTicks);
    }
}

TEST(MidiFileWriter, LongMetaLengthsAreVariableLength) {
    MidiFileWriter writer(96);
    writer.AddTrack();
    const std::vector<std::uint8_t> name(200, 'n');
    writer.AddMeta(0, 0, 0x03, name);
    const Bytes file = writer.Build();
    // Header 14 + track header 8 + delta 1 = 23: then FF 03 and the length 200 = 81 48.
    ASSERT_GT(file.size(), 27u);
    EXPECT_EQ(file[23], 0xFF);
    EXPECT_EQ(file[24], 0x03);
    EXPECT_EQ(file[25], 0x81);
    EXPECT_EQ(file[26], 0x48);
    // After the first 23 bytes come 4 for type and length, 200 of text and 4 for the end-of-track
    // event.
    EXPECT_EQ(file.size(), 23u + 4u + 200u + 4u);
}

TEST(MidiFileWriter, NoTracksGivesAHeaderOnlyFile) {
    MidiFileWriter writer(480);
    // No track is added behind the caller's back: the header states 0 tracks and no chunk follows
    // it.
    EXPECT_EQ(writer.Build(), Header(1, 0, 480));
    EXPECT_EQ(writer.TrackCount(), 0);
}

}  // namespace
}  // namespace mivo
