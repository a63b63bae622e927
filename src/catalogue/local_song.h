#pragma once
// Songs the player imports from a MIDI file on the device. Their ids live in a
// namespace of their own ("local." + the file's name made id-safe + "." + a
// fingerprint of the full path), so an imported song never shares an id, and so
// a best score or an unlock flag, with a built-in song or with another import:
// two charts with the same name in two folders, or two names that differ only
// in letters outside ASCII, are two songs. The same path always gives the same id.

#include <string>
#include <string_view>

#include "catalogue/song_info.h"

namespace mivo {

inline constexpr std::string_view kLocalSongIdPrefix = "local.";

// Each ASCII letter, digit and "." stays; every other character (each UTF-8
// sequence counts as one character) becomes "_".
std::string RemoveSpecialCharacters(std::string_view text);

// The id of the imported song read from this chart file.
std::string LocalSongId(const std::string& chartPath);

// True for an id of the local namespace; the song lists may not use it.
bool IsLocalSongId(std::string_view id);

// The song for a chart file: named after the file + " (Local)", audio beside it
// with ".mp3", free to play.
SongInfo MakeLocalSong(const std::string& chartPath);

}  // namespace mivo
