#pragma once
// A scene that plays one built-in song through the game's own chart reader, song
// player and state machine, before the note field exists: the six lanes light up
// on every chart note as the song clock reaches it, so chart and music can be
// checked together by eye and ear. `mivocats --song ID` opens it.

#include <string>

namespace mivo {

class Engine;

inline constexpr const char* kSongCheckSceneName = "SongCheck";

// Registers the scene; it plays `songId`, or the first song of the first song
// list when the id is empty.
void RegisterSongCheckScene(Engine& engine, const std::string& songId);

// The id of the song being played, empty before one was found.
const std::string& SongCheckSongId();

}  // namespace mivo
