// How fast a dense chart loads: 20,000 notes over 10 tempo changes, format 1 with the
// tempo map on track 0 and the notes split over two instrument tracks, running status
// on as most editors write it.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/midi/midi_file_reader.h"
#include "platform/midi/midi_file_writer.h"

namespace {

constexpr int kNotes = 20000;
constexpr int kTempoChanges = 10;
constexpr std::uint16_t kTicksPerQuarter = 480;
constexpr std::uint32_t kStepTicks = 60;  // a 32nd note apart on each track

std::vector<std::uint8_t> DenseChart() {
    mivo::MidiFileWriter writer(kTicksPerQuarter);
    const int tempoTrack = writer.AddTrack();
    const int tracks[] = {writer.AddTrack(), writer.AddTrack()};
    writer.AddMeta(tempoTrack, 0, 0x03, {'b', 'e', 'n', 'c', 'h'});

    const std::uint32_t notesPerTrack = kNotes / 2;
    const std::uint32_t songTicks = notesPerTrack * kStepTicks;
    for (int i = 0; i < kTempoChanges; ++i) {
        const auto tick = static_cast<std::uint32_t>(i) * (songTicks / kTempoChanges);
        writer.AddTempo(tempoTrack, tick, 400000 + static_cast<std::uint32_t>(i) * 25000);
    }
    for (std::uint32_t i = 0; i < notesPerTrack; ++i) {
        for (int t = 0; t < 2; ++t) {
            // Lengths from a 32nd to a quarter, so notes of different lanes overlap.
            const std::uint32_t length = 30 + (i * 7 + static_cast<std::uint32_t>(t) * 13) % 450;
            const int note = 60 + static_cast<int>((i + static_cast<std::uint32_t>(t) * 3) % 5);
            writer.AddNote(tracks[t], i * kStepTicks + static_cast<std::uint32_t>(t) * 20, length, t, note,
                           64 + static_cast<int>(i % 60));
        }
    }
    return writer.Build(true);
}

void BM_ReadDenseChart(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = DenseChart();
    // Check once, outside the timed loop, that the chart reads whole.
    const mivo::MidiReadResult check = mivo::MidiFileReader::Read(bytes, "bench.mid");
    std::size_t noteOns = 0;
    for (const mivo::MidiEvent& event : check.file.events) noteOns += event.command == 0x90;
    if (!check.ok || noteOns != kNotes || check.file.tempoChanges.size() != kTempoChanges) {
        state.SkipWithError("the generated chart did not read back whole");
        return;
    }
    for (auto _ : state) {
        mivo::MidiReadResult result = mivo::MidiFileReader::Read(bytes, "bench.mid");
        benchmark::DoNotOptimize(result.file.events.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kNotes);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_ReadDenseChart)->Unit(benchmark::kMicrosecond);

}  // namespace
