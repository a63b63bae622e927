#include "platform/sdl/sdl_audio_song_stream.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "platform/audio/audio_file_check.h"

namespace mivo {
namespace {

constexpr std::uint64_t kFrameMask = (std::uint64_t{1} << 40) - 1;
constexpr std::uint32_t kSerialMask = (1u << 24) - 1;

std::uint64_t Wanted(std::uint32_t serial, std::int64_t frame) {
    return (static_cast<std::uint64_t>(serial & kSerialMask) << 40) |
           (static_cast<std::uint64_t>(std::max<std::int64_t>(0, frame)) & kFrameMask);
}

}  // namespace

struct SdlAudioSongStream::Decoder {
    OggVorbis_File file{};
    bool open = false;
    bool ended = false;
    ~Decoder() {
        if (open) ov_clear(&file);
    }
};

std::unique_ptr<SdlAudioSongStream> SdlAudioSongStream::Open(const std::string& path, const OutputFormat& output,
                                                             std::string& error) {
    error = AudioFileProblem(path);
    if (!error.empty()) return nullptr;
    std::unique_ptr<SdlAudioSongStream> song(new SdlAudioSongStream());
    song->m_decoder = std::make_unique<Decoder>();
    Decoder& d = *song->m_decoder;
    if (ov_fopen(path.c_str(), &d.file) != 0) {
        error = "not an Ogg Vorbis file";
        return nullptr;
    }
    d.open = true;
    const vorbis_info* info = ov_info(&d.file, -1);
    const ogg_int64_t total = ov_pcm_total(&d.file, -1);
    if (!info || info->rate <= 0 || info->channels <= 0 || total < 0) {
        error = "an Ogg Vorbis file without a length (not seekable)";
        return nullptr;
    }
    song->m_sourceRate = static_cast<int>(info->rate);
    song->m_outputRate = output.frequency;
    song->m_frameBytes = output.channels * static_cast<int>(SDL_AUDIO_BITSIZE(output.format) / 8);
    song->m_lengthFrames = static_cast<std::int64_t>(
        std::llround(static_cast<double>(total) * output.frequency / static_cast<double>(info->rate)));
    song->m_convert = SDL_NewAudioStream(AUDIO_S16LSB, static_cast<Uint8>(info->channels), song->m_sourceRate,
                                         output.format, static_cast<Uint8>(output.channels), output.frequency);
    if (!song->m_convert) {
        error = std::string("cannot convert its format: ") + SDL_GetError();
        return nullptr;
    }
    for (Block& block : song->m_blocks) block.bytes.resize(static_cast<std::size_t>(kBlockFrames * song->m_frameBytes));
    return song;
}

SdlAudioSongStream::~SdlAudioSongStream() {
    m_stop.store(true);
    m_wake.notify_all();
    if (m_worker.joinable()) m_worker.join();
    if (m_convert) SDL_FreeAudioStream(m_convert);
}

void SdlAudioSongStream::Start() {
    if (m_worker.joinable()) return;
    m_worker = std::thread([this] {
        Run();
        // SDL keeps per-thread state (its error string) that only its own threads free.
        SDL_TLSCleanup();
    });
}

void SdlAudioSongStream::Seek(std::int64_t frame) {
    // Already there (a play from 0 of a fresh song): what is decoded stays good.
    if (frame == m_readFrame) return;
    m_readFrame = frame;
    m_readSerial = (m_readSerial + 1) & kSerialMask;
    m_blockOffset = 0;
    m_wanted.store(Wanted(m_readSerial, frame), std::memory_order_release);
}

int SdlAudioSongStream::Read(Uint8* out, int frames) {
    int copied = 0;
    while (copied < frames) {
        const std::uint64_t head = m_head.load(std::memory_order_relaxed);
        if (head == m_tail.load(std::memory_order_acquire)) break;  // the worker has not caught up
        const Block& block = m_blocks[head % kBlocks];
        if (block.serial != m_readSerial) {  // decoded before the latest seek
            m_head.store(head + 1, std::memory_order_release);
            m_blockOffset = 0;
            continue;
        }
        const int n = std::min(frames - copied, block.frames - m_blockOffset);
        std::memcpy(out + static_cast<std::size_t>(copied) * m_frameBytes,
                    block.bytes.data() + static_cast<std::size_t>(m_blockOffset) * m_frameBytes,
                    static_cast<std::size_t>(n) * m_frameBytes);
        copied += n;
        m_readFrame += n;
        m_blockOffset += n;
        if (m_blockOffset >= block.frames) {
            m_head.store(head + 1, std::memory_order_release);
            m_blockOffset = 0;
        }
    }
    return copied;
}

// Worker thread: fills one block from the decoder through the converter;
// returns its frames (0 at the end of the song).
int SdlAudioSongStream::Decode(Block& block) {
    Decoder& d = *m_decoder;
    const int wanted = kBlockFrames * m_frameBytes;
    char pcm[8192];
    for (;;) {
        if (SDL_AudioStreamAvailable(m_convert) >= wanted || d.ended) {
            const int got = SDL_AudioStreamGet(m_convert, block.bytes.data(), wanted);
            return got > 0 ? got / m_frameBytes : 0;
        }
        int bitstream = 0;
        const long read = ov_read(&d.file, pcm, sizeof pcm, 0, 2, 1, &bitstream);
        if (read > 0) {
            SDL_AudioStreamPut(m_convert, pcm, static_cast<int>(read));
        } else if (read == OV_HOLE) {
            continue;  // a damaged page: skip it, as a player would
        } else {
            d.ended = true;  // the end, or a fault that ends the song here
            SDL_AudioStreamFlush(m_convert);
        }
    }
}

void SdlAudioSongStream::Run() {
    std::uint32_t serial = kSerialMask + 1;  // no serial yet: the first look seeks
    while (!m_stop.load()) {
        const std::uint64_t wanted = m_wanted.load(std::memory_order_acquire);
        const auto wantedSerial = static_cast<std::uint32_t>(wanted >> 40);
        if (wantedSerial != serial) {
            serial = wantedSerial;
            const auto frame = static_cast<std::int64_t>(wanted & kFrameMask);
            const double source = static_cast<double>(frame) * m_sourceRate / m_outputRate;
            ov_pcm_seek(&m_decoder->file, static_cast<ogg_int64_t>(std::llround(source)));
            SDL_AudioStreamClear(m_convert);
            m_decoder->ended = false;
        }
        const std::uint64_t tail = m_tail.load(std::memory_order_relaxed);
        if (!m_decoder->ended && tail - m_head.load(std::memory_order_acquire) < kBlocks) {
            Block& block = m_blocks[tail % kBlocks];
            block.frames = Decode(block);
            block.serial = serial;
            if (block.frames > 0) m_tail.store(tail + 1, std::memory_order_release);
            continue;
        }
        // Full, or at the end: look again soon (the audio thread never waits on us).
        std::unique_lock<std::mutex> lock(m_wakeMutex);
        m_wake.wait_for(lock, std::chrono::milliseconds(3), [this] { return m_stop.load(); });
    }
}

}  // namespace mivo
