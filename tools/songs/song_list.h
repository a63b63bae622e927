#pragma once
// The three song lists the game reads ("Json/SongData_Config", "_2", "_3"), written
// from the same song records as the files, so ids, titles, file names and preview
// times never drift apart.

#include <string>
#include <vector>

#include "song_description.h"

namespace mivo::songs {

struct ListedSong {
    const Song* song = nullptr;
    double previewStartSeconds = 0;
};

class SongList {
public:
    // "SongData_Config": the tutorial and every song. "SongData_Config_2": the tutorial
    // and the songs about a single cat. "SongData_Config_3": every song again.
    // Writes the three files into `folder`; throws std::runtime_error when one cannot be written.
    static void WriteAll(const std::vector<ListedSong>& songs, const std::string& folder);
    static std::string ToJson(const std::vector<ListedSong>& songs);
};

}  // namespace mivo::songs
