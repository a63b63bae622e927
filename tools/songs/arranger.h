#pragma once
// Arranger: turns a Song description into timed notes (a Score): melodies as written,
// chords voiced with smooth voice leading, bass and drum patterns laid over each
// section, tempo changes, fills, crashes and program changes.
//
// Called once per song by the song tool. Deterministic: the small velocity variations
// that keep repeated patterns from sounding mechanical come from a hash of the note,
// never from a random source, so a rerun writes identical files.

#include "score.h"
#include "song_description.h"

namespace mivo::songs {

class Arranger {
public:
    // Throws std::runtime_error naming the song and section on a notation error or a
    // melody longer than its section.
    static Score Arrange(const Song& song);
};

}  // namespace mivo::songs
