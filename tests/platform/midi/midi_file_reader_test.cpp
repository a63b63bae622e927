// What the chart reader relies on: times through the tempo map, note pairing and
// lengths, running status, message lengths and the merge of tracks.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "midi_test_bytes.h"
#include "platform/log/platform_log.h"
#include "platform/midi/midi_file_reader.h"
#include "platform/midi/midi_file_writer.h"

namespace mivo {
namespace {

using midi_test::Bytes;
using midi_test::kEndOfTrack;
using midi_test::OneTrackFile;

// A command is the status byte with its channel bits cleared, because the reader reports the
// channel in a field of its own: status 0x93 comes back as command 0x90 and channel 3.
constexpr std::uint8_t kNoteOn = 0x90;
constexpr std::uint8_t kNoteOff = 0x80;

// Uses EXPECT rather than ASSERT because gtest's ASSERT macros cannot be used in a function that
// returns a value. After a failed read the test therefore carries on with whatever file the result
// holds, so callers assert the number of events before they index into them.
MidiFile ReadOk(const Bytes& bytes) {
    MidiReadResult result = MidiFileReader::Read(bytes, "test.mid");
    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_TRUE(result.error.empty());
    return result.file;
}

// Copies the matching events, so the result stays valid when the file passed in is a temporary, as
// in NoteOns(ReadOk(...)). A note-on with velocity 0 does not turn up here, since the reader
// stores it with the note-off command.
std::vector<MidiEvent> NoteOns(const MidiFile& file) {
    std::vector<MidiEvent> out;
    std::copy_if(file.events.begin(), file.events.end(), std::back_inserter(out),
                 [](const MidiEvent& e) { return e.command == kNoteOn; });
    return out;
}

// 480 ticks per quarter; 120 bpm until tick 960, 240 bpm until 1920, then 60 bpm.
// The tempo lives on track 0 and the notes on track 1, as in charts.
MidiFileWriter ThreeTempoWriter() {
    // No tempo is written at tick 0, so the first part runs on the default of 500000 microseconds
    // per quarter.
    MidiFileWriter writer(480);
    writer.AddTrack();
    writer.AddTrack();
    // Tempos are in microseconds per quarter, so a smaller number is faster: 60000000 / 250000 =
    // 240 bpm.
    writer.AddTempo(0, 960, 250000);
    writer.AddTempo(0, 1920, 1000000);
    return writer;
}

TEST(MidiFileReaderTempo, NoteTimesAndDurationsFollowTheTempoAtEachNoteOn) {
    struct Case {
        std::uint32_t tick;
        float timeMs;
        std::int64_t durationMs;  // of a 240-tick note
    };
    // Each time adds up the tempo parts before it. Tick 2400 is 960 ticks at 500 ms per quarter
    // (1000 ms), 960 at 250 ms (500 ms) and 480 at 1000 ms (1000 ms), which makes 2500 ms. The
    // 240-tick note is half a quarter, so it lasts 250, 125 or 500 ms.
    const Case cases[] = {
        {0, 0.0f, 250},        // default 120 bpm: 480 ticks = 500 ms
        {480, 500.0f, 250},
        {960, 1000.0f, 125},   // a tempo change at the note's own tick applies to it
        {1440, 1250.0f, 125},
        {1920, 1500.0f, 500},
        {2400, 2500.0f, 500},
    };
    MidiFileWriter writer = ThreeTempoWriter();
    // The notes share one number and channel but start 480 ticks apart and last 240, so they never
    // overlap and pairing cannot affect the result.
    for (const Case& c : cases) writer.AddNote(1, c.tick, 240, 0, 60, 100);
    const MidiFile file = ReadOk(writer.Build());

    const std::vector<MidiEvent> notes = NoteOns(file);
    ASSERT_EQ(notes.size(), std::size(cases));
    for (std::size_t i = 0; i < notes.size(); ++i) {
        SCOPED_TRACE(cases[i].tick);
        EXPECT_EQ(notes[i].tick, cases[i].tick);
        // The start time is a float and gets a tolerant compare, while the duration is a whole
        // number of milliseconds and must match exactly.
        EXPECT_FLOAT_EQ(notes[i].timeMs, cases[i].timeMs);
        EXPECT_EQ(notes[i].durationMs, cases[i].durationMs);
        EXPECT_EQ(notes[i].lengthTicks, 240u);
    }
}

TEST(MidiFileReaderTempo, NoteOffTimesUseTheTempoAtTheirOwnTick) {
    MidiFileWriter writer = ThreeTempoWriter();
    // The note-on is at 500 ms. Tick 1440 is 1000 ms for the first 960 ticks plus 250 ms for the
    // next 480. Carrying the note-on's tempo through to the note-off would give 1500 ms instead.
    writer.AddNote(1, 480, 960, 0, 60, 100);  // off at 1440, inside the 240 bpm part
    const MidiFile file = ReadOk(writer.Build());
    ASSERT_EQ(file.events.size(), 2u);
    EXPECT_EQ(file.events[1].command, kNoteOff);
    EXPECT_FLOAT_EQ(file.events[1].timeMs, 1250.0f);
}

TEST(MidiFileReaderTempo, DurationUsesTheTempoAtNoteOnEvenWhenTheTempoChangesInsideTheNote) {
    MidiFileWriter writer = ThreeTempoWriter();
    // The note-off event itself is placed at 1250 ms, so durationMs may differ from the gap
    // between the times of the two events. Code that needs the true end must take it from the
    // note-off.
    writer.AddNote(1, 480, 960, 0, 60, 100);  // really lasts 500 + 250 = 750 ms
    const std::vector<MidiEvent> notes = NoteOns(ReadOk(writer.Build()));
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].lengthTicks, 960u);
    EXPECT_EQ(notes[0].durationMs, 1000);  // 960 ticks at 120 bpm, by the documented rule
}

TEST(MidiFileReaderTempo, TempoMapListsEveryChangeWithItsRealTime) {
    MidiFileWriter writer = ThreeTempoWriter();
    writer.AddNote(1, 2400, 480, 0, 60, 100);
    const MidiFile file = ReadOk(writer.Build());

    ASSERT_EQ(file.tempoChanges.size(), 3u);
    // The writer added two tempos, yet three entries are expected: the default tempo is listed as
    // an entry at tick 0. Each time is the previous entry's time plus the ticks between at the
    // previous tempo, so 1920 is at 1000 + 960 / 480 * 250 = 1500 ms.
    const MidiTempoChange expected[] = {{0, 500000, 0.0}, {960, 250000, 1000.0}, {1920, 1000000, 1500.0}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(file.tempoChanges[i].tick, expected[i].tick);
        EXPECT_EQ(file.tempoChanges[i].microsecondsPerQuarter, expected[i].microsecondsPerQuarter);
        EXPECT_DOUBLE_EQ(file.tempoChanges[i].timeMs, expected[i].timeMs);
    }
    // The end is where the last note closes, 2400 + 480. From the change at 1920 that is 960 ticks
    // at 1000 ms per quarter, so 1500 + 2000 = 3500 ms.
    EXPECT_EQ(file.lastTick, 2880u);
    EXPECT_DOUBLE_EQ(file.lastTimeMs, 3500.0);
}

TEST(MidiFileReaderTempo, TempoOnALaterTrackAppliesToEarlierTracks) {
    MidiFileWriter writer(480);
    writer.AddTrack();
    writer.AddTrack();
    writer.AddNote(0, 960, 480, 0, 60, 100);
    // Event times can only be right if the tempos of every track are gathered first: this one sits
    // on track 1 but lies before the note on track 0. The note starts at 500 ms for the first 480
    // ticks plus 1000 ms for the next 480.
    writer.AddTempo(1, 480, 1000000);  // 60 bpm from 500 ms on
    const std::vector<MidiEvent> notes = NoteOns(ReadOk(writer.Build()));
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_FLOAT_EQ(notes[0].timeMs, 1500.0f);
    EXPECT_EQ(notes[0].durationMs, 1000);
}

TEST(MidiFileReaderTempo, LastTempoAtATickWinsByTrackThenFileOrder) {
    MidiFileWriter writer(480);
    writer.AddTrack();
    writer.AddTrack();
    // A tempo written at tick 0 takes the place of the default, which is why the map below has two
    // entries and not three.
    writer.AddTempo(0, 0, 400000);
    writer.AddTempo(0, 480, 300000);
    writer.AddTempo(0, 480, 200000);
    writer.AddTempo(1, 480, 1000000);  // track 1 comes last at tick 480: this one wins
    writer.AddNote(1, 960, 480, 0, 60, 100);
    const MidiFile file = ReadOk(writer.Build());

    // The three tempos at tick 480 collapse into one entry, so ticks in the map do not repeat
    // here.
    ASSERT_EQ(file.tempoChanges.size(), 2u);
    EXPECT_EQ(file.tempoChanges[0].microsecondsPerQuarter, 400000u);
    EXPECT_EQ(file.tempoChanges[1].tick, 480u);
    EXPECT_EQ(file.tempoChanges[1].microsecondsPerQuarter, 1000000u);
    const std::vector<MidiEvent> notes = NoteOns(file);
    ASSERT_EQ(notes.size(), 1u);
    // 480 ticks at 400000 give 400 ms, then 480 ticks at the winning 1000000 give 1000 ms. Had one
    // of track 0's tempos won, the second part would be 300 or 200 ms.
    EXPECT_FLOAT_EQ(notes[0].timeMs, 400.0f + 1000.0f);
}

TEST(MidiFileReaderTempo, DurationRoundsToTheNearestMillisecondHalvesUp) {
    struct Case {
        std::uint16_t division;
        std::uint32_t tempo;
        std::uint32_t lengthTicks;
        std::int64_t durationMs;
    };
    // The duration is ticks * tempo / (division * 1000): 3 * 500000 / 96000 = 15.625, rounded to
    // 16. In the last row the product is 0xFFFFFF squared, 281474943156225, which needs 48 bits,
    // so the multiplication must be done in 64 bits before dividing. 0xFFFFFF is also the largest
    // tempo that the three-byte field can hold.
    const Case cases[] = {
        {96, 500000, 1, 5},     // 5.208 ms
        {96, 500000, 3, 16},    // 15.625 ms
        {1000, 1500000, 1, 2},  // 1.5 ms
        {1000, 1500000, 3, 5},  // 4.5 ms
        {1000, 1400000, 1, 1},  // 1.4 ms
        {1000, 2500000, 1, 3},  // 2.5 ms: halves go up, not to even
        {480, 500000, 0, 0},    // zero-length note
        {1, 0xFFFFFF, 0x00FFFFFF, 281474943156},  // huge values stay exact in 64 bits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.division << " " << c.tempo << " " << c.lengthTicks);
        MidiFileWriter writer(c.division);
        writer.AddTrack();
        writer.AddTempo(0, 0, c.tempo);
        // With a length of 0 the note-on and note-off share tick 0. The pair must still match and
        // give a note of 0 ms, not count as a note that was never closed.
        writer.AddNote(0, 0, c.lengthTicks, 0, 60, 100);
        const std::vector<MidiEvent> notes = NoteOns(ReadOk(writer.Build()));
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_EQ(notes[0].durationMs, c.durationMs);
    }
}

TEST(MidiFileReaderEvents, RunningStatusCarriesTheCommandAndVelocityZeroEndsTheNote) {
    // The first number of each row is a delta from the event before it, not an absolute tick. 0x60
    // is 96, so the rows fall at 0, 96, 192 and 192.
    const MidiFile file = ReadOk(OneTrackFile({
        0x00, 0x90, 60, 100,  // note-on 60
        0x60, 62, 90,         // running status: note-on 62 at 96
        0x60, 60, 0,          // running status, velocity 0: note-off 60 at 192
        0x00, 62, 0,          // note-off 62 at 192
        0x00, 0xFF, 0x2F, 0x00,
    }));
    ASSERT_EQ(file.events.size(), 4u);
    // The last two events carry status 0x90 in the file. They are expected as note-offs because of
    // their zero velocity, so users of the events need to check the command only.
    const std::uint8_t commands[] = {kNoteOn, kNoteOn, kNoteOff, kNoteOff};
    const std::uint8_t notes[] = {60, 62, 60, 62};
    const std::uint32_t ticks[] = {0, 96, 192, 192};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(file.events[i].command, commands[i]) << i;
        EXPECT_EQ(file.events[i].note, notes[i]) << i;
        EXPECT_EQ(file.events[i].tick, ticks[i]) << i;
    }
    // Note 60 runs from 0 to 192 and note 62 from 96 to 192. The lengths come from matching note
    // numbers, even though both notes are closed at the same tick.
    EXPECT_EQ(file.events[0].lengthTicks, 192u);
    EXPECT_EQ(file.events[1].lengthTicks, 96u);
    EXPECT_EQ(file.events[1].velocity, 90);
    EXPECT_EQ(file.events[2].velocity, 0);
}

TEST(MidiFileReaderEvents, EachChannelMessageTakesItsOwnNumberOfDataBytes) {
    // Program change and channel pressure carry one data byte: reading two would shift
    // every later event.
    const MidiFile file = ReadOk(OneTrackFile({
        0x00, 0xA3, 60, 40,   // key pressure
        0x00, 0xB3, 7, 100,   // control change
        0x00, 0xC3, 5,        // program change
        0x00, 6,              // running status program change
        0x00, 0xD3, 48,       // channel pressure
        0x00, 0xE3, 0x01, 0x40,  // pitch bend
        0x00, 0x93, 64, 80, 0x10, 0x83, 64, 0,
        0x00, 0xFF, 0x2F, 0x00,
    }));
    struct Expected {
        std::uint8_t command;
        std::uint8_t data1;
        std::uint8_t data2;
    };
    // The first and second data bytes land in note and velocity whatever the message is, so a
    // controller's value is read from velocity. Messages with one data byte leave velocity at 0,
    // and pitch bend keeps its two raw bytes unjoined.
    const Expected expected[] = {{0xA0, 60, 40}, {0xB0, 7, 100}, {0xC0, 5, 0}, {0xC0, 6, 0},
                                 {0xD0, 48, 0},  {0xE0, 1, 0x40}, {0x90, 64, 80}, {0x80, 64, 0}};
    ASSERT_EQ(file.events.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(file.events[i].command, expected[i].command);
        // Each status byte above ends in 3, and the running-status program change must inherit
        // that channel along with its command.
        EXPECT_EQ(file.events[i].channel, 3);
        EXPECT_EQ(file.events[i].note, expected[i].data1);
        EXPECT_EQ(file.events[i].velocity, expected[i].data2);
        EXPECT_EQ(file.events[i].track, 0);
    }
    // The note-off follows the note-on by a delta of 0x10, which is 16 ticks.
    EXPECT_EQ(file.events[6].lengthTicks, 16u);
    EXPECT_EQ(file.events[7].lengthTicks, 0u);  // length is for note-ons only
}

TEST(MidiFileReaderEvents, SysexAndMetaWithLongLengthsAreSkipped) {
    Bytes body{0x00, 0xF0, 0x81, 0x00};  // sysex of 128 bytes: a two-byte length
    // The length 0x81 0x00 is 1 * 128 + 0 = 128 and covers the closing 0xF7, so 127 filler bytes
    // go before it.
    body.insert(body.end(), 127, 0x11);
    body.push_back(0xF7);
    body.insert(body.end(), {0x00, 0xF7, 0x02, 0x22, 0xF7});  // escaped continuation
    body.insert(body.end(), {0x00, 0xFF, 0x01, 0x81, 0x00});  // text meta of 128 bytes
    body.insert(body.end(), 128, 'a');
    // The note-on spells out its status because sysex and meta events end running status.
    body.insert(body.end(), {0x05, 0x90, 60, 100, 0x05, 0x80, 60, 0});
    body.insert(body.end(), kEndOfTrack.begin(), kEndOfTrack.end());

    const MidiFile file = ReadOk(OneTrackFile(body));
    ASSERT_EQ(file.events.size(), 2u);
    // Everything skipped has delta 0, so tick 5 is reached only if each skip ended on the exact
    // byte. One byte too few or too many would make the next delta and status come from the wrong
    // place.
    EXPECT_EQ(file.events[0].tick, 5u);
    EXPECT_EQ(file.events[0].lengthTicks, 5u);
}

TEST(MidiFileReaderPairing, OverlappingNotesOfOneNumberPairFirstInFirstOut) {
    struct Case {
        const char* name;
        Bytes body;
        std::vector<std::uint32_t> lengths;  // of the note-ons, in file order
    };
    // In the first case the deltas 0x64, 0x32 and 0x81 0x16 (128 + 22 = 150) put note-ons at 0 and
    // 100 and note-offs at 150 and 300. First in, first out gives 150 and 200, where closing the
    // newest note first would give 300 and 50. In the second case that other rule would give 200
    // and 0.
    const Case cases[] = {
        {"overlap: the first off closes the first on",
         {0x00, 0x90, 60, 100, 0x64, 0x90, 60, 100, 0x32, 0x80, 60, 0, 0x81, 0x16, 0x80, 60, 0},
         {150, 200}},
        {"new note-on before the old note-off at one tick",
         {0x00, 0x90, 60, 100, 0x64, 0x90, 60, 100, 0x00, 0x80, 60, 0, 0x64, 0x80, 60, 0},
         {100, 100}},
        {"old note-off before the new note-on at one tick",
         {0x00, 0x90, 60, 100, 0x64, 0x80, 60, 0, 0x00, 0x90, 60, 100, 0x64, 0x80, 60, 0},
         {100, 100}},
        {"an off on another channel does not close the note",
         {0x00, 0x90, 60, 100, 0x32, 0x81, 60, 0, 0x32, 0x80, 60, 0},
         {100}},
        {"an off of another number does not close the note",
         {0x00, 0x90, 60, 100, 0x32, 0x80, 61, 0, 0x32, 0x80, 60, 0},
         {100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes body = c.body;
        body.insert(body.end(), kEndOfTrack.begin(), kEndOfTrack.end());
        // Note-offs that match nothing may stay among the events, so only the note-ons are
        // compared.
        const std::vector<MidiEvent> notes = NoteOns(ReadOk(OneTrackFile(body)));
        std::vector<std::uint32_t> lengths;
        for (const MidiEvent& note : notes) lengths.push_back(note.lengthTicks);
        EXPECT_EQ(lengths, c.lengths);
    }
}

TEST(MidiFileReaderPairing, NoteOffsOnAnotherTrackDoNotCloseNotes) {
    MidiFileWriter writer(96);
    writer.AddTrack();
    writer.AddTrack();
    // The on and the offs are added one by one because AddNote puts both ends on the same track.
    // If pairing looked only at channel and note, the off at tick 50 would cut this note to 50
    // ticks.
    writer.AddNoteOn(0, 0, 0, 60, 100);
    writer.AddNoteOff(1, 50, 0, 60);  // same channel and note, other part
    writer.AddNoteOff(0, 100, 0, 60);
    const MidiFile file = ReadOk(writer.Build());
    const std::vector<MidiEvent> notes = NoteOns(file);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].lengthTicks, 100u);
    EXPECT_EQ(file.events.size(), 3u);  // the stray note-off stays a note-off
}

TEST(MidiFileReaderPairing, NoteOnWithoutNoteOffIsDroppedWithAWarning) {
    // The capture has to exist before the file is read, or the warning would be written before
    // anyone listens.
    ScopedLogCapture log;
    MidiFileWriter writer(96);
    writer.AddTrack();
    writer.AddNoteOn(0, 10, 0, 60, 100);  // never closed
    writer.AddNote(0, 20, 30, 0, 62, 100);
    // At tick 50 two notes of number 62 are open, from 20 and from 40. The older one is closed,
    // with a length of 30, which leaves this one without an end.
    writer.AddNoteOn(0, 40, 0, 62, 100);  // never closed: the off at 50 closes the earlier 62
    // An event after all the notes shows that dropping note-ons disturbs neither later events nor
    // the last tick.
    writer.AddControlChange(0, 60, 0, 7, 90);
    const MidiFile file = ReadOk(writer.Build());

    const std::vector<MidiEvent> notes = NoteOns(file);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].note, 62);
    EXPECT_EQ(notes[0].tick, 20u);
    EXPECT_EQ(notes[0].lengthTicks, 30u);
    EXPECT_EQ(file.events.size(), 3u);  // note-on 62, note-off 62, control change
    EXPECT_EQ(file.lastTick, 60u);
    // Two notes are dropped but one line is logged: it gives the total and the place of the first
    // note only, so a badly broken chart does not flood the log.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("test.mid: dropped 2 note-on(s) without a note-off (first: track 0 tick 10 note 60)"))
        << log.Lines()[0];
}

TEST(MidiFileReaderMerge, TracksMergeByTickKeepingTrackThenFileOrderAtEqualTicks) {
    MidiFileWriter writer(96);
    for (int i = 0; i < 3; ++i) writer.AddTrack();
    // Control value = the order the events must come out in.
    writer.AddControlChange(2, 0, 2, 1, 0);
    writer.AddControlChange(0, 100, 0, 1, 1);
    writer.AddControlChange(0, 100, 0, 1, 2);
    writer.AddControlChange(1, 100, 1, 1, 3);
    writer.AddControlChange(2, 100, 2, 1, 4);
    writer.AddControlChange(2, 100, 2, 1, 5);
    writer.AddControlChange(1, 150, 1, 1, 6);
    writer.AddControlChange(0, 200, 0, 1, 7);
    const MidiFile file = ReadOk(writer.Build());

    ASSERT_EQ(file.events.size(), 8u);
    for (std::size_t i = 0; i < file.events.size(); ++i) {
        // For a control change velocity holds the value, so it must equal the event's place in the
        // merged list.
        EXPECT_EQ(static_cast<std::size_t>(file.events[i].velocity), i) << i;
        // Each track was given the channel of its own number, so a mismatch means that an event
        // was credited to the wrong track.
        EXPECT_EQ(file.events[i].track, file.events[i].channel) << i;
    }
}

TEST(MidiFileReaderMerge, ManyRandomTracksMergeLikeAStableSort) {
    // The seed is fixed and the standard defines the output of mt19937, so a failure repeats on
    // each run and platform.
    std::mt19937 random(1234);
    for (int trackCount = 1; trackCount <= 7; ++trackCount) {
        SCOPED_TRACE(trackCount);
        MidiFileWriter writer(96);
        std::vector<MidiEvent> expected;
        for (int track = 0; track < trackCount; ++track) {
            writer.AddTrack();
            std::uint32_t tick = 0;
            for (int i = 0; i < 50; ++i) {
                // Steps of 0, 1 or 2 keep ticks from going down within a track and produce ties
                // both inside a track and between tracks.
                tick += random() % 3;  // many equal ticks
                const int value = static_cast<int>(random() % 128);
                writer.AddControlChange(track, tick, track, 1, value);
                MidiEvent event;
                event.tick = tick;
                event.velocity = static_cast<std::uint8_t>(value);
                event.track = track;
                expected.push_back(event);
            }
        }
        // The expected events were appended track by track in file order. A stable sort by tick
        // alone leaves ties in that order, which is the order the reader must give. A plain sort
        // could swap them.
        std::stable_sort(expected.begin(), expected.end(),
                         [](const MidiEvent& a, const MidiEvent& b) { return a.tick < b.tick; });
        const MidiFile file = ReadOk(writer.Build());
        ASSERT_EQ(file.events.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            ASSERT_EQ(file.events[i].tick, expected[i].tick) << i;
            ASSERT_EQ(file.events[i].track, expected[i].track) << i;
            ASSERT_EQ(file.events[i].velocity, expected[i].velocity) << i;
        }
    }
}

TEST(MidiFileReaderFile, DivisionIsReadBack) {
    // 0x7FFF is the largest division in ticks per quarter, since a set top bit means SMPTE time in
    // the MIDI file format.
    for (const std::uint16_t division : {1, 96, 480, 960, 0x7FFF}) {
        MidiFileWriter writer(division);
        writer.AddTrack();
        // The note is as long as the division, so it lasts one quarter and 500 ms in each file,
        // whatever the resolution.
        writer.AddNote(0, 0, division, 0, 60, 100);
        const MidiFile file = ReadOk(writer.Build());
        EXPECT_EQ(file.ticksPerQuarter, division);
        ASSERT_EQ(NoteOns(file).size(), 1u);
        EXPECT_EQ(NoteOns(file)[0].durationMs, 500);  // one quarter at 120 bpm
    }
}

TEST(MidiFileReaderFile, LastTickIsTheLatestEndOfAnyTrack) {
    MidiFileWriter writer(480);
    writer.AddTrack();
    writer.AddTrack();
    writer.AddNote(0, 0, 480, 0, 60, 100);
    // Track 1 has no events but its end-of-track, so the last tick must count that marker and not
    // only the notes, which end at 480. 1920 ticks are four quarters of 500 ms.
    writer.SetEndTick(1, 1920);
    const MidiFile file = ReadOk(writer.Build());
    EXPECT_EQ(file.lastTick, 1920u);
    EXPECT_DOUBLE_EQ(file.lastTimeMs, 2000.0);
}

}  // namespace
}  // namespace mivo
