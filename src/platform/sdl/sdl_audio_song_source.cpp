#include "platform/sdl/sdl_audio_song_source.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "platform/sdl/sdl_audio_mp3_source.h"
#include "platform/sdl/sdl_audio_ogg_source.h"

namespace mivo {
namespace {

enum class Kind { Ogg, Mp3, Other };

// By content, not by name: an imported song's file may be named anything, and
// an mp3 decoder would find stray frame syncs in a wav's samples.
Kind KindOf(const std::string& path) {
    std::array<unsigned char, 4> head{};
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return Kind::Other;
    const std::size_t got = std::fread(head.data(), 1, head.size(), file);
    std::fclose(file);
    if (got < head.size()) return Kind::Other;
    if (std::memcmp(head.data(), "OggS", 4) == 0) return Kind::Ogg;
    if (std::memcmp(head.data(), "ID3", 3) == 0) return Kind::Mp3;
    // An MPEG audio frame header: 11 sync bits, then a layer other than "reserved".
    if (head[0] == 0xFF && (head[1] & 0xE0) == 0xE0 && (head[1] & 0x06) != 0) return Kind::Mp3;
    return Kind::Other;
}

}  // namespace

std::unique_ptr<SdlAudioSongSource> SdlAudioSongSource::Open(const std::string& path, std::string& error) {
    switch (KindOf(path)) {
        case Kind::Ogg: return OpenOggSongSource(path, error);
        case Kind::Mp3: return OpenMp3SongSource(path, error);
        case Kind::Other: break;
    }
    error = "neither Ogg Vorbis nor mp3";
    return nullptr;
}

}  // namespace mivo
