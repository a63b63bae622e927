#pragma once
// The options of `mivocats`, in the usual GNU style: `--name value` or
// `--name=value`; flags take no value.

#include <optional>
#include <string>
#include <vector>

namespace mivo {

struct ScreenshotRequest {
    double atSeconds = 0;
    std::string path;
};

struct CommandLine {
    bool help = false;
    bool headless = false;
    long long frames = -1;  // -1: run until the game or the window ends
    double step = 1.0 / 60;  // headless frame time
    std::vector<ScreenshotRequest> screenshots;
    std::string dataDir;    // empty: the platform's per-user folder
    std::string assetDir;   // empty: "assets" beside the executable
    std::string logLevel = "error";
    std::optional<std::string> song;  // play this song (empty text: the first one)
    std::string untilState;          // stop when the game enters this state ("Complete": --until-song-end)
    bool autoplay = false;           // the built-in player steers the cats
    bool demo = false;               // the engine demo scene instead of the game
    std::string trace;               // empty: no trace; else one JSON line per game event here
    int fps = 0;                     // window frame rate to hold; 0: the display's refresh
    bool calibrate = false;          // the audio offset calibration instead of the game
    int width = 540;
    int height = 960;
};

struct CommandLineResult {
    std::optional<CommandLine> options;
    std::string error;  // set when options is empty
};

CommandLineResult ParseCommandLine(const std::vector<std::string>& args);
std::string CommandLineHelp();

}  // namespace mivo
