#pragma once
// Start-up of the program: picks the backend, sets up the scenes and runs them
// until the window closes, the frame limit is reached or the game quits; then
// prints a one-line summary.

#include <string>

#include "app/command_line.h"

namespace mivo {

// What a run did, for benchmarks and tools that start the game in-process.
struct RunReport {
    long long frames = 0;
    double gameSeconds = 0;  // virtual time of a headless run, real time in a window
    std::string finalState;
    bool reachedEnd = false;
};

// Exit status of the program: 0 when the run reached its end as asked (the state
// of --until-state / --until-song-end, the frame count, every screenshot).
int RunGame(const CommandLine& options, RunReport* report = nullptr);

}  // namespace mivo
