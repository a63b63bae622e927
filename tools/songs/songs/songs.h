#pragma once
// The built-in songs, one function per song (songs/<id>.cpp), and their order in the
// song lists: the tutorial first, then from the easiest to the hardest.

#include <vector>

#include "song_description.h"

namespace mivo::songs {

Song PawPractice();
Song MarshmallowCatnap();
Song StrawberryWhiskers();
Song CaramelCatwalk();
Song MochiMoonParade();
Song SprinkleDash();

std::vector<Song> AllSongs();

}  // namespace mivo::songs
