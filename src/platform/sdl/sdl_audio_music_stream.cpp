/*
 * Feeds the mixer's music slot from the current clip and keeps a cursor, in clip frames, for where
 * the next callback starts. Send and SetVolume edit the main thread's m_command and store it
 * whole; Mix loads it, applies a new seek once, then mixes. Positions come back through
 * m_published, stored at the end of each callback. After construction, Replace is where the main
 * thread touches the audio thread's fields, and it takes the hook out first.
 */
#include "platform/sdl/sdl_audio_music_stream.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/audio/audio_volume.h"
#include "platform/log/platform_log.h"
#include "platform/sdl/sdl_audio_session.h"
#include "platform/sdl/sdl_audio_song_stream.h"

namespace mivo {
namespace {

// SDL_mixer has one music slot; this marks it as ours.
std::atomic<bool> g_hookTaken{false};

}  // namespace

SdlAudioMusicStream::SdlAudioMusicStream(const SdlAudioSession& session)
    : m_format(session.Format()), m_frameBytes(session.FrameBytes()) {
    if (!session.IsOpen() || m_frameBytes <= 0) return;
    // Sized once here so that the callback never allocates; 4096 stereo 16-bit frames take 16384
    // bytes.
    m_scratch.resize(static_cast<std::size_t>(4096 * m_frameBytes));
    bool expected = false;
    if (!g_hookTaken.compare_exchange_strong(expected, true)) {
        PlatformLog::Error("audio: another audio device already plays the music; this one's music is silent");
        return;
    }
    m_hooked = true;
    Mix_HookMusic(&SdlAudioMusicStream::MixCallback, this);
}

SdlAudioMusicStream::~SdlAudioMusicStream() {
    // A stream that never got the slot must not clear it: that would silence the stream that holds
    // it.
    if (!m_hooked) return;
    Mix_HookMusic(nullptr, nullptr);  // returns only once no callback is inside ours
    // Given back only after unhooking; the other way round, a new stream could hook itself in
    // between and be unhooked by the line above.
    g_hookTaken.store(false);
}

void SdlAudioMusicStream::SetSource(const Uint8* pcm, std::int64_t frames) {
    Replace(pcm, nullptr, pcm ? frames : 0);
}

void SdlAudioMusicStream::SetSource(SdlAudioSongStream* song) {
    Replace(nullptr, song, song ? song->LengthFrames() : 0);
}

void SdlAudioMusicStream::Replace(const Uint8* pcm, SdlAudioSongStream* song, std::int64_t frames) {
    if (m_hooked) Mix_HookMusic(nullptr, nullptr);
    m_command.generation += 1;
    m_command.playing = false;
    m_commandLock.Store(m_command);
    m_pcm = pcm;
    m_song = song;
    m_frames = std::max<std::int64_t>(0, frames);
    m_cursor = 0;
    // Unhooked, so the audio thread's side of the song may be set from here.
    if (m_song) m_song->Seek(0);
    // Marked as applied already, so the first callback does not take the swap for a transport
    // event.
    m_appliedGeneration = m_command.generation;
    m_appliedSeekSerial = m_command.seekSerial;  // a seek meant for the old clip is void
    m_published = Status{};
    m_published.generation = m_command.generation;
    m_status.Store(m_published);
    // Re-hooking takes the audio lock again, which also publishes the fields above to the callback.
    if (m_hooked) Mix_HookMusic(&SdlAudioMusicStream::MixCallback, this);
}

std::uint32_t SdlAudioMusicStream::Send(bool playing, std::int64_t seekFrame) {
    m_command.generation += 1;
    m_command.playing = playing;
    if (seekFrame >= 0) {
        m_command.seekSerial += 1;
        m_command.seekFrame = seekFrame;
    }
    m_commandLock.Store(m_command);
    return m_command.generation;
}

void SdlAudioMusicStream::SetVolume(float volume01) {
    // Full volume is 128, so 0.5 becomes 64. The value stays in m_command, and every later Send
    // carries it along.
    m_command.volume128 = static_cast<int>(std::lround(ClampVolume01(volume01) * SDL_MIX_MAXVOLUME));
    m_commandLock.Store(m_command);
}

// Audio thread. Mixes up to `frames` of the song; fewer when its decoder lags.
std::int64_t SdlAudioMusicStream::MixSong(Uint8* stream, std::int64_t frames, int volume128) {
    const std::int64_t scratchFrames = static_cast<std::int64_t>(m_scratch.size()) / m_frameBytes;
    std::int64_t done = 0;
    while (done < frames) {
        // A buffer larger than the scratch goes in pieces: 10000 frames are read as 4096, 4096 and
        // 1808.
        const auto want = static_cast<int>(std::min(frames - done, scratchFrames));
        const int got = m_song->Read(m_scratch.data(), want);
        if (got <= 0) break;
        SDL_MixAudioFormat(stream + done * m_frameBytes, m_scratch.data(), m_format,
                           static_cast<Uint32>(got * m_frameBytes), volume128);
        done += got;
        if (got < want) break;
    }
    return done;
}

void SDLCALL SdlAudioMusicStream::MixCallback(void* self, Uint8* stream, int len) {
    static_cast<SdlAudioMusicStream*>(self)->Mix(stream, len);
}

// Audio thread. `stream` arrives filled with silence; the music is mixed first,
// the one-shot voices on top of it afterwards.
void SdlAudioMusicStream::Mix(Uint8* stream, int len) {
    // Read before any mixing, so the time spent in this callback does not shift the reported
    // start.
    const Uint64 ticks = SDL_GetPerformanceCounter();
    const Command command = m_commandLock.Load();
    if (command.generation != m_appliedGeneration) {
        m_appliedGeneration = command.generation;
        // The command still carries its last seek after that was applied. The serial tells a new
        // seek from an old one, so a later pause does not throw the cursor back.
        if (command.seekSerial != m_appliedSeekSerial) {
            m_appliedSeekSerial = command.seekSerial;
            // A seek past the end lands on the end: nothing is mixed and the status reads
            // finished.
            const std::int64_t target = std::min(command.seekFrame, m_frames);
            if (m_song) m_song->Seek(target);
            m_cursor = target;
        }
        m_published.played = false;
    }
    const std::int64_t bufferFrames = len / m_frameBytes;
    if (command.playing && m_song && m_cursor < m_frames) {
        // The last buffer is cut to what remains: with 200 frames left of a 512-frame buffer, 200
        // are mixed and the rest stays silent.
        const std::int64_t n = MixSong(stream, std::min(bufferFrames, m_frames - m_cursor), command.volume128);
        if (n > 0) {
            m_published.played = true;
            m_published.bufferStartFrame = m_cursor;
            m_published.sampledAtTicks = ticks;
            // Advances by what was really mixed, so when the decoder lags the song resumes at the
            // frame it stopped on instead of skipping ahead.
            m_cursor += n;
        }
    } else if (command.playing && m_pcm && m_cursor < m_frames) {
        const std::int64_t n = std::min(bufferFrames, m_frames - m_cursor);
        SDL_MixAudioFormat(stream, m_pcm + m_cursor * m_frameBytes, m_format,
                           static_cast<Uint32>(n * m_frameBytes), command.volume128);
        m_published.played = true;
        m_published.bufferStartFrame = m_cursor;
        m_published.sampledAtTicks = ticks;
        m_cursor += n;
    }
    m_published.generation = m_appliedGeneration;
    m_published.cursorFrame = m_cursor;
    // Without a clip m_frames is 0, and the first test keeps that from counting as finished.
    m_published.finished = m_frames > 0 && m_cursor >= m_frames;
    m_status.Store(m_published);
}

}  // namespace mivo
