#include "catalogue/song_list_file.h"

#include <algorithm>
#include <map>
#include <string>

#include "catalogue/local_song.h"
#include "platform/log/platform_log.h"
#include "platform/resources/json_fields.h"
#include "platform/resources/resources.h"

namespace mivo {
namespace {

// What a packaged song must be to be played and to keep its progress; repairs what
// can be repaired, and answers false for a song to leave out. One line per problem.
bool CheckSong(SongInfo& song, const std::string& context, std::map<std::string, std::size_t>& firstWithId,
               std::size_t position) {
    if (song.id.empty()) {
        // Its best score and unlock would be kept under a key shared by every such song.
        PlatformLog::Warning(context + ": field 'id' is missing or empty; song left out");
        return false;
    }
    if (IsLocalSongId(song.id)) {
        // That namespace belongs to imported songs: their progress must never meet a built-in song's.
        PlatformLog::Warning(context + ": field 'id' \"" + song.id + "\" starts with \"" +
                             std::string(kLocalSongIdPrefix) + "\", which only imported songs use; song left out");
        return false;
    }
    const auto [first, isNew] = firstWithId.emplace(song.id, position);
    if (!isNew) {
        PlatformLog::Warning(context + ": field 'id' \"" + song.id + "\" is already the id of song " +
                             std::to_string(first->second) + "; this copy is left out");
        return false;
    }
    if (song.isLocal) {
        // Only an import makes a local song; a packaged one reads packaged files.
        PlatformLog::Warning(context + ": field 'isLocal' is true, but a song list holds built-in songs; read as false");
        song.isLocal = false;
    }
    if (!(song.previewStart >= 0)) {
        PlatformLog::Warning(context + ": field 'previewStart' is " + std::to_string(song.previewStart) +
                             ", before the start of the song; using 0");
        song.previewStart = 0;
    }
    if (!song.unlockType.empty() && song.unlockType != SongInfo::UNLOCK_FREE &&
        song.unlockType != SongInfo::UNLOCK_ADS && song.unlockType != SongInfo::UNLOCK_CURRENCY) {
        PlatformLog::Warning(context + ": field 'unlockType' is \"" + song.unlockType +
                             "\", not Free, Ads or Currency; the song stays locked until it is unlocked");
    }
    return true;
}

}  // namespace

std::vector<SongInfo> ReadSongList(const Resources& resources, std::string_view name) {
    std::vector<SongInfo> songs;
    if (!resources.Exists(name)) {
        PlatformLog::Error("Song list " + std::string(name) + " is missing");
        return songs;
    }
    const auto json = resources.LoadJson(name);  // a parse error is logged there, with the reason
    if (!json) return songs;
    if (!json->is_object() || !json->contains("songList") || !(*json)["songList"].is_array()) {
        PlatformLog::Warning("Song list " + std::string(name) + " has no \"songList\" array");
        return songs;
    }
    const auto& list = (*json)["songList"];
    std::map<std::string, std::size_t> firstWithId;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string context = std::string(name) + " song " + std::to_string(i);
        if (!list[i].is_object()) {
            PlatformLog::Warning(context + ": not an object, skipped");
            continue;
        }
        SongInfo song;
        int itemType = 0;
        if (ReadOptionalField(list[i], "itemType", itemType, context) && itemType != 0) {
            PlatformLog::Warning(context + ": field 'itemType' is " + std::to_string(itemType) +
                                 ", but a song list holds songs (0); read as 0");
        }
        ReadOptionalField(list[i], "index", song.index, context);
        ReadOptionalField(list[i], "id", song.id, context);
        ReadOptionalField(list[i], "name", song.name, context);
        ReadOptionalField(list[i], "fileData", song.fileData, context);
        ReadOptionalField(list[i], "fileAudio", song.fileAudio, context);
        ReadOptionalField(list[i], "cover", song.cover, context);
        ReadOptionalField(list[i], "previewStart", song.previewStart, context);
        ReadOptionalField(list[i], "unlockType", song.unlockType, context);
        ReadOptionalField(list[i], "test", song.test, context);
        ReadOptionalField(list[i], "tutorial", song.tutorial, context);
        ReadOptionalField(list[i], "isLocal", song.isLocal, context);
        if (CheckSong(song, context, firstWithId, i)) songs.push_back(std::move(song));
    }
    std::stable_sort(songs.begin(), songs.end(), [](const SongInfo& a, const SongInfo& b) { return a.index < b.index; });
    return songs;
}

}  // namespace mivo
