#pragma once
// An mp3 song's decoder (libmpg123), for SdlAudioSongStream.
//
// Opening scans the whole file once (frame headers only, no decoding: a few ms
// for a long song, on the loading thread): that gives the exact length even
// without an encoder's info frame, and a full seek index, so seeks land on the
// sample. Gapless decoding drops the encoder's delay and padding, so the song
// starts and ends where its source did.

#include <memory>
#include <string>

#include "platform/sdl/sdl_audio_song_source.h"

namespace mivo {

// Null and the reason when the file is no mp3 with audio in it.
std::unique_ptr<SdlAudioSongSource> OpenMp3SongSource(const std::string& path, std::string& error);

}  // namespace mivo
