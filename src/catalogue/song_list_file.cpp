#include "catalogue/song_list_file.h"

#include <algorithm>
#include <string>

#include "platform/log/platform_log.h"
#include "platform/resources/json_fields.h"
#include "platform/resources/resources.h"

namespace mivo {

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
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string context = std::string(name) + " song " + std::to_string(i);
        if (!list[i].is_object()) {
            PlatformLog::Warning(context + ": not an object, skipped");
            continue;
        }
        SongInfo song;
        int itemType = 0;
        ReadOptionalField(list[i], "itemType", itemType, context);
        song.itemType = static_cast<ListItemType>(itemType);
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
        songs.push_back(std::move(song));
    }
    std::stable_sort(songs.begin(), songs.end(), [](const SongInfo& a, const SongInfo& b) { return a.index < b.index; });
    return songs;
}

}  // namespace mivo
