/*
 * Turns the program's arguments into a CommandLine or an error text, and supplies the help text.
 * ParseCommandLine looks up each name in two tables, plain flags and options with a value, whose
 * handlers write into one local CommandLine. The small parsers above it check a value's form and,
 * where there is one, its range. The first refusal ends the parse and returns no options at all.
 * Arguments are handled from left to right, so a repeated option keeps its last value, except
 * --screenshot, which collects them.
 */
#include "app/command_line.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <cmath>
#include <functional>
#include <map>

#include "core/game_state.h"

namespace mivo {
namespace {

// The whole text has to be the number: "12x" stops at the x and is refused, and so are an empty
// text, a leading space and a leading plus sign, which from_chars does not take. `out` may already
// be changed when the result is false, as "12x" leaves 12 in it.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* first = text.data();
    const char* last = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(first, last, out);
    return ec == std::errc() && ptr == last;
}

// Takes the extension in either case but wants a name before it: "shot.PNG" passes, while ".png"
// and "out/.png" do not. The length check also keeps the index size - 5 valid.
bool EndsWithPng(const std::string& path) {
    if (path.size() <= 4) return false;
    std::string extension = path.substr(path.size() - 4);
    // tolower is undefined for negative values, which a plain char can hold for non-ASCII bytes,
    // hence the cast.
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".png" && path[path.size() - 5] != '/';
}

// Splits at the first colon, so the path may contain more of them: "2.5:out/a:b.png" gives 2.5 s
// and "out/a:b.png". `out` is written only on success.
bool ParseScreenshot(const std::string& value, ScreenshotRequest& out) {
    const auto colon = value.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == value.size()) return false;
    double seconds = 0;
    // from_chars also reads "nan" and "inf". A NaN would slip through both range comparisons, as
    // each is false for it, so isfinite is what stops it.
    if (!ParseNumber(value.substr(0, colon), seconds) || !std::isfinite(seconds) || seconds < 0 ||
        seconds > kMaxScreenshotSeconds) {
        return false;
    }
    std::string path = value.substr(colon + 1);
    // Only PNG is written: a name promising another type would hold the wrong data.
    if (!EndsWithPng(path)) return false;
    out = {seconds, std::move(path)};
    return true;
}

// "540x960" gives 540 and 960; "1x2x3" fails because "2x3" is not a number. Width and height are
// written before the range is checked, so a caller must not use them after a false result.
bool ParseSize(const std::string& value, int& width, int& height) {
    const auto x = value.find('x');
    if (x == std::string::npos) return false;
    return ParseNumber(value.substr(0, x), width) && ParseNumber(value.substr(x + 1), height) &&
           width >= kMinWidth && height >= kMinHeight && width <= kMaxSide && height <= kMaxSide;
}

// %g drops needless zeros, so a hint says 3600 where std::to_string would say 3600.000000. With
// its six significant digits the text fits the buffer for any double.
std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

}  // namespace

// Accepts both "--name=value" and "--name value". The result holds either the options and an empty
// error, or no options and the reason.
CommandLineResult ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine options;
    using ValueHandler = std::function<bool(const std::string&)>;
    // --until-song-end is a shorthand that fills the same field as --until-state below, so the
    // later of the two on the line wins.
    const std::map<std::string, std::function<void()>> flags = {
        {"--help", [&] { options.help = true; }},
        {"-h", [&] { options.help = true; }},
        {"--headless", [&] { options.headless = true; }},
        {"--until-song-end", [&] { options.untilState = "Complete"; }},
        {"--autoplay", [&] { options.autoplay = true; }},
        {"--demo", [&] { options.demo = true; }},
        {"--gallery", [&] { options.gallery = true; }},
        {"--calibrate", [&] { options.calibrate = true; }},
        {"--no-splash", [&] { options.noSplash = true; }},
    };
    // Each handler returns whether it accepts the value. Many store it before judging it, which
    // does no harm because a false result discards all the options.
    const std::map<std::string, ValueHandler> valued = {
        {"--frames", [&](const std::string& v) { return ParseNumber(v, options.frames) && options.frames >= 0; }},
        {"--step",
         [&](const std::string& v) {
             // Here a NaN fails both comparisons and is refused, so no separate finite check is
             // needed.
             return ParseNumber(v, options.step) && options.step >= kMinStep && options.step <= kMaxStep;
         }},
        {"--screenshot",
         [&](const std::string& v) {
             ScreenshotRequest request;
             if (!ParseScreenshot(v, request)) return false;
             options.screenshots.push_back(request);
             return true;
         }},
        {"--data-dir", [&](const std::string& v) { options.dataDir = v; return !v.empty(); }},
        {"--assets", [&](const std::string& v) { options.assetDir = v; return !v.empty(); }},
        {"--log-level",
         [&](const std::string& v) {
             options.logLevel = v;
             return v == "none" || v == "debug" || v == "warning" || v == "error" || v == "verbose";
         }},
        {"--size", [&](const std::string& v) { return options.sizeAsked = ParseSize(v, options.width, options.height); }},
        {"--fps", [&](const std::string& v) { return ParseNumber(v, options.fps) && options.fps >= kMinFps && options.fps <= kMaxFps; }},
        {"--song", [&](const std::string& v) { options.song = v; return !v.empty(); }},
        {"--trace", [&](const std::string& v) { options.trace = v; return !v.empty(); }},
        {"--script", [&](const std::string& v) { options.script = v; return !v.empty(); }},
        {"--left-skin", [&](const std::string& v) { options.leftSkin = v; return !v.empty(); }},
        {"--right-skin", [&](const std::string& v) { options.rightSkin = v; return !v.empty(); }},
        {"--remote-config", [&](const std::string& v) { options.remoteConfig = v; return true; }},
        // An empty address turns the upload off for this run, whatever the build says.
        {"--analytics-url",
         [&](const std::string& v) {
             // The test covers only the start of the address and is case-sensitive.
             options.analyticsUrl = v;
             return v.empty() || v.starts_with("http://") || v.starts_with("https://");
         }},
        {"--until-state", [&](const std::string& v) { options.untilState = v; GameState state{};
             // The parsed state serves only as a check that the name exists; the options keep the
             // text.
             return GameStateFromName(v, state); }},
    };
    // What a refused value must look like, told with the refusal.
    const std::map<std::string, std::string> expected = {
        {"--frames", "a whole number from 0"},
        {"--step", "seconds from " + Number(kMinStep) + " to " + Number(kMaxStep)},
        {"--screenshot", "SECONDS:FILE.png, seconds from 0 to " + Number(kMaxScreenshotSeconds)},
        {"--log-level", "none, debug, warning, error or verbose"},
        {"--size", "WIDTHxHEIGHT from " + std::to_string(kMinWidth) + "x" + std::to_string(kMinHeight) + " to " +
                       std::to_string(kMaxSide) + "x" + std::to_string(kMaxSide)},
        {"--until-state", "a game state such as Complete, Failed or ShowRevive"},
        {"--analytics-url", "an http:// or https:// address, or nothing"},
        {"--fps", "frames per second from " + std::to_string(kMinFps) + " to " + std::to_string(kMaxFps)},
    };

    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> value;
        // Only long names are split at "=", so "-h=1" stays whole and ends as an unknown option.
        if (name.starts_with("--")) {
            const auto eq = name.find('=');
            // The first "=" divides, so the value may hold others: "--data-dir=a=b" names the
            // folder "a=b".
            if (eq != std::string::npos) {
                value = name.substr(eq + 1);
                name = name.substr(0, eq);
            }
        }
        if (auto flag = flags.find(name); flag != flags.end()) {
            // The optional tells "no value" from "empty value", so "--headless=" is refused too.
            if (value) return {std::nullopt, "option " + name + " takes no value"};
            flag->second();
            continue;
        }
        auto handler = valued.find(name);
        // Names the argument as typed, with any "=value" part. A stray word without dashes ends
        // here as well, since there are no positional arguments.
        if (handler == valued.end()) return {std::nullopt, "unknown option: " + args[i]};
        if (!value) {
            if (i + 1 >= args.size()) return {std::nullopt, "option " + name + " needs a value"};
            // Moves the loop past the value. The next argument is taken whatever it looks like:
            // "--song --demo" asks for a song called "--demo".
            value = args[++i];
        }
        if (!handler->second(*value)) {
            // Options that only refuse an empty value, such as --song, have no entry here, and
            // their message goes without the hint.
            const auto hint = expected.find(name);
            return {std::nullopt, "bad value for " + name + ": '" + *value + "'" +
                                      (hint == expected.end() ? "" : " (expected " + hint->second + ")")};
        }
    }
    // Reached only when the whole list was accepted. --help does not cut the parse short, so an
    // unknown option after it still gives an error.
    return {options, ""};
}

// The limits and defaults are typed out in this text, while the refusal hints are built from the
// constants. A changed limit therefore has to be changed here by hand as well.
std::string CommandLineHelp() {
    return "Usage: mivocats [OPTION]...\n"
           "Mivo Cats, a rhythm game for two cats and two fingers.\n"
           "\n"
           "  --song ID                play the built-in song ID, from now on the current song\n"
           "                           (default: the current song)\n"
           "  --until-song-end         stop when the song is complete (--until-state Complete)\n"
           "  --until-state STATE      stop when the game reaches STATE (e.g. ShowRevive)\n"
           "  --autoplay               the built-in player plays the song\n"
           "  --demo                   show the engine demo scene instead of the game\n"
           "  --gallery                show every piece of the UI toolkit, on two pages, instead of the game\n"
           "  --calibrate              measure the audio offset (tap in time, then line up a bar)\n"
           "  --fps N                  hold the window at N frames per second (default: the display's)\n"
           "  --trace FILE             write one JSON line per game event to FILE\n"
           "  --script FILE            play the steps of FILE (tap, key, hold, wait-state ...;\n"
           "                           see the README); a failed step ends the run with status 1\n"
           "  --left-skin ID           the left cat's character (skin), e.g. ginger; an unknown\n"
           "                           one keeps the cat's own look and logs an error\n"
           "  --right-skin ID          the right cat's character (skin)\n"
           "  --remote-config URL|FILE the remote values: an http(s) address or a JSON file\n"
           "                           (default: the build's address; an empty text fetches nothing)\n"
           "  --analytics-url URL      upload analytics events to URL (http or https; empty: no upload;\n"
           "                           default: the build's MIVO_ANALYTICS_URL, usually none)\n"
           "  --no-splash              start without the start-up screen's 2 s (--song and the\n"
           "                           demo, gallery and calibration scenes never show it)\n"
           "  --headless               run without a window or sound card (virtual time)\n"
           "  --frames N               stop after N frames\n"
           "  --step SECONDS           frame time of a headless run, 0.001 to 0.25 (default 1/60)\n"
           "  --screenshot S:FILE.png  save the frame at S seconds (0 to 3600) as a PNG (repeatable)\n"
           "  --data-dir DIR           where saved progress lives (default: per-user folder)\n"
           "  --assets DIR             where the game's assets are (default: beside the program)\n"
           "  --log-level LEVEL        none, debug, warning, error or verbose (default error);\n"
           "                           none prints the summary line only\n"
           "  --size WxH               window or screenshot size in pixels, 90x160 to 8192x8192\n"
           "                           (default 540x960, smaller on a low screen)\n"
           "  -h, --help               show this help and exit\n"
           "\n"
           "A headless run that waits for a state stops as soon as that state can no\n"
           "longer come (the round ended Complete or Failed, or nobody plays), and after\n"
           "600 s of game time at the latest. SIGINT and SIGTERM stop any run cleanly.\n"
           "Exit status: 0 the run ended as asked, 1 it stopped early (or a script step\n"
           "failed), 2 bad options, script, assets, song or no display, 128 + N stopped\n"
           "by signal N.\n";
}

}  // namespace mivo
