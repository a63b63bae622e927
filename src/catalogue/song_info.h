#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace mivo {

// Kind of row in the recycling lists of the song and shop screens; stored as an integer.
enum class ListItemType : std::int32_t { Song = 0, File = 1, Character = 2 };

// Base of every row shown by a recycling list: the list picks the row view from `itemType`.
struct ItemBaseData {
    ListItemType itemType = ListItemType::Song;
};

// One catalogue song. Built by the song catalogue from the song-list files (or by the local
// song import) and handed to the chart reader and then the song player when it is played.
struct SongInfo : ItemBaseData {
    static constexpr const char* UNLOCK_FREE = "Free";
    static constexpr const char* UNLOCK_ADS = "Ads";
    static constexpr const char* UNLOCK_CURRENCY = "Currency";

    std::int32_t index = 0;
    std::string id;
    std::string name;
    // Chart: resource name under "Midi" (no extension) for built-in songs, an absolute path
    // for local songs.
    std::string fileData;
    // Audio: packaged asset name WITH extension (e.g. "Audio/song_01.ogg") for built-in songs,
    // an absolute path for local songs.
    std::string fileAudio;
    std::string cover;
    float previewStart = 0;
    std::string unlockType;
    bool test = false;
    bool tutorial = false;
    bool isLocal = false;

    SongInfo() = default;

    // Arguments in this order. `test` is ignored on purpose: only the song-list file sets it,
    // so songs made in code (local imports, next-song proposals) are never test songs.
    SongInfo(std::int32_t songIndex, std::string songId, std::string songName, std::string chartData,
             std::string audioFile, std::string coverImage, std::string unlock, float previewStartSeconds,
             bool local, bool /*testIgnored*/)
        : index(songIndex),
          id(std::move(songId)),
          name(std::move(songName)),
          fileData(std::move(chartData)),
          fileAudio(std::move(audioFile)),
          cover(std::move(coverImage)),
          previewStart(previewStartSeconds),
          unlockType(std::move(unlock)),
          isLocal(local) {
        itemType = ListItemType::Song;
    }

    // May be played without unlocking: every song is unlocked by the setting
    // UnlockAllSongs, the song is free, or the player unlocked it.
    bool IsAvailableToPlay() const;
};

}  // namespace mivo
