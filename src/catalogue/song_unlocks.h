#pragma once
// Which songs the player has unlocked: "songUnlocked." + id in the store (1 =
// unlocked), read and written on the main thread only.

#include <string>
#include <vector>

#include "catalogue/song_info.h"

namespace mivo {

inline constexpr const char* kSongUnlockedKey = "songUnlocked.";

bool IsSongUnlocked(const std::string& songId);
// Writes the flag and saves the store (an unlock is paid for: it must not be lost).
void StoreSongUnlocked(const std::string& songId);
// How many songs of the list carry the flag.
int CountUnlockedSongs(const std::vector<SongInfo>& songs);

}  // namespace mivo
