#pragma once
// The options of `mivocats`, in the usual GNU style: `--name value` or
// `--name=value`; flags take no value.

#include <optional>
#include <string>
#include <vector>

namespace mivo {

// The ranges the options accept; outside them a run could not show anything
// useful (a frame step so long that every note is missed, one so short that a
// song takes hours, a screenshot time no song reaches).
inline constexpr double kMinStep = 0.001;
inline constexpr double kMaxStep = 0.25;
inline constexpr double kMaxScreenshotSeconds = 3600;
inline constexpr int kMinWidth = 90, kMinHeight = 160, kMaxSide = 8192;
// Below 10 frames per second a note jumps a tenth of a second per frame; above
// 1000 the limit no longer limits anything.
inline constexpr int kMinFps = 10, kMaxFps = 1000;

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
    bool gallery = false;            // the UI toolkit's gallery (two pages) instead of the game
    std::string trace;               // empty: no trace; else one JSON line per game event here
    int fps = 0;                     // window frame rate to hold; 0: the display's refresh
    bool calibrate = false;          // the audio offset calibration instead of the game
    std::string script;              // empty: none; else the steps of this file drive the run
    bool noSplash = false;           // start without the splash's loading time
    std::string leftSkin;            // the left cat's character (skin id); empty: the default
    std::string rightSkin;           // the right cat's character
    std::optional<std::string> remoteConfig;  // URL or file of the remote values; unset: the build's address
    std::optional<std::string> analyticsUrl;  // where analytics events are uploaded; unset: the build's address
    int width = 540;
    int height = 960;
    bool sizeAsked = false;  // --size given: the window keeps it even when the screen is smaller
};

struct CommandLineResult {
    std::optional<CommandLine> options;
    std::string error;  // set when options is empty
};

CommandLineResult ParseCommandLine(const std::vector<std::string>& args);
std::string CommandLineHelp();

}  // namespace mivo
