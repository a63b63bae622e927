/*
 * Parses the arguments and, unless they are wrong or ask for help, exits with RunGame's status.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/game_app.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const mivo::CommandLineResult parsed = mivo::ParseCommandLine(args);
    if (!parsed.options) {
        std::fprintf(stderr, "mivocats: %s\nTry 'mivocats --help'.\n", parsed.error.c_str());
        // The same status RunGame gives for a wrong asset folder or song id.
        return 2;
    }
    // Answered before RunGame, so help needs no assets or display.
    if (parsed.options->help) {
        std::fputs(mivo::CommandLineHelp().c_str(), stdout);
        return 0;
    }
    return mivo::RunGame(*parsed.options);
}
