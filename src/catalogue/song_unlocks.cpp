/*
 * Keeps unlock flags as integers in the settings' store and decides from them, the song's unlock
 * type and one setting whether a song may be played.
 */
#include "catalogue/song_unlocks.h"

#include <algorithm>

#include "core/setting_manager.h"
#include "core/setting_name.h"
#include "platform/store/key_value_store.h"

namespace mivo {

bool IsSongUnlocked(const std::string& songId) {
    // A missing key reads as 0, so a song never unlocked counts as locked.
    return SettingManager::Store().GetInt(kSongUnlockedKey + songId, 0) == 1;
}

void StoreSongUnlocked(const std::string& songId) {
    KeyValueStore& store = SettingManager::Store();
    store.SetInt(kSongUnlockedKey + songId, 1);
    store.Save();
}

int CountUnlockedSongs(const std::vector<SongInfo>& songs) {
    return static_cast<int>(
        std::count_if(songs.begin(), songs.end(), [](const SongInfo& song) { return IsSongUnlocked(song.id); }));
}

bool SongInfo::IsAvailableToPlay() const {
    // The store is read only when neither the setting nor a free song has already answered.
    return SettingManager::GetBool(SettingName::UnlockAllSongs) || unlockType == UNLOCK_FREE || IsSongUnlocked(id);
}

}  // namespace mivo
