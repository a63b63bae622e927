#pragma once
// Start-up of the program: picks the backend, sets up the scenes and runs them
// until the window closes, the frame limit is reached or the game quits; then
// prints a one-line summary.

#include "app/command_line.h"

namespace mivo {

// Exit status of the program: 0 when the run reached its end as asked.
int RunGame(const CommandLine& options);

}  // namespace mivo
