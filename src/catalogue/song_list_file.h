#pragma once
// Reads a song-list file: a JSON object whose "songList" holds one object per
// song with the keys of SongInfo. Missing keys take their zero value; a key of
// the wrong type, an entry that is not an object, or a file that is not a song
// list gives one Warning naming the file (and the entry), and the rest is kept.
// A song without an id, or with the id of an earlier song of the list, is left
// out with a Warning (its progress would be kept under another song's key), and
// so is an id of the imported songs' namespace ("local."); an
// "isLocal" of true (only an import makes local songs), a negative previewStart
// and an itemType other than 0 are repaired with a Warning; an unknown unlockType
// is kept (the song is locked) with a Warning.
// The built-in lists are the resources "Json/SongData_Config", "..._2", "..._3".

#include <string_view>
#include <vector>

#include "catalogue/song_info.h"

namespace mivo {

class Resources;

inline constexpr std::string_view kSongListNames[] = {"Json/SongData_Config", "Json/SongData_Config_2",
                                                      "Json/SongData_Config_3"};

// The songs of one list, sorted by index (stable for equal indices). A missing
// or unparsable resource gives an empty list and one Error line.
std::vector<SongInfo> ReadSongList(const Resources& resources, std::string_view name);

}  // namespace mivo
