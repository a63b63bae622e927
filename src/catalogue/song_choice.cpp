/*
 * Picks songs out of lists that the caller passes in, keeping no state of its own. The choices are
 * returned as positions in the given list, so they hold only as long as that list is unchanged.
 * Best scores and availability come in as callbacks, which keeps stores and settings out of the
 * rules.
 */
#include "catalogue/song_choice.h"

#include <algorithm>
#include <set>

namespace mivo {

ActiveList ActiveListFor(int contentDirection) {
    switch (contentDirection) {
        case 1: return ActiveList::Second;
        case 2: return ActiveList::Third;
        case 3: return ActiveList::All;
        default: return ActiveList::First;
    }
}

void SortSongs(std::vector<SongInfo>& songs) {
    std::stable_sort(songs.begin(), songs.end(), [](const SongInfo& a, const SongInfo& b) { return a.index < b.index; });
}

std::vector<SongInfo> MergeSongLists(const SongLists& lists) {
    std::vector<SongInfo> all;
    std::set<std::string> seen;
    for (const auto& list : lists) {
        for (const SongInfo& song : list) {
            // The lists are visited in order, so the first copy of an id is the one that gets in.
            if (seen.insert(song.id).second) all.push_back(song);
        }
    }
    SortSongs(all);
    return all;
}

CurrentSongChoice ChooseCurrentSong(const std::vector<SongInfo>& sortedList, const std::string& storedId,
                                    bool tutorialPassed) {
    CurrentSongChoice choice;
    if (sortedList.empty()) return choice;
    if (!tutorialPassed) {
        // Testing before the decrement lets the unsigned counter stop after 0 without wrapping
        // round.
        for (std::size_t i = sortedList.size(); i-- > 0;) {
            if (!sortedList[i].tutorial) continue;
            choice.index = i;
            choice.isTutorial = true;
            return choice;
        }
    }
    if (!storedId.empty()) {
        for (std::size_t i = 0; i < sortedList.size(); ++i) {
            if (sortedList[i].id == storedId) {
                choice.index = i;
                return choice;
            }
        }
    }
    choice.index = 0;
    return choice;
}

// One walk answers both questions. With A, B, C all played and playable and B current, A and B are
// passed over and C is returned; if A had no best score, A would be returned although it stands
// before B. A current song that is last, or not in the list, gives none once all shown songs are
// played and playable.
std::optional<std::size_t> ChooseNextSong(const std::vector<SongInfo>& list, const std::string& currentId,
                                          const std::function<bool(const SongInfo&)>& hasBestScore,
                                          const std::function<bool(const SongInfo&)>& isAvailable) {
    bool pastCurrent = false;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const SongInfo& song = list[i];
        const bool isCurrent = !currentId.empty() && song.id == currentId;
        if (IsHiddenSong(song)) {
            // A hidden current song, such as the tutorial, still marks the place, so the next
            // shown song is proposed whatever its score.
            pastCurrent = pastCurrent || isCurrent;
            continue;
        }
        if (pastCurrent) return i;
        if (!hasBestScore(song) || !isAvailable(song)) return i;
        if (isCurrent) pastCurrent = true;
    }
    return std::nullopt;
}

std::optional<std::size_t> FirstOrdinarySong(const std::vector<SongInfo>& list) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!IsHiddenSong(list[i])) return i;
    }
    return std::nullopt;
}

std::vector<std::string> SongIds(const std::vector<SongInfo>& songs) {
    std::vector<std::string> ids;
    ids.reserve(songs.size());
    for (const SongInfo& song : songs) ids.push_back(song.id);
    return ids;
}

bool SameSongIds(const std::vector<SongInfo>& a, const std::vector<std::string>& ids) {
    // Equal sizes make the indexing below valid for both vectors.
    if (a.size() != ids.size()) return false;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (a[i].id != ids[i]) return false;
    }
    return true;
}

}  // namespace mivo
