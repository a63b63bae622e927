#pragma once
// An Ogg Vorbis song's decoder (libvorbisfile), for SdlAudioSongStream.

#include <memory>
#include <string>

#include "platform/sdl/sdl_audio_song_source.h"

namespace mivo {

// Null and the reason when the file is no seekable Ogg Vorbis file.
std::unique_ptr<SdlAudioSongSource> OpenOggSongSource(const std::string& path, std::string& error);

}  // namespace mivo
