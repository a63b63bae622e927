/*
 * Decides which absolute path a song's chart or audio may be opened from, and explains when there
 * is none. Built-in songs go through the asset index by name, while local songs have their paths
 * checked by form alone, without touching the disk. The result keeps a forbidden path apart from a
 * packaged file that is merely absent, so callers can report the two differently.
 */
#include "platform/resources/song_files.h"

#include <filesystem>

#include "platform/resources/resources.h"

namespace mivo {
namespace {

namespace fs = std::filesystem;

// Why a local path is not one the import could have chosen, or nullptr.
const char* LocalPathProblem(std::string_view path) {
    if (path.empty()) return "it is empty";
    // Functions that take C strings stop at a NUL, so the path opened would differ from the one
    // checked.
    if (path.find('\0') != std::string_view::npos) return "it contains a NUL byte";
    if (!Resources::IsAbsolutePath(path)) return "it is not an absolute path";
    const fs::path given{std::string(path)};
    for (const fs::path& part : given) {
        if (part == "." || part == "..") return "it has a '.' or '..' part";
    }
    if (given.lexically_normal() != given) return "it is not in its plain form";
    // A path ending in a separator, such as "/songs/", has no file name.
    if (!given.has_filename()) return "it names a folder";
    return nullptr;
}

SongFilePath Refused(std::string problem) { return SongFilePath{std::nullopt, std::move(problem), true}; }

SongFilePath BuiltIn(const Resources* resources, const std::string& name) {
    // Checked before `resources`, so a bad name counts as refused even without packaged assets,
    // and PathOf never sees it or logs its own warning.
    if (const char* problem = Resources::NameProblem(name)) {
        return Refused("a built-in song reads only packaged assets, and '" + name + "' is refused: " + problem);
    }
    if (!resources) return {std::nullopt, "there are no packaged assets to read '" + name + "' from", false};
    if (std::optional<std::string> path = resources->PathOf(name)) return {std::move(path), "", false};
    return {std::nullopt, "no packaged asset named '" + name + "'", false};
}

}  // namespace

SongFilePath SongChartPath(const Resources* resources, std::string_view chartFolder, std::string_view fileData,
                           bool isLocal) {
    // The joined name is checked as a whole: "Midi" with an empty fileData gives "Midi/", which is
    // refused for its empty segment.
    if (!isLocal) return BuiltIn(resources, std::string(chartFolder) + "/" + std::string(fileData));
    if (const char* problem = LocalPathProblem(fileData)) {
        return Refused("the chart path '" + std::string(fileData) + "' of a local song is refused: " + problem);
    }
    // The file may still be absent; the caller finds out when opening it.
    return {std::string(fileData), "", false};
}

SongFilePath SongAudioPath(const Resources* resources, std::string_view fileAudio, std::string_view fileData,
                           bool isLocal) {
    if (!isLocal) return BuiltIn(resources, std::string(fileAudio));
    const char* problem = LocalPathProblem(fileAudio);
    // The audio is judged by its place beside the chart, so the chart path must pass the same
    // checks first.
    if (!problem && LocalPathProblem(fileData)) problem = "its chart path is refused";
    if (!problem) {
        const fs::path audio{std::string(fileAudio)};
        const fs::path chart{std::string(fileData)};
        // "/m/a.mp3" fits "/m/a.mid": same folder "/m", same stem "a". The chart's own path would
        // pass this test as well, hence the separate comparison after it.
        if (audio.parent_path() != chart.parent_path() || audio.stem() != chart.stem()) {
            problem = "it is not beside the chart with the chart's name";
        } else if (audio == chart) {
            problem = "it is the chart itself";
        }
    }
    if (problem) {
        return Refused("the audio path '" + std::string(fileAudio) + "' of a local song is refused: " + problem);
    }
    return {std::string(fileAudio), "", false};
}

}  // namespace mivo
