/*
 * Feeds a song to the audio thread through a ring of blocks with one producer and one consumer.
 * Open prepares the decoder, converter and buffers, Start launches Run on the worker, and Run
 * fills blocks through Decode until the ring is full or the song ends. Read empties them, and Seek
 * sends its request back through one atomic word. A block belongs to the worker until m_tail moves
 * past it, then to the reader until m_head does.
 */
#include "platform/sdl/sdl_audio_song_stream.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "platform/audio/audio_file_check.h"

namespace mivo {
namespace {

// 40 bits hold about 288 days of frames at 44.1 kHz; the serial gets the other 24 and wraps.
constexpr std::uint64_t kFrameMask = (std::uint64_t{1} << 40) - 1;
constexpr std::uint32_t kSerialMask = (1u << 24) - 1;

// Packing both values in one word lets a single atomic store publish them together, so the worker
// cannot pair a new serial with an old frame. A negative frame becomes 0.
std::uint64_t Wanted(std::uint32_t serial, std::int64_t frame) {
    return (static_cast<std::uint64_t>(serial & kSerialMask) << 40) |
           (static_cast<std::uint64_t>(std::max<std::int64_t>(0, frame)) & kFrameMask);
}

}  // namespace

std::unique_ptr<SdlAudioSongStream> SdlAudioSongStream::Open(const std::string& path, const OutputFormat& output,
                                                             std::string& error) {
    error = AudioFileProblem(path);
    if (!error.empty()) return nullptr;
    std::unique_ptr<SdlAudioSongStream> song(new SdlAudioSongStream());
    song->m_source = SdlAudioSongSource::Open(path, error);
    if (!song->m_source) return nullptr;
    const SdlAudioSongSource::Format source = song->m_source->AudioFormat();
    const std::int64_t total = song->m_source->LengthFrames();
    song->m_sourceRate = source.rate;
    song->m_outputRate = output.frequency;
    song->m_frameBytes = output.channels * static_cast<int>(SDL_AUDIO_BITSIZE(output.format) / 8);
    // A 48 kHz file of 480000 frames is 441000 frames long at 44.1 kHz output.
    song->m_lengthFrames = static_cast<std::int64_t>(
        std::llround(static_cast<double>(total) * output.frequency / static_cast<double>(source.rate)));
    song->m_convert = SDL_NewAudioStream(source.format, static_cast<Uint8>(source.channels), song->m_sourceRate,
                                         output.format, static_cast<Uint8>(output.channels), output.frequency);
    if (!song->m_convert) {
        error = std::string("cannot convert its format: ") + SDL_GetError();
        return nullptr;
    }
    for (Block& block : song->m_blocks) block.bytes.resize(static_cast<std::size_t>(kBlockFrames * song->m_frameBytes));
    return song;
}

SdlAudioSongStream::~SdlAudioSongStream() {
    // The worker uses the source, converter and blocks, so it must be joined before any of them
    // goes.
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
            // Released only after the copy: from here on the worker may overwrite the block.
            m_head.store(head + 1, std::memory_order_release);
            m_blockOffset = 0;
        }
    }
    return copied;
}

// Worker thread: fills one block from the decoder through the converter;
// returns its frames (0 at the end of the song).
int SdlAudioSongStream::Decode(Block& block) {
    const int wanted = kBlockFrames * m_frameBytes;
    Uint8 pcm[8192];  // sources hand out whole frames, as the converter wants
    for (;;) {
        // After the flush the last block may be short: 1200 bytes left at 4 a frame return 300
        // frames.
        if (SDL_AudioStreamAvailable(m_convert) >= wanted || m_sourceEnded) {
            const int got = SDL_AudioStreamGet(m_convert, block.bytes.data(), wanted);
            return got > 0 ? got / m_frameBytes : 0;
        }
        const int read = m_source->Read(pcm, static_cast<int>(sizeof pcm));
        if (read > 0) {
            SDL_AudioStreamPut(m_convert, pcm, read);
        } else {
            m_sourceEnded = true;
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
            // Requests count output frames: 44100 at 44.1 kHz is frame 48000 of a 48 kHz file.
            const double source = static_cast<double>(frame) * m_sourceRate / m_outputRate;
            // Audio left from the old position must go first, or it would come out in blocks
            // stamped with the new serial.
            SDL_AudioStreamClear(m_convert);
            // A file that cannot seek there ends the song rather than play the wrong part.
            m_sourceEnded = !m_source->Seek(std::llround(source));
        }
        const std::uint64_t tail = m_tail.load(std::memory_order_relaxed);
        // The counters keep growing and are reduced modulo kBlocks only to index, so their
        // difference is the number of filled blocks; 128 means full.
        if (!m_sourceEnded && tail - m_head.load(std::memory_order_acquire) < kBlocks) {
            Block& block = m_blocks[tail % kBlocks];
            block.frames = Decode(block);
            // A seek made during Decode leaves the old serial here, and Read then drops the block.
            block.serial = serial;
            if (block.frames > 0) m_tail.store(tail + 1, std::memory_order_release);
            continue;
        }
        // Full, or at the end: look again soon (the audio thread never waits on us).
        std::unique_lock<std::mutex> lock(m_wakeMutex);
        // Read and Seek send no notify, so the timeout is what makes the worker notice freed
        // blocks and new seeks.
        m_wake.wait_for(lock, std::chrono::milliseconds(3), [this] { return m_stop.load(); });
    }
}

}  // namespace mivo
