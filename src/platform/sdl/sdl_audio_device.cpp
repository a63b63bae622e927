#include "platform/sdl/sdl_audio_device.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/audio/audio_file_check.h"
#include "platform/audio/audio_volume.h"
#include "platform/log/platform_log.h"
#include "platform/sdl/sdl_audio_music_stream.h"
#include "platform/sdl/sdl_audio_song_stream.h"

namespace mivo {
namespace {

// Voices for one-shots start at the session's 16 and may grow to this many.
constexpr int kMaxVoices = 32;
constexpr int kVoiceGrowth = 8;

// Opens the file ourselves so that a missing file reports "Couldn't open ..."
// rather than Mix_LoadWAV's "NULL src". Safe on a worker thread: SDL's error
// string is per thread, and the decoders were loaded by the session.
Mix_Chunk* LoadChunk(const std::string& path, std::string& error) {
    error = AudioFileProblem(path);
    if (!error.empty()) return nullptr;
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) {
        error = SDL_GetError();
        return nullptr;
    }
    Mix_Chunk* chunk = Mix_LoadWAV_RW(file, 1);
    if (!chunk) error = Mix_GetError();
    return chunk;
}

std::string LoadFailure(const std::string& path, const std::string& reason) {
    return "audio: could not load '" + path + "': " + reason;
}

}  // namespace

SdlAudioDevice::SdlAudioDevice(const SdlAudioDeviceOptions& options)
    : m_session(std::make_unique<SdlAudioSession>(SdlAudioSession::Driver::Default, options.bufferFrames)),
      m_baseTicks(SDL_GetPerformanceCounter()),
      m_ticksPerSecond(static_cast<double>(SDL_GetPerformanceFrequency())) {
    if (!m_session->IsOpen()) {
        // A game that cannot be heard is still a game: the session's warning said
        // why; this one says what happens instead.
        m_session.reset();
        m_session = std::make_unique<SdlAudioSession>(SdlAudioSession::Driver::Dummy, options.bufferFrames);
        m_silent = m_session->IsOpen();
        if (m_silent) PlatformLog::Warning("audio: no sound device; the game plays silent");
    }
    SongClockPolicy policy;
    const double buffer = m_session->IsOpen()
                              ? static_cast<double>(m_session->BufferFrames()) / m_session->Frequency()
                              : 0.0;
    m_bufferLatency = buffer;
    policy.latencySeconds = buffer + (std::isfinite(options.extraLatencySeconds) ? options.extraLatencySeconds : 0.0);
    m_clock = SongClock(policy);
    m_clock.SetEnd(0.0);
    if (m_session->IsOpen()) {
        m_stream = std::make_unique<SdlAudioMusicStream>(*m_session);
        if (!m_silent) PlatformLog::Info(std::string("audio: ") + m_session->DriverName() + " driver, " +
                          std::to_string(m_session->Frequency()) + " Hz, " +
                          std::to_string(m_session->BufferFrames()) + "-frame buffer");
    }
}

SdlAudioDevice::~SdlAudioDevice() {
    // Workers hold the mixer; finish them before anything is torn down.
    for (Pending& pending : m_pending) {
        Decoded decoded = pending.result.get();
        if (decoded.chunk) Mix_FreeChunk(decoded.chunk);  // a song stream goes by itself
    }
    m_pending.clear();
    m_stream.reset();  // unhooks: no callback reads clip memory after this
    for (auto& [id, clip] : m_clips) {
        if (clip.chunk) Mix_FreeChunk(clip.chunk);
    }
    m_clips.clear();
    for (auto& [path, chunk] : m_oneShots) Mix_FreeChunk(chunk);  // halts its channels first
    m_oneShots.clear();
}

double SdlAudioDevice::TicksToSeconds(std::uint64_t ticks) const {
    // Signed difference: a callback's counter read may trail the base by a hair.
    return static_cast<double>(static_cast<std::int64_t>(ticks - m_baseTicks)) / m_ticksPerSecond;
}

double SdlAudioDevice::Now() const { return TicksToSeconds(SDL_GetPerformanceCounter()); }

std::int64_t SdlAudioDevice::FrameOf(double seconds) const {
    if (!m_session->IsOpen()) return 0;
    return static_cast<std::int64_t>(std::llround(seconds * m_session->Frequency()));
}

SdlAudioDevice::MusicHandout SdlAudioDevice::LastMusicHandout() const {
    // Reads only what is fixed after construction and the stream's seqlocked status.
    MusicHandout handout;
    if (!m_stream) return handout;
    const SdlAudioMusicStream::Status status = m_stream->ReadStatus();
    handout.played = status.played;
    handout.songSeconds = static_cast<double>(status.bufferStartFrame) / m_session->Frequency();
    handout.handedOutAtTicks = status.sampledAtTicks;
    return handout;
}

void SdlAudioDevice::WaitForPendingRequests() {
    for (Pending& pending : m_pending) pending.result.wait();
}

void SdlAudioDevice::RequestClip(const std::string& absolutePath, AudioClipDone done) {
    assert(done && "RequestClip needs a completion callback");
    Pending pending;
    pending.path = absolutePath;
    pending.done = std::move(done);
    if (!m_session->IsOpen()) {
        std::promise<Decoded> failed;
        failed.set_value(Decoded{nullptr, nullptr, "no audio device (" + m_session->Error() + ")"});
        pending.result = failed.get_future();
    } else {
        const SdlAudioSongStream::OutputFormat output{m_session->Frequency(), m_session->Format(),
                                                      m_session->Channels()};
        pending.result = std::async(std::launch::async, [path = absolutePath, output] {
            Decoded decoded;
            std::string notStreamed;
            decoded.song = SdlAudioSongStream::Open(path, output, notStreamed);
            if (!decoded.song) decoded.chunk = LoadChunk(path, decoded.error);
            // SDL keeps per-thread state (its error string) that only SDL's own
            // threads free on exit; this thread is not one of them.
            SDL_TLSCleanup();
            return decoded;
        });
    }
    m_pending.push_back(std::move(pending));
}

void SdlAudioDevice::DeliverFinishedRequests() {
    // Collect first, call after: a callback may request again or touch the music,
    // and its new request is looked at on the next Update, not this one.
    std::vector<Pending> finished;
    while (!m_pending.empty() &&
           m_pending.front().result.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        finished.push_back(std::move(m_pending.front()));
        m_pending.pop_front();
    }
    for (Pending& pending : finished) {
        Decoded decoded = pending.result.get();
        if (!decoded.chunk && !decoded.song) {
            const std::string message = LoadFailure(pending.path, decoded.error);
            PlatformLog::Warning(message);
            if (pending.done) pending.done(false, 0, message);
            continue;
        }
        Clip clip;
        clip.source = pending.path;
        clip.chunk = decoded.chunk;
        clip.song = std::move(decoded.song);
        clip.frames = clip.song ? clip.song->LengthFrames()
                                : static_cast<std::int64_t>(decoded.chunk->alen) / m_session->FrameBytes();
        clip.lengthSeconds = static_cast<double>(clip.frames) / m_session->Frequency();
        const AudioClipId id = m_nextClip++;
        m_clips.emplace(id, std::move(clip));
        if (pending.done) pending.done(true, id, std::string());
    }
}

double SdlAudioDevice::ClipLength(AudioClipId clip) const {
    const auto it = m_clips.find(clip);
    if (it == m_clips.end()) {
        PlatformLog::Warning("audio: ClipLength of unknown clip " + std::to_string(clip));
        return 0.0;
    }
    return it->second.lengthSeconds;
}

void SdlAudioDevice::ReleaseClip(AudioClipId clip) {
    const auto it = m_clips.find(clip);
    if (it == m_clips.end()) {
        PlatformLog::Warning("audio: ReleaseClip of unknown clip " + std::to_string(clip));
        return;
    }
    if (clip == m_music) SetMusic(0);  // takes the clip out of the audio thread first
    if (it->second.chunk) Mix_FreeChunk(it->second.chunk);
    m_clips.erase(it);
}

void SdlAudioDevice::SetMusic(AudioClipId clip) {
    const Clip* next = nullptr;
    if (clip != 0) {
        const auto it = m_clips.find(clip);
        if (it == m_clips.end()) {
            PlatformLog::Warning("audio: SetMusic of unknown clip " + std::to_string(clip) + "; music unchanged");
            return;
        }
        next = &it->second;
    }
    if (m_stream && next && next->song) {
        next->song->Start();
        m_stream->SetSource(next->song.get());
    } else if (m_stream) {
        m_stream->SetSource(next ? next->chunk->abuf : nullptr, next ? next->frames : 0);
    }
    m_generation = 0;  // SetSource ends every earlier generation; nothing to match until the next Send
    m_music = clip;
    m_musicLength = next ? next->lengthSeconds : 0.0;
    m_state = MusicState::Stopped;
    m_clock.Stop();
    m_clock.SetEnd(m_musicLength);
}

void SdlAudioDevice::StartMusicFrom(double seconds, bool keepCursor) {
    // Resuming keeps the mixer's cursor: the frames handed out before the pause
    // have already been heard, so the audio carries on from there while the
    // song clock waits at the paused position for the first new frame.
    const double now = Now();
    if (m_stream) m_generation = m_stream->Send(true, keepCursor ? -1 : FrameOf(seconds));
    m_clock.Start(seconds, now);
    m_state = MusicState::Playing;
}

void SdlAudioDevice::PlayMusic() {
    if (m_music == 0) {
        PlatformLog::Warning("audio: PlayMusic with no music clip set");
        return;
    }
    switch (m_state) {
        case MusicState::Playing: return;
        case MusicState::Paused: StartMusicFrom(m_clock.Position(), true); return;
        case MusicState::Stopped: {
            const double from = m_clock.Position() >= m_musicLength ? 0.0 : m_clock.Position();
            StartMusicFrom(from, false);
            return;
        }
    }
}

void SdlAudioDevice::SetLatencyOffset(double seconds) {
    m_clock.SetLatency(m_bufferLatency + (std::isfinite(seconds) ? seconds : 0.0));
}

void SdlAudioDevice::PauseMusic() {
    if (m_state != MusicState::Playing) return;
    if (m_stream) m_generation = m_stream->Send(false, -1);
    m_clock.Pause(Now());
    m_state = MusicState::Paused;
}

void SdlAudioDevice::ResumeMusic() {
    if (m_state != MusicState::Paused) return;
    StartMusicFrom(m_clock.Position(), true);
}

void SdlAudioDevice::StopMusic() {
    if (m_stream) m_generation = m_stream->Send(false, 0);
    m_clock.Stop();
    m_state = MusicState::Stopped;
}

void SdlAudioDevice::SetMusicPosition(double seconds) {
    if (m_music == 0) {
        PlatformLog::Warning("audio: SetMusicPosition with no music clip set");
        return;
    }
    const double clamped = std::isnan(seconds) ? 0.0 : std::clamp(seconds, 0.0, m_musicLength);
    if (m_stream) m_generation = m_stream->Send(m_state == MusicState::Playing, FrameOf(clamped));
    m_clock.Seek(clamped, Now());
}

void SdlAudioDevice::SetMusicVolume(float volume01) {
    m_volume = ClampVolume01(volume01);
    if (m_stream) m_stream->SetVolume(m_volume);
}

void SdlAudioDevice::UpdateMusic(double now) {
    if (m_state != MusicState::Playing) return;
    if (m_stream) {
        const SdlAudioMusicStream::Status status = m_stream->ReadStatus();
        if (status.generation == m_generation && status.played && status.sampledAtTicks != m_lastRawTicks) {
            m_lastRawTicks = status.sampledAtTicks;
            m_clock.AddRawPosition(static_cast<double>(status.bufferStartFrame) / m_session->Frequency(),
                                   TicksToSeconds(status.sampledAtTicks));
        }
    }
    m_clock.Update(now);
    if (m_clock.Position() >= m_musicLength) {
        // The clock is clamped to the length, so it stops exactly there. The mixer
        // needs no command: it has handed out the last frame and plays nothing more.
        m_clock.Pause(now);
        m_state = MusicState::Stopped;
    }
}

void SdlAudioDevice::Update(double realDeltaSeconds) {
    (void)realDeltaSeconds;
    UpdateMusic(Now());
    DeliverFinishedRequests();
}

Mix_Chunk* SdlAudioDevice::OneShotChunk(const std::string& path) {
    if (const auto it = m_oneShots.find(path); it != m_oneShots.end()) return it->second;
    if (m_failedOneShots.count(path) != 0) return nullptr;
    std::string error;
    Mix_Chunk* chunk = m_session->IsOpen() ? LoadChunk(path, error) : nullptr;
    if (!m_session->IsOpen()) error = "no audio device";
    if (!chunk) {
        // Remembered so that a sound played on every note logs once, not every note.
        PlatformLog::Warning(LoadFailure(path, error) + " (one-shot; further plays are skipped)");
        m_failedOneShots.insert(path);
        return nullptr;
    }
    m_oneShots.emplace(path, chunk);
    return chunk;
}

int SdlAudioDevice::FreeVoice() {
    const int voices = Mix_AllocateChannels(-1);
    for (int i = 0; i < voices; ++i) {
        if (Mix_Playing(i) == 0) return i;
    }
    if (voices >= kMaxVoices) return -1;
    Mix_AllocateChannels(std::min(kMaxVoices, voices + kVoiceGrowth));
    return voices;
}

void SdlAudioDevice::PreloadOneShot(const std::string& absolutePath) { OneShotChunk(absolutePath); }

void SdlAudioDevice::StopAllOneShots() {
    // The music plays through the music hook, not a channel, so halting every channel spares it.
    if (m_session->IsOpen()) Mix_HaltChannel(-1);
}

void SdlAudioDevice::PlayOneShot(const std::string& absolutePath, float volume01) {
    Mix_Chunk* chunk = OneShotChunk(absolutePath);
    const float volume = ClampVolume01(volume01);
    if (!chunk || volume <= 0.0f) return;
    const int voice = FreeVoice();
    if (voice < 0) {
        if (!m_loggedVoicesFull) {
            PlatformLog::Warning("audio: all " + std::to_string(kMaxVoices) + " one-shot voices busy; dropped '" +
                                 absolutePath + "' (logged once)");
            m_loggedVoicesFull = true;
        }
        return;
    }
    // Volume before play: the voice is idle, so the first buffer already has it.
    Mix_Volume(voice, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
    if (Mix_PlayChannel(voice, chunk, 0) < 0) {
        PlatformLog::Warning("audio: could not play '" + absolutePath + "': " + Mix_GetError());
    }
}

}  // namespace mivo
