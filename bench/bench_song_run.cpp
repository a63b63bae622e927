// A whole built-in song played headless by the built-in player, as
// `mivocats --headless --autoplay --until-song-end` plays it, measured twice:
//
//   speed   without drawing: simulated song seconds per wall-clock second
//           (target: at least 300 times real time);
//   memory  with drawing and a screenshot every 10 s of the song, in a child
//           process of its own: its peak resident memory (target: under 150 MB).
//
//   bench_song_run [--song ID] [--runs N]     (default: the longest built-in song, 3 runs)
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
#include "catalogue/song_list_file.h"
#include "chart/mivo_midi_loader.h"
#include "platform/resources/resources.h"

namespace {

// The built-in song whose last note ends latest.
std::string LongestSong() {
    const mivo::Resources resources(MIVO_BUILD_ASSET_DIR);
    std::string longest;
    double longestEnd = -1;
    for (std::string_view list : mivo::kSongListNames) {
        for (const mivo::SongInfo& song : mivo::ReadSongList(resources, list)) {
            const auto bytes = resources.LoadBytes(std::string(mivo::Mivo_MidiLoader::MIDI_FOLDER) + "/" + song.fileData);
            if (!bytes) continue;
            for (const mivo::NoteData& note : mivo::Mivo_MidiLoader::ReadChart(*bytes, song.fileData).notes) {
                const double end = note.timeSinceMidiPlayed + note.durationMilliseconds;
                if (end > longestEnd) {
                    longestEnd = end;
                    longest = song.id;
                }
            }
        }
    }
    return longest;
}

mivo::CommandLine Options(const std::string& song, const std::filesystem::path& dataDir) {
    mivo::CommandLine options;
    options.headless = true;
    options.autoplay = true;
    options.song = song;
    options.untilState = "Complete";
    options.assetDir = MIVO_BUILD_ASSET_DIR;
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
    for (int second = 10; second <= 600; second += 10)
        options.screenshots.push_back({double(second), (folder / ("shot" + std::to_string(second) + ".png")).string()});
    mivo::RunReport report;
    mivo::RunGame(options, &report);
    std::filesystem::remove_all(folder);
    // Screenshots past the end of the song are never taken; that is expected here.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("memory: %s with drawing and %d screenshots: peak resident %.1f MB (target < 150 MB)\n", song.c_str(),
                int(report.gameSeconds / 10), usage.ru_maxrss / 1024.0);
    return report.finalState == "Complete" ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string song;
    int runs = 3;
    bool memoryOnly = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--song" && i + 1 < argc) song = argv[++i];
        else if (arg == "--runs" && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--memory-child") memoryOnly = true;
        else {
            std::fprintf(stderr, "usage: bench_song_run [--song ID] [--runs N]\n");
            return 2;
        }
    }
    if (song.empty()) song = LongestSong();
    if (memoryOnly) return MemoryRun(song);

    // Memory first, in a child process, so the figure is the run's own.
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        execl(argv[0], argv[0], "--memory-child", "--song", song.c_str(), static_cast<char*>(nullptr));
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
    std::printf("speed: %s without drawing: median %.0f x real time (target >= 300 x)\n", song.c_str(),
                ratios[ratios.size() / 2]);
    return ok ? 0 : 1;
}
