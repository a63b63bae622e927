#pragma once
// The picture of a song's cover: "art/covers/<cover>" when the game has it, else
// the default cover. A named cover that is missing is logged once per name (a
// Warning naming the song); a song without a cover (an imported chart) takes the
// default without a word.

#include <set>
#include <string>

namespace mivo {

class Resources;
struct SongInfo;

inline constexpr const char* kDefaultCover = "art/covers/default";

// `told`: the covers already logged as missing (the caller keeps it: cells are
// bound again on every scroll, and one line per cover is enough).
std::string CoverPicture(const Resources* resources, const SongInfo& song, std::set<std::string>& told);

}  // namespace mivo
