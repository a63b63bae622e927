#pragma once
// SdlAudioSongStream: a song decoded while it plays, never whole.
//
// A worker thread decodes (an SdlAudioSongSource: Ogg Vorbis or mp3) and
// converts (SDL_AudioStream, to the mixer's format) into a ring of blocks; the
// mixer callback copies from the ring. Neither waits for the other and neither
// takes SDL_mixer's lock, so a song change never stalls the sound, and a song
// of any length holds only the ring (about 3 s of audio) in memory.
//
// Seeking is the callback's: Seek() starts a new serial and the worker, seeing
// it, seeks the decoder and fills blocks stamped with that serial and their
// first song frame; blocks of an older serial are dropped unread. Until the
// first new block arrives the callback hands out nothing (a few ms of silence
// after a seek), which the song clock reads as "not played yet".
//
// Threads: Open and the destructor on any one thread; Start on the main thread;
// Seek and Read on the audio thread only (one consumer).

#include <SDL.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/sdl_audio_song_source.h"

namespace mivo {

class SdlAudioSongStream {
public:
    struct OutputFormat {
        int frequency = 44100;
        SDL_AudioFormat format = AUDIO_S16SYS;
        int channels = 2;
    };

    // Opens and checks the file (reading its headers, not its audio); null and
    // the reason when it is no file of a kind decoded as it plays.
    static std::unique_ptr<SdlAudioSongStream> Open(const std::string& path, const OutputFormat& output,
                                                    std::string& error);
    ~SdlAudioSongStream();
    SdlAudioSongStream(const SdlAudioSongStream&) = delete;
    SdlAudioSongStream& operator=(const SdlAudioSongStream&) = delete;

    // In output frames.
    std::int64_t LengthFrames() const { return m_lengthFrames; }

    // Starts decoding from frame 0. Once.
    void Start();

    // Audio thread: the next Read continues from `frame` (no-op when it would anyway).
    void Seek(std::int64_t frame);
    // Audio thread: copies up to `frames` frames into `out`; fewer (maybe 0) when
    // the worker has not caught up or the song is over.
    int Read(Uint8* out, int frames);

private:
    static constexpr int kBlockFrames = 1024;
    static constexpr int kBlocks = 128;  // about 3 s at 44.1 kHz
    struct Block {
        std::uint32_t serial = 0;
        int frames = 0;
        std::vector<Uint8> bytes;
    };

    SdlAudioSongStream() = default;
    void Run();
    int Decode(Block& block);

    // Worker thread only, once started.
    std::unique_ptr<SdlAudioSongSource> m_source;
    bool m_sourceEnded = false;
    SDL_AudioStream* m_convert = nullptr;
    int m_sourceRate = 0;
    int m_frameBytes = 0;
    int m_outputRate = 0;
    std::int64_t m_lengthFrames = 0;

    std::array<Block, kBlocks> m_blocks;
    std::atomic<std::uint64_t> m_head{0};  // consumer: blocks taken
    std::atomic<std::uint64_t> m_tail{0};  // producer: blocks written
    // The latest seek: serial in the high 24 bits, frame in the low 40.
    std::atomic<std::uint64_t> m_wanted{0};

    // Audio thread only.
    std::uint32_t m_readSerial = 0;
    int m_blockOffset = 0;
    std::int64_t m_readFrame = 0;  // the song frame the next Read hands out

    std::thread m_worker;
    std::mutex m_wakeMutex;
    std::condition_variable m_wake;
    std::atomic<bool> m_stop{false};
};

}  // namespace mivo
