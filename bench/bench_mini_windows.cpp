// The cost of mini windows: a chart of 100,000 mini windows and 100,000 short lane
// notes, half of them inside a window. Classification must stay near linear in the
// chart's size: this chart is what an author's tool or a bad export can produce.
//
//   BM_ClassifyMiniWindowChart   the scene classifier given the chart's windows, then
//                                the NoteFormat of every note (what the note
//                                generator does on the first frame of the song)
//   BM_ReportMiniWindowChart     the whole chart report (read, classify, warnings),
//                                what `mivocats-chart` does before it prints
//   BM_GameStartOnMiniWindowChart  the game headless from start until the song can
//                                be played (ActionPhase: chart loaded, notes built),
//                                with the largest chart of this kind the game plays
//                                (25,000 windows + 25,000 notes) standing in for the
//                                first built-in song's, and the same run on the
//                                song's own chart for comparison

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/command_line.h"
#include "app/game_app.h"

#include "chart/chart_report.h"
#include "chart/helper_note_format.h"
#include "chart/mivo_midi_loader.h"
#include "platform/log/platform_log.h"
#include "platform/midi/midi_file_writer.h"

namespace {

constexpr int kNotes = 100000;
constexpr int kWindows = 100000;
constexpr int kGameSizedPairs = 25000;  // windows and notes: the game's limit in all
constexpr std::uint32_t kStep = 20;  // ticks between notes
constexpr int kA7 = 93;
constexpr int kLaneNumbers[6] = {101, 100, 99, 98, 97, 96};

// `pairs` notes and windows: window i covers note i (even i) or sits between notes i
// and i+1 (odd i).
std::vector<std::uint8_t> BuildMiniWindowChart(int pairs) {
    mivo::MidiFileWriter writer(480);
    writer.AddTrack();  // tempo and windows
    writer.AddTrack();  // lane notes
    writer.AddTempo(0, 0, 480000);
    for (int i = 0; i < pairs; ++i) {
        const std::uint32_t tick = static_cast<std::uint32_t>(i) * kStep;
        writer.AddNote(1, tick, 5, 0, kLaneNumbers[i % 6], 90);
    }
    for (int i = 0; i < pairs; ++i) {
        const std::uint32_t tick = static_cast<std::uint32_t>(i) * kStep + (i % 2 ? 10 : 0);
        writer.AddNote(0, tick, 5, 0, kA7, 100);
    }
    return writer.Build(true);
}

const std::vector<std::uint8_t>& Chart() {
    static const std::vector<std::uint8_t> bytes = BuildMiniWindowChart(kNotes);
    static_assert(kNotes == kWindows);
    return bytes;
}

void BM_ClassifyMiniWindowChart(benchmark::State& state) {
    const mivo::Mivo_MidiLoader::ChartContent content = mivo::Mivo_MidiLoader::ReadChart(Chart(), "bench");
    int mini = 0;
    for (auto _ : state) {
        mivo::HelperNoteFormat classifier;
        classifier.SetMiniTimeLimits(content.miniNoteTimes);
        mini = 0;
        for (const mivo::NoteData& note : content.notes) {
            mini += classifier.GetNoteFormat(note, mivo::HelperNoteFormat::NoteType::None).noteType ==
                    mivo::HelperNoteFormat::NoteType::Mini;
        }
        benchmark::DoNotOptimize(mini);
    }
    state.counters["notes"] = static_cast<double>(content.notes.size());
    state.counters["windows"] = static_cast<double>(content.miniNoteTimes.size());
    state.counters["mini"] = mini;
    if (content.notes.size() != kNotes || content.miniNoteTimes.size() != kWindows || mini != kNotes / 2) {
        state.SkipWithError("the chart did not read back as 100,000 notes (half mini) and 100,000 windows");
    }
}
BENCHMARK(BM_ClassifyMiniWindowChart)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ReportMiniWindowChart(benchmark::State& state) {
    std::size_t warnings = 0;
    for (auto _ : state) {
        const mivo::ChartReport report = mivo::ChartReport::FromBytes(Chart(), "bench");
        warnings = report.Warnings().size();
        benchmark::DoNotOptimize(warnings);
    }
    state.counters["warnings"] = static_cast<double>(warnings);
}
BENCHMARK(BM_ReportMiniWindowChart)->Unit(benchmark::kMillisecond)->Iterations(1);

// A copy of the build's assets whose first song has the mini-window chart, or its own.
std::filesystem::path AssetsWithChart(bool miniWindowChart) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("mivo_bench_mini_" + std::to_string(::getpid()) + (miniWindowChart ? "_mini" : "_own"));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::filesystem::copy(MIVO_BUILD_ASSET_DIR, folder / "assets", std::filesystem::copy_options::recursive);
    if (miniWindowChart) {
        const std::vector<std::uint8_t> chart = BuildMiniWindowChart(kGameSizedPairs);
        std::ofstream out(folder / "assets" / "Midi" / "paw_practice.mid", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(chart.data()), static_cast<std::streamsize>(chart.size()));
    }
    return folder;
}

void BM_GameStartOnMiniWindowChart(benchmark::State& state) {
    const bool mini = state.range(0) == 1;
    const std::filesystem::path folder = AssetsWithChart(mini);
    mivo::RunReport report;
    for (auto _ : state) {
        std::filesystem::remove_all(folder / "data");
        mivo::CommandLine options;
        options.headless = true;
        options.song = "paw_practice";
        options.untilState = "ActionPhase";
        options.frames = 1200;
        options.assetDir = (folder / "assets").string();
        options.dataDir = (folder / "data").string();
        options.logLevel = "none";
        mivo::RunGame(options, &report);
    }
    std::filesystem::remove_all(folder);
    state.SetLabel(mini ? "25k windows + 25k notes" : "the song's own chart");
    state.counters["frames"] = static_cast<double>(report.frames);
    if (report.finalState != "ActionPhase") state.SkipWithError("the game did not reach ActionPhase");
}
BENCHMARK(BM_GameStartOnMiniWindowChart)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
