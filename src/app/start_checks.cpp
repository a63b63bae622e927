/*
 * Checks in order that the folder exists, that it holds the required files and, if a song was
 * asked for, that the song lists contain it. The first check that fails supplies the message, and
 * an empty result means the start may go on. The order matters, as the later checks read resources
 * from the folder that the earlier ones have looked at.
 */
#include "app/start_checks.h"

#include <filesystem>
#include <set>
#include <vector>

#include "catalogue/song_list_file.h"
#include "platform/log/platform_log.h"
#include "platform/resources/resources.h"

namespace mivo {

namespace {

// Gathers the missing names before answering, so one message lists them together, separated by
// commas.
std::optional<std::string> CheckRequiredAssets(const std::string& folder, const Resources& resources) {
    std::vector<std::string> missing;
    for (const char* name : kRequiredAssets) {
        if (!resources.Exists(name)) missing.emplace_back(name);
    }
    if (missing.empty()) return std::nullopt;
    std::string list;
    for (const std::string& name : missing) list += (list.empty() ? "" : ", ") + name;
    return "'" + folder + "' is not the game's asset folder: it has no " + list +
           " (--assets names the built assets folder, e.g. build/assets)";
}

std::optional<std::string> CheckSongId(const std::string& songId, const Resources& resources) {
    std::vector<std::string> ids;
    std::set<std::string> seen;
    {
        // Broken lists are reported when the game reads them; here only the ids count.
        ScopedLogCapture quiet;
        for (std::string_view listName : kSongListNames) {
            for (const SongInfo& song : ReadSongList(resources, listName)) {
                // An id found in two lists is offered once in the message, and songs without an id
                // are left out. An empty request therefore cannot match in this loop and is
                // settled after it.
                if (song.id.empty() || !seen.insert(song.id).second) continue;
                if (song.id == songId) return std::nullopt;
                ids.push_back(song.id);
            }
        }
    }
    if (songId.empty() && !ids.empty()) return std::nullopt;
    // Without a single usable id there is nothing to suggest, whichever song was asked for.
    if (ids.empty()) return std::string("the song lists hold no song to play");
    std::string list;
    for (const std::string& id : ids) list += (list.empty() ? "" : ", ") + id;
    return "no built-in song with the id '" + songId + "'; the songs are: " + list;
}

}  // namespace

std::optional<std::string> CheckAssetsAndSong(const std::string& folder, const std::optional<std::string>& songId) {
    std::error_code error;
    // The error_code form returns false instead of throwing when the path cannot be examined.
    if (!std::filesystem::is_directory(folder, error)) {
        return "no asset folder at '" + folder + "' (--assets names the game's assets folder, e.g. build/assets)";
    }
    const Resources resources(folder);
    if (auto wrong = CheckRequiredAssets(folder, resources)) return wrong;
    if (songId) return CheckSongId(*songId, resources);
    return std::nullopt;
}

}  // namespace mivo
