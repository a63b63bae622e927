// The reader against cut, random and mutated files: it must answer every buffer with
// an error or a well-formed result, and never read outside it. Each buffer is copied
// into its own allocation of exactly its size so AddressSanitizer (MIVO_SANITIZE=ON)
// catches any read past the end.

#include <gtest/gtest.h>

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

// A file that uses every kind of event: tempo changes on two tracks, running status,
// velocity-0 note-offs, sysex, text meta, every channel message.
Bytes RichFile() {
    MidiFileWriter writer(480);
    writer.AddTrack();
    writer.AddTrack();
    writer.AddTrack();
    writer.AddMeta(0, 0, 0x03, {'c', 'a', 't', 's'});
    writer.AddTempo(0, 0, 600000);
    writer.AddTempo(0, 960, 300000);
    writer.AddTempo(2, 1920, 450000);
    writer.AddSysex(1, 0, {0x7E, 0x7F, 0x09, 0x01, 0xF7});
    writer.AddProgramChange(1, 0, 3, 12);
    writer.AddEvent(1, 10, {0xD3, 40});
    writer.AddEvent(1, 20, {0xE3, 0x00, 0x40});
    writer.AddEvent(1, 30, {0xA3, 60, 20});
    for (std::uint32_t i = 0; i < 40; ++i) {
        writer.AddNote(1, i * 120, 90 + i, 3, 60 + static_cast<int>(i % 5), 100);
        writer.AddNoteOn(2, i * 100, 9, 36 + static_cast<int>(i % 3), 90);
        writer.AddEvent(2, i * 100 + 50, {0x99, static_cast<std::uint8_t>(36 + i % 3), 0});
        writer.AddControlChange(2, i * 100 + 60, 9, 7, static_cast<int>(i));
    }
    writer.SetEndTick(0, 6000);
    return writer.Build(true);
}

// What every successful read must look like, whatever the input.
void ExpectWellFormed(const MidiFile& file) {
    EXPECT_GT(file.ticksPerQuarter, 0);
    EXPECT_LT(file.ticksPerQuarter, 0x8000);
    ASSERT_FALSE(file.tempoChanges.empty());
    EXPECT_EQ(file.tempoChanges[0].tick, 0u);
    for (std::size_t i = 0; i < file.tempoChanges.size(); ++i) {
        EXPECT_GT(file.tempoChanges[i].microsecondsPerQuarter, 0u);
        EXPECT_LE(file.tempoChanges[i].microsecondsPerQuarter, 0xFFFFFFu);
        EXPECT_LE(file.tempoChanges[i].tick, file.lastTick);
        if (i > 0) {
            EXPECT_GT(file.tempoChanges[i].tick, file.tempoChanges[i - 1].tick);
            EXPECT_GT(file.tempoChanges[i].timeMs, file.tempoChanges[i - 1].timeMs);
        }
    }
    for (std::size_t i = 0; i < file.events.size(); ++i) {
        const MidiEvent& e = file.events[i];
        EXPECT_GE(e.command, 0x80);
        EXPECT_LE(e.command, 0xE0);
        EXPECT_EQ(e.command & 0x0F, 0);
        EXPECT_LT(e.channel, 16);
        EXPECT_LT(e.note, 128);
        EXPECT_LT(e.velocity, 128);
        EXPECT_LE(e.tick, file.lastTick);
        EXPECT_GE(e.durationMs, 0);
        if (e.command == 0x90) {
            EXPECT_GT(e.velocity, 0);
            EXPECT_LE(std::uint64_t{e.tick} + e.lengthTicks, file.lastTick);
        } else {
            EXPECT_EQ(e.lengthTicks, 0u);
            EXPECT_EQ(e.durationMs, 0);
        }
        if (i > 0) {
            const MidiEvent& previous = file.events[i - 1];
            EXPECT_LE(previous.tick, e.tick);
            EXPECT_LE(previous.timeMs, e.timeMs);
            if (previous.tick == e.tick) {
                EXPECT_LE(previous.track, e.track);
            }
        }
    }
}

// Reads a copy of exactly `size` bytes; returns whether the read succeeded.
bool ReadExactCopy(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> copy(data, data + size);
    const MidiReadResult result = MidiFileReader::Read(copy, "fuzz.mid");
    if (!result.ok) {
        EXPECT_FALSE(result.error.empty());
        EXPECT_TRUE(result.file.events.empty());
        return false;
    }
    ExpectWellFormed(result.file);
    return true;
}

TEST(MidiFileReaderRobustness, EveryTruncationOfAValidFileIsAnError) {
    const Bytes file = RichFile();
    ScopedLogCapture log;  // thousands of expected error lines
    ASSERT_TRUE(ReadExactCopy(file.data(), file.size()));
    // The writer leaves no slack after the last track, so every shorter prefix has lost
    // bytes the header or a track length promised.
    for (std::size_t size = 0; size < file.size(); ++size) {
        ASSERT_FALSE(ReadExactCopy(file.data(), size)) << "prefix of " << size << " bytes";
    }
    EXPECT_EQ(log.Lines().size(), file.size());
}

// The bodies of the MTrk chunks of a file the writer made (fixed layout: a 14-byte
// header, then chunks).
std::vector<Bytes> TrackBodies(const Bytes& file) {
    std::vector<Bytes> bodies;
    std::size_t at = 14;
    while (at + 8 <= file.size()) {
        const std::size_t length = (std::size_t{file[at + 4]} << 24) | (std::size_t{file[at + 5]} << 16) |
                                   (std::size_t{file[at + 6]} << 8) | std::size_t{file[at + 7]};
        bodies.emplace_back(file.begin() + static_cast<std::ptrdiff_t>(at + 8),
                            file.begin() + static_cast<std::ptrdiff_t>(at + 8 + length));
        at += 8 + length;
    }
    return bodies;
}

TEST(MidiFileReaderRobustness, EveryCutOfATrackBodyIsAnErrorOrAValidPrefix) {
    // The whole-file cuts above fail at the chunk lengths; here each track is cut with
    // its chunk length fixed up, so the event parser meets the end at every byte.
    const std::vector<Bytes> bodies = TrackBodies(RichFile());
    ASSERT_EQ(bodies.size(), 3u);
    const std::size_t fullEvents = MidiFileReader::Read(RichFile()).file.events.size();
    ScopedLogCapture log;
    int prefixes = 0;
    int errors = 0;
    for (std::size_t cutTrack = 0; cutTrack < bodies.size(); ++cutTrack) {
        for (std::size_t size = 0; size < bodies[cutTrack].size(); ++size) {
            SCOPED_TRACE(testing::Message() << "track " << cutTrack << " cut to " << size << " bytes");
            Bytes file = midi_test::Header(1, 3, 480);
            for (std::size_t t = 0; t < bodies.size(); ++t) {
                Bytes body = bodies[t];
                if (t == cutTrack) body.resize(size);
                const Bytes chunk = midi_test::Track(body);
                file.insert(file.end(), chunk.begin(), chunk.end());
            }
            log.Clear();
            const std::vector<std::uint8_t> copy(file);
            const MidiReadResult result = MidiFileReader::Read(copy, "cut.mid");
            if (result.ok) {
                ++prefixes;
                ExpectWellFormed(result.file);
                EXPECT_LE(result.file.events.size(), fullEvents);
                // The cut took the end-of-track event with it, so the reader must say so.
                EXPECT_TRUE(log.Contains("without an end-of-track event"));
            } else {
                ++errors;
                EXPECT_FALSE(result.error.empty());
            }
            if (HasFailure()) return;
        }
    }
    EXPECT_GT(prefixes, 100);  // every cut at an event boundary
    EXPECT_GT(errors, 100);    // every cut inside an event
}

TEST(MidiFileReaderRobustness, ValidFileReadsAsWritten) {
    // Anchors the fuzz tests: the rich file itself must read completely.
    const MidiReadResult result = MidiFileReader::Read(RichFile());
    ASSERT_TRUE(result.ok) << result.error;
    ExpectWellFormed(result.file);
    // 40 note pairs + 40 drum pairs + 40 control changes + 4 other channel messages.
    EXPECT_EQ(result.file.events.size(), 80u + 80u + 40u + 4u);
    EXPECT_EQ(result.file.tempoChanges.size(), 3u);
    EXPECT_EQ(result.file.lastTick, 6000u);
}

TEST(MidiFileReaderRobustness, RandomBuffersNeverBreakTheReader) {
    std::mt19937 random(20240611);
    ScopedLogCapture log;
    int okCount = 0;
    for (int i = 0; i < 4000; ++i) {
        Bytes bytes;
        const int kind = i % 3;
        if (kind == 1) {
            // Any header values, SMPTE and format 2 included.
            bytes = midi_test::Header(static_cast<std::uint16_t>(random() % 4),
                                      static_cast<std::uint16_t>(random() % 4),
                                      static_cast<std::uint16_t>(random()));
        } else if (kind == 2) {
            bytes = midi_test::Header(static_cast<std::uint16_t>(random() % 2), 1,
                                      static_cast<std::uint16_t>(1 + random() % 960));
        }
        Bytes noise(random() % 96);
        for (std::uint8_t& b : noise) b = static_cast<std::uint8_t>(random());
        if (kind == 2) {
            // A track chunk with a right length around random events, so the event parser
            // (not only the chunk layer) meets the noise.
            noise.insert(noise.end(), midi_test::kEndOfTrack.begin(), midi_test::kEndOfTrack.end());
            noise = midi_test::Track(noise);
        }
        bytes.insert(bytes.end(), noise.begin(), noise.end());
        SCOPED_TRACE(testing::Message() << "buffer " << i);
        if (ReadExactCopy(bytes.data(), bytes.size())) ++okCount;
        if (HasFailure()) return;
    }
    // Both outcomes happen, so the noise reached the event parser.
    EXPECT_GT(okCount, 0);
    EXPECT_LT(okCount, 4000);
}

TEST(MidiFileReaderRobustness, RandomMutationsOfAValidFileNeverBreakTheReader) {
    const Bytes original = RichFile();
    std::mt19937 random(77);
    ScopedLogCapture log;
    int okCount = 0;
    const int rounds = 3000;
    for (int i = 0; i < rounds; ++i) {
        Bytes bytes = original;
        const int mutations = 1 + static_cast<int>(random() % 4);
        for (int m = 0; m < mutations && !bytes.empty(); ++m) {
            const std::size_t at = random() % bytes.size();
            switch (random() % 4) {
                case 0: bytes[at] = static_cast<std::uint8_t>(random()); break;
                case 1: bytes[at] ^= static_cast<std::uint8_t>(1u << (random() % 8)); break;
                case 2: bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                     static_cast<std::uint8_t>(random())); break;
                default: bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at)); break;
            }
        }
        SCOPED_TRACE(testing::Message() << "mutation round " << i);
        if (ReadExactCopy(bytes.data(), bytes.size())) ++okCount;
        if (HasFailure()) return;
    }
    // Many single-byte changes (a velocity, a note) leave a valid file; many do not.
    EXPECT_GT(okCount, rounds / 20);
    EXPECT_LT(okCount, rounds);
}

}  // namespace
}  // namespace mivo
