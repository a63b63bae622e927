#pragma once
// The catalogue's choices, as plain functions of the lists they choose from:
// which list is active, which song is current, which song is proposed next and
// which song ends the tutorial. SongManager holds the state and calls these.

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/song_info.h"

namespace mivo {

// The three built-in lists, in the order of their files.
using SongLists = std::array<std::vector<SongInfo>, 3>;

// Which list the ContentDirection setting shows: 0, 1, 2 the lists of that
// number, 3 every song once; any other value the first list.
enum class ActiveList { First, Second, Third, All };
ActiveList ActiveListFor(int contentDirection);

// Every song of the three lists once by id (the copy of the lowest-numbered list
// wins), sorted by index.
std::vector<SongInfo> MergeSongLists(const SongLists& lists);

// Ascending index; songs with the same index keep their order.
void SortSongs(std::vector<SongInfo>& songs);

// A test or tutorial song: never shown to players, never proposed.
inline bool IsHiddenSong(const SongInfo& song) { return song.test || song.tutorial; }

struct CurrentSongChoice {
    std::optional<std::size_t> index;  // into the list; none when the list is empty
    bool isTutorial = false;           // the tutorial song was found and chosen
};
// From a list sorted by index: while the tutorial is pending the last tutorial
// song wins; else the song whose id is `storedId` (exact, case-sensitive); else
// the first song.
CurrentSongChoice ChooseCurrentSong(const std::vector<SongInfo>& sortedList, const std::string& storedId,
                                    bool tutorialPassed);

// The song proposed after a result: the first shown song that has no best score
// yet or is still locked; once every song up to the current one is played and
// playable, the shown song after the current one. Test and tutorial songs are
// never proposed. None when there is nothing to propose.
std::optional<std::size_t> ChooseNextSong(const std::vector<SongInfo>& list, const std::string& currentId,
                                          const std::function<bool(const SongInfo&)>& hasBestScore,
                                          const std::function<bool(const SongInfo&)>& isAvailable);

// The first song that is neither a tutorial nor a test song.
std::optional<std::size_t> FirstOrdinarySong(const std::vector<SongInfo>& list);

// Same ids in the same order.
bool SameSongIds(const std::vector<SongInfo>& a, const std::vector<std::string>& ids);
std::vector<std::string> SongIds(const std::vector<SongInfo>& songs);

}  // namespace mivo
