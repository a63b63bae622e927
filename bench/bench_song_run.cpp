// A whole built-in song played headless by the built-in player, as
// `mivocats --headless --autoplay --until-song-end` plays it, measured twice:
//
//   speed   without drawing: simulated song seconds per wall-clock second
//           (target: at least 300 times real time);
//   memory  with drawing and a screenshot every 10 s of the song, in a child
//           process of its own: its peak resident memory (target: under 150 MB).
//
//   bench_song_run [--song ID] [--runs N]     (default: the longest built-in song, 3 runs)
//   bench_song_run --long-chart [--runs N]    the generated 10-minute chart (long_chart_song.h)
//   bench_song_run --write-long-chart DIR     only writes that song under DIR and prints how to play it
//   bench_song_run --write-long-chart-ogg DIR the same with an Ogg tone as its audio (the window streams it)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/game_app.h"
#include "built_in_songs.h"
#include "long_chart_song.h"

namespace {

// The asset folder the runs play from: the build's, or a generated song's.
std::string g_assetDir = MIVO_BUILD_ASSET_DIR;

mivo::CommandLine Options(const std::string& song, const std::filesystem::path& dataDir) {
    mivo::CommandLine options;
    options.headless = true;
    options.autoplay = true;
    options.song = song;
    options.untilState = "Complete";
    options.assetDir = g_assetDir;
    options.dataDir = dataDir.string();
    options.logLevel = "none";
    return options;
}

std::filesystem::path FreshFolder(const std::string& name) {
    auto path = std::filesystem::temp_directory_path() / ("mivo-bench-" + name + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    return path;
}

int MemoryRun(const std::string& song) {
    const auto folder = FreshFolder("memory");
    mivo::CommandLine options = Options(song, folder / "data");
    // A screenshot every 10 s while the song plays (the run waits for each one).
    const double songSeconds = mivo::bench::SongStatsOf(g_assetDir, song).lastEndMs / 1000;
    for (int second = 10; second <= songSeconds; second += 10)
        options.screenshots.push_back({double(second), (folder / ("shot" + std::to_string(second) + ".png")).string()});
    mivo::RunReport report;
    mivo::RunGame(options, &report);
    std::filesystem::remove_all(folder);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("memory: %s with drawing and %zu screenshots: peak resident %.1f MB (target < 150 MB)\n", song.c_str(),
                options.screenshots.size(), usage.ru_maxrss / 1024.0);
    return report.finalState == "Complete" ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string song;
    int runs = 3;
    bool memoryOnly = false;
    bool longChart = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--song" && i + 1 < argc) song = argv[++i];
        else if (arg == "--assets" && i + 1 < argc) g_assetDir = argv[++i];
        else if (arg == "--long-chart") longChart = true;
        else if ((arg == "--write-long-chart" || arg == "--write-long-chart-ogg") && i + 1 < argc) {
            const auto audio = arg == "--write-long-chart-ogg" ? mivo::bench::LongChartAudio::OggTone
                                                                : mivo::bench::LongChartAudio::SilentWav;
            const auto generated = mivo::bench::WriteLongChartSong(argv[++i], MIVO_BUILD_ASSET_DIR, 600, audio);
            std::printf("%d notes (%d long), %.1f s: mivocats --assets %s --song %s\n", generated.notes,
                        generated.longNotes, generated.seconds, generated.assetDir.c_str(), generated.id.c_str());
            return 0;
        }
        else if (arg == "--runs" && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--memory-child") memoryOnly = true;
        else {
            std::fprintf(stderr, "usage: bench_song_run [--song ID | --long-chart] [--runs N]\n");
            return 2;
        }
    }
    if (memoryOnly) return MemoryRun(song);
    const auto songFolder = FreshFolder("song");
    if (longChart) {
        const auto generated = mivo::bench::WriteLongChartSong(songFolder, MIVO_BUILD_ASSET_DIR);
        song = generated.id;
        g_assetDir = generated.assetDir;
        std::printf("generated chart: %d notes (%d long) in %.1f s\n", generated.notes, generated.longNotes,
                    generated.seconds);
    }
    if (song.empty()) song = mivo::bench::LongestSong(g_assetDir).id;

    // Memory first, in a child process, so the figure is the run's own.
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        execl(argv[0], argv[0], "--memory-child", "--song", song.c_str(), "--assets", g_assetDir.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;

    std::vector<double> ratios;
    for (int run = 0; run < runs; ++run) {
        const auto folder = FreshFolder("speed");
        mivo::RunReport report;
        const auto start = std::chrono::steady_clock::now();
        mivo::RunGame(Options(song, folder), &report);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::filesystem::remove_all(folder);
        ok = ok && report.finalState == "Complete";
        ratios.push_back(report.gameSeconds / wall);
        std::printf("speed: run %d: %.1f song seconds in %.3f s of wall time = %.0f x real time\n", run + 1,
                    report.gameSeconds, wall, report.gameSeconds / wall);
    }
    std::sort(ratios.begin(), ratios.end());
    std::printf("speed: %s without drawing: median %.0f x real time (target >= 300 x; the long chart: >= 600 x)\n",
                song.c_str(), ratios[ratios.size() / 2]);
    std::filesystem::remove_all(songFolder);
    return ok ? 0 : 1;
}
