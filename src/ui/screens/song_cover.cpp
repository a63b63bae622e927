/*
 * Turns a song's cover name into a picture path, or the default one.
 */
#include "ui/screens/song_cover.h"

#include "catalogue/song_info.h"
#include "platform/log/platform_log.h"
#include "platform/resources/resources.h"

namespace mivo {

std::string CoverPicture(const Resources* resources, const SongInfo& song, std::set<std::string>& told) {
    if (song.cover.empty()) return kDefaultCover;
    std::string picture = "art/covers/" + song.cover;
    if (resources && resources->Exists(picture)) return picture;
    // insert returns true only for a name not yet in the set, so songs sharing a missing cover log
    // it once.
    if (told.insert(song.cover).second) {
        PlatformLog::Warning("Song list: the cover '" + song.cover + "' of '" + song.id +
                             "' is missing; the default cover shows instead");
    }
    return kDefaultCover;
}

}  // namespace mivo
