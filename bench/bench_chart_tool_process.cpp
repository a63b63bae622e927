// The chart authors' command as a script runs it: the whole process of
// `mivocats-chart --json CHART` (start, read, classify, print, exit) on a generated
// chart, standard output and standard error to /dev/null.
//
//   bench_chart_tool_process [--notes N] [--runs R] [--table] [--tool PATH]
//   bench_chart_tool_process [--notes N] --write-chart FILE   (only writes the chart, for perf stat)
//
// Prints the median and best wall time of R runs (default 20) and the largest
// resident set size, for a chart of N lane notes (default 20,000) at 16th-note
// steps with a mini window every 64 notes and a special signal every 100. --table
// times the readable table instead of the JSON; --tool times another build of
// the command (an older one, for a before-and-after figure).

#include <sys/resource.h>
#include <sys/wait.h>
#include <spawn.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/midi/midi_file_writer.h"

extern char** environ;

namespace {

constexpr int kLaneNumbers[6] = {101, 100, 99, 98, 97, 96};

std::vector<std::uint8_t> BuildChart(int notes) {
    mivo::MidiFileWriter writer(480);
    writer.AddTrack();  // tempo and signals
    writer.AddTrack();  // lane notes
    writer.AddTempo(0, 0, 500000);
    constexpr std::uint32_t kStep = 120;
    for (int i = 0; i < notes; ++i) {
        const std::uint32_t tick = static_cast<std::uint32_t>(i) * kStep;
        const bool isLong = i % 7 == 0;
        const int lane = (i * 5 + (isLong ? 2 : 0)) % 6;
        writer.AddNote(1, tick, isLong ? 480 : 60, 0, kLaneNumbers[lane], 20 + (i * 37) % 108);
        if (i % 64 == 0) writer.AddNote(0, tick, kStep * 16, 0, 93, 100);
        if (i % 100 == 50) writer.AddNote(0, tick, 10, 0, 102, 100);
    }
    return writer.Build(true);
}

struct RunResult {
    double wallMs = 0;
    long maxRssKb = 0;
    int status = -1;
};

RunResult RunOnce(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    RunResult result;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return result;
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    result.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    result.maxRssKb = usage.ru_maxrss;
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    posix_spawn_file_actions_destroy(&actions);
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    int notes = 20000;
    int runs = 20;
    bool table = false;
    std::string tool = MIVO_CHART_TOOL;
    std::string writeChart;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--notes" && i + 1 < argc) {
            notes = std::atoi(argv[++i]);
        } else if (arg == "--runs" && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--table") {
            table = true;
        } else if (arg == "--tool" && i + 1 < argc) {
            tool = argv[++i];
        } else if (arg == "--write-chart" && i + 1 < argc) {
            writeChart = argv[++i];
        } else {
            std::fprintf(stderr,
                         "usage: bench_chart_tool_process [--notes N] [--runs R] [--table] [--tool PATH]"
                         " [--write-chart FILE]\n");
            return 2;
        }
    }
    const std::vector<std::uint8_t> bytes = BuildChart(notes);
    const std::filesystem::path chart =
        !writeChart.empty() ? std::filesystem::path(writeChart)
                            : std::filesystem::temp_directory_path() / ("mivo_bench_tool_" + std::to_string(::getpid()) + ".mid");
    {
        std::ofstream out(chart, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    if (!writeChart.empty()) return 0;
    std::vector<std::string> args = {tool};
    if (!table) args.push_back("--json");
    args.push_back(chart.string());

    std::vector<double> times;
    long maxRss = 0;
    for (int i = 0; i < runs; ++i) {
        const RunResult run = RunOnce(args);
        // 1 is a chart the game refuses (too many notes) that the tool still reports.
        if (run.status != 0 && run.status != 1) {
            std::fprintf(stderr, "mivocats-chart exited with %d\n", run.status);
            std::filesystem::remove(chart);
            return 1;
        }
        times.push_back(run.wallMs);
        maxRss = std::max(maxRss, run.maxRssKb);
    }
    std::filesystem::remove(chart);
    std::sort(times.begin(), times.end());
    std::printf("mivocats-chart %s on %d notes (%zu bytes): median %.1f ms, best %.1f ms over %d runs, max RSS %.1f MB\n",
                table ? "(table)" : "--json", notes, bytes.size(), times[times.size() / 2], times.front(), runs,
                static_cast<double>(maxRss) / 1024.0);
    return 0;
}
