#pragma once
// The one rule for where a song's files may be read from, used by the chart
// loader and the song player alike:
//   - a built-in song (isLocal false) reads only files of the asset folder, found
//     by resource name through the asset index: "../x", "/etc/x" and the like are
//     refused (Resources refuses such names), whatever the song list says;
//   - a local song reads only what the import chose: its chart at the absolute,
//     normalised path the player picked, and its audio beside that chart with the
//     same name (the import's "<chart folder>/<chart name>.mp3").
// Each answers the absolute path to open, or why not: `refused` for a path the
// rule forbids (worth its own Error line: the content or the import is wrong),
// else a built-in file that is simply not packaged. Nothing is logged here.

#include <optional>
#include <string>
#include <string_view>

namespace mivo {

class Resources;

struct SongFilePath {
    std::optional<std::string> path;
    std::string problem;  // set when path is not
    bool refused = false;
};

// fileData of a built-in song is a resource name under `chartFolder` ("Midi").
SongFilePath SongChartPath(const Resources* resources, std::string_view chartFolder, std::string_view fileData,
                           bool isLocal);

// fileAudio of a built-in song is a resource name with its extension.
SongFilePath SongAudioPath(const Resources* resources, std::string_view fileAudio, std::string_view fileData,
                           bool isLocal);

}  // namespace mivo
