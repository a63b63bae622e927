#pragma once
// SdlAudioSongSource: one song file's decoder, as SdlAudioSongStream drives it
// from its worker thread. It hands out the file's own PCM (its rate and
// channels, 16-bit); converting to the mixer's format is the stream's job.
//
// Threads: opened on any thread, then used by one thread at a time.

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

namespace mivo {

class SdlAudioSongSource {
public:
    struct Format {
        int rate = 0;
        int channels = 0;
        SDL_AudioFormat format = AUDIO_S16SYS;
    };

    // Opens a file this game decodes as it plays (Ogg Vorbis or mp3, known by
    // its first bytes), reading its headers; null and the reason otherwise.
    static std::unique_ptr<SdlAudioSongSource> Open(const std::string& path, std::string& error);

    virtual ~SdlAudioSongSource() = default;

    virtual Format AudioFormat() const = 0;
    // Exact, in the file's frames.
    virtual std::int64_t LengthFrames() const = 0;
    // The next Read continues from `frame`, to the sample. False when the file cannot.
    virtual bool Seek(std::int64_t frame) = 0;
    // Fills `out` with up to `bytes` bytes of whole frames; 0 at the end of the
    // song, or at a fault that ends it there.
    virtual int Read(Uint8* out, int bytes) = 0;
};

}  // namespace mivo
