// How long the chart reader takes to turn a 10,000-note chart into classified notes,
// the work done when a song is chosen for play (target: under 5 ms).
//
// The chart is what a long, dense song looks like: notes on the six lanes at
// 16th-note steps, every seventh one long, a mini window every 64 notes over the 16
// notes that follow, a special signal every 100 notes on a lane note's tick (and a
// few on empty ticks), four tempo changes, on two tracks.
//
//   BM_ReadAndClassifyChart   bytes in memory -> notes, windows, special times (the
//                             reading the game and mivocats-chart share) -> the
//                             classifier's NoteFormat of every note
//   BM_ReadChartAtTheLimits   the reading alone of the largest charts the reader
//                             takes in (50,000 notes; a file just under 2 MB), which
//                             must fit in a frame (16.7 ms) as it runs on the main thread
//   BM_LoadSongAndClassify    the game's path: Mivo_MidiLoader::LoadSong from the
//                             packaged resource (file read included), the event, and
//                             the scene classifier's NoteFormat of every note

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "catalogue/song_info.h"
#include "chart/helper_note_format.h"
#include "chart/mivo_midi_loader.h"
#include "chart/note_data.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/log/platform_log.h"
#include "platform/midi/midi_file_writer.h"
#include "platform/resources/resources.h"

namespace {

constexpr int kNotes = 10000;
constexpr std::uint16_t kTicksPerQuarter = 480;
constexpr std::uint32_t kStep = kTicksPerQuarter / 4;  // 16th notes
constexpr int kLaneNumbers[6] = {101, 100, 99, 98, 97, 96};
constexpr int kA7 = 93;
constexpr int kF8s = 102;

std::vector<std::uint8_t> BuildDenseChart(int noteCount = kNotes) {
    mivo::MidiFileWriter writer(kTicksPerQuarter);
    writer.AddTrack();  // tempo and signals
    writer.AddTrack();  // lane notes
    writer.AddTempo(0, 0, 500000);
    writer.AddTempo(0, kStep * 2500, 400000);
    writer.AddTempo(0, kStep * 5000, 600000);
    writer.AddTempo(0, kStep * 7500, 450000);
    writer.AddTempo(0, kStep * 9000, 500000);
    for (int i = 0; i < noteCount; ++i) {
        const std::uint32_t tick = static_cast<std::uint32_t>(i) * kStep;
        const bool isLong = i % 7 == 0;
        // Long notes move two lanes on, so a lane is free again when it ends.
        const int lane = (i * 5 + (isLong ? 2 : 0)) % 6;
        const std::uint32_t length = isLong ? kTicksPerQuarter : kStep / 2;
        writer.AddNote(1, tick, length, 0, kLaneNumbers[lane], 20 + (i * 37) % 108);
        if (i % 64 == 0) writer.AddNote(0, tick, kStep * 16, 0, kA7, 100);
        if (i % 100 == 50) writer.AddNote(0, tick, 10, 0, kF8s, 100);
    }
    for (int i = 0; i < 5; ++i) writer.AddNote(0, static_cast<std::uint32_t>(i) * 1000 + kStep / 2, 10, 0, kF8s, 100);
    return writer.Build();
}

const std::vector<std::uint8_t>& Chart() {
    static const std::vector<std::uint8_t> bytes = BuildDenseChart();
    return bytes;
}

void BM_ReadAndClassifyChart(benchmark::State& state) {
    const std::vector<std::uint8_t>& bytes = Chart();
    std::size_t notes = 0;
    int kinds[5] = {};  // by NoteType, from the last round
    for (auto _ : state) {
        const mivo::Mivo_MidiLoader::ChartContent content = mivo::Mivo_MidiLoader::ReadChart(bytes, "bench");
        mivo::HelperNoteFormat classifier;
        classifier.SetMiniTimeLimits(content.miniNoteTimes);
        int counts[5] = {};
        for (const mivo::NoteData& note : content.notes) {
            ++counts[static_cast<int>(classifier.GetNoteFormat(note, mivo::HelperNoteFormat::NoteType::None).noteType)];
        }
        benchmark::DoNotOptimize(counts);
        std::copy(std::begin(counts), std::end(counts), std::begin(kinds));
        notes = content.notes.size();
    }
    state.counters["notes"] = static_cast<double>(notes);
    state.counters["long"] = kinds[0];
    state.counters["mini"] = kinds[2];
    state.counters["special"] = kinds[3];
    state.counters["bytes"] = static_cast<double>(bytes.size());
    if (notes != kNotes) state.SkipWithError("the chart did not read back as 10,000 notes");
}
BENCHMARK(BM_ReadAndClassifyChart)->Unit(benchmark::kMillisecond);

// The reading alone at the reader's limits, on the main thread when a song is
// chosen: the most notes a chart may have (50,000), and a file just under the
// 2 MB limit (some 240,000 notes, refused for its count once read).
void BM_ReadChartAtTheLimits(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = BuildDenseChart(static_cast<int>(state.range(0)));
    std::size_t notes = 0;
    for (auto _ : state) {
        const mivo::Mivo_MidiLoader::ChartContent content = mivo::Mivo_MidiLoader::ReadChart(bytes, "bench");
        notes = content.notes.size();
        benchmark::DoNotOptimize(notes);
    }
    state.counters["notes"] = static_cast<double>(notes);
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_ReadChartAtTheLimits)->Arg(50000)->Arg(240000)->Unit(benchmark::kMillisecond);

void BM_LoadSongAndClassify(benchmark::State& state) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("mivo_bench_chart_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "Midi");
    {
        std::ofstream out(folder / "Midi" / "dense.mid", std::ios::binary);
        out.write(reinterpret_cast<const char*>(Chart().data()), static_cast<std::streamsize>(Chart().size()));
    }
    {
        mivo::ScopedLogCapture quiet;
        mivo::Resources resources(folder.string());
        mivo::Engine engine(mivo::EngineServices{nullptr, &resources, nullptr});
        engine.GetWorld().CreateObject("ChartReader").AddComponent<mivo::Mivo_MidiLoader>();
        mivo::HelperNoteFormat& classifier =
            engine.GetWorld().CreateObject("Classifier").AddComponent<mivo::HelperNoteFormat>();
        // Two ids by turns, so every load reads the file instead of the cache.
        const mivo::SongInfo songs[2] = {
            mivo::SongInfo(0, "dense_a", "Dense", "dense", "Audio/dense.ogg", "", "Free", 0, false, false),
            mivo::SongInfo(1, "dense_b", "Dense", "dense", "Audio/dense.ogg", "", "Free", 0, false, false),
        };
        int turn = 0;
        for (auto _ : state) {
            if (!mivo::Mivo_MidiLoader::LoadSong(songs[turn])) {
                state.SkipWithError("LoadSong failed");
                break;
            }
            turn ^= 1;
            int kinds = 0;
            for (const mivo::NoteData& note : mivo::Mivo_MidiLoader::GetNoteData()) {
                kinds += static_cast<int>(classifier.GetNoteFormat(note, mivo::HelperNoteFormat::NoteType::None).noteType);
            }
            benchmark::DoNotOptimize(kinds);
            quiet.Clear();
        }
        state.counters["notes"] = static_cast<double>(mivo::Mivo_MidiLoader::GetNoteData().size());
        mivo::Mivo_MidiLoader::ResetForTests();
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LoadSongAndClassify)->Unit(benchmark::kMillisecond);

}  // namespace
