/*
 * Calls the six song functions afresh each time and returns the results by value.
 */
#include "songs/songs.h"

namespace mivo::songs {

std::vector<Song> AllSongs() {
    return {PawPractice(), MarshmallowCatnap(), StrawberryWhiskers(), CaramelCatwalk(), MochiMoonParade(), SprinkleDash()};
}

}  // namespace mivo::songs
