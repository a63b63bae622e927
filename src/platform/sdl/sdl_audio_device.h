#pragma once
// SdlAudioDevice: the real audio backend, on SDL2_mixer.
//
// Music: an Ogg Vorbis or mp3 clip is decoded while it plays, on a worker
// thread of its own (SdlAudioSongStream), so a song change never holds the
// mixer's lock and a long song costs no more memory than a short one. Other
// clips (wav) are decoded whole on a worker thread (Mix_LoadWAV_RW, converted
// to the mixer's format). Either plays through SdlAudioMusicStream,
// which reports the exact frame each mixer callback hands out. The song clock
// (SongClock) turns those reports into the heard position, using the
// performance counter as its real-time source and one mixer buffer as the
// output latency: SDL keeps one buffer in the device while the callback fills
// the next, so a frame handed out at the start of a callback is heard about one
// buffer later (11.6 ms at the default 512 frames, 44.1 kHz). Latency the
// platform adds beyond that (a sound server, a Bluetooth headset) is not
// visible through SDL: the game passes it as its audio offset (SetLatencyOffset).
//
// Caution: SDL_mixer holds its audio lock while it decodes a whole mp3 or Ogg
// one-shot, so other sounds pause for the decode; one-shots should be wav.
//
// One-shots: Mix_Chunk cache by path, played on a free mixer channel with the
// channel's volume set first. 16 voices, growing to at most 32.
//
// Main thread only, like the AudioDevice interface. One SdlAudioDevice per
// process plays music (SDL_mixer has one music slot); it may coexist with any
// number of HeadlessAudioDevice instances.

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/audio/audio_device.h"
#include "platform/audio/song_clock.h"
#include "platform/sdl/sdl_audio_session.h"

struct Mix_Chunk;

namespace mivo {

class SdlAudioMusicStream;
class SdlAudioSongStream;

struct SdlAudioDeviceOptions {
    // Mixer buffer in frames: 512 is 11.6 ms at 44.1 kHz. Smaller risks
    // drop-outs on slow phones; larger adds latency and coarser raw positions.
    int bufferFrames = 512;
    // Output latency beyond one mixer buffer, in seconds (see above).
    double extraLatencySeconds = 0.0;
};

class SdlAudioDevice final : public AudioDevice {
public:
    explicit SdlAudioDevice(const SdlAudioDeviceOptions& options = {});
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    // When the sound card cannot be opened (none, busy, a bad SDL_AUDIODRIVER),
    // the device opens SDL's dummy driver instead, with one warning: the game
    // plays silent, clips load and the song clock runs on the dummy driver's
    // callbacks, which follow the real-time counter. IsSilent() tells so.
    // False only when not even that opened (logged); clip requests then fail
    // with the reason.
    bool IsOpen() const { return m_session->IsOpen(); }
    bool IsSilent() const { return m_silent; }

    // Latency the song clock subtracts: one mixer buffer plus the extra given.
    double OutputLatencySeconds() const { return m_clock.Policy().latencySeconds; }

    // The music stream's latest report, unfiltered: the song position of the
    // first frame the last mixer callback handed out, and the performance
    // counter at that callback's start. It is the raw input of the song clock,
    // for the benchmark and tests that hold MusicPosition() against the audio
    // actually handed out; the game itself reads MusicPosition().
    // Safe from any thread, also from a Mix_SetPostMix callback: the mixer runs
    // that right after the music in every buffer, so it sees every report.
    // `played` is false before the first play, from the first callback after a
    // transport event (play, pause, seek) until one hands out music again, and
    // always when no device opened. No generation check: a report read right
    // after a transport call may still describe audio from before it.
    struct MusicHandout {
        bool played = false;
        double songSeconds = 0.0;
        std::uint64_t handedOutAtTicks = 0;
    };
    MusicHandout LastMusicHandout() const;

    // Blocks until every clip request has finished decoding. The callbacks still
    // arrive in the next Update(). For loading screens that would rather wait,
    // and for tests.
    void WaitForPendingRequests();

    void RequestClip(const std::string& absolutePath, AudioClipDone done) override;
    double ClipLength(AudioClipId clip) const override;
    void ReleaseClip(AudioClipId clip) override;

    void SetMusic(AudioClipId clip) override;
    void PlayMusic() override;
    void PauseMusic() override;
    void ResumeMusic() override;
    void StopMusic() override;
    bool IsMusicPlaying() const override { return m_state == MusicState::Playing; }
    double MusicPosition() const override { return m_clock.Position(); }
    // The song clock's latency becomes one mixer buffer plus `seconds`.
    void SetLatencyOffset(double seconds) override;
    void SetMusicPosition(double seconds) override;
    void SetMusicVolume(float volume01) override;
    float MusicVolume() const override { return m_volume; }

    void PlayOneShot(const std::string& absolutePath, float volume01) override;
    void PreloadOneShot(const std::string& absolutePath) override;
    void StopAllOneShots() override;

    // Uses the performance counter, not realDeltaSeconds: the song clock must
    // follow the sound card, not the frame loop.
    void Update(double realDeltaSeconds) override;

private:
    enum class MusicState { Stopped, Playing, Paused };

    struct Clip {
        std::string source;
        Mix_Chunk* chunk = nullptr;                 // decoded whole, or
        std::shared_ptr<SdlAudioSongStream> song;   // decoded while it plays
        std::int64_t frames = 0;
        double lengthSeconds = 0.0;
    };
    struct Decoded {
        Mix_Chunk* chunk = nullptr;
        std::shared_ptr<SdlAudioSongStream> song;
        std::string error;
    };
    struct Pending {
        std::string path;
        AudioClipDone done;
        std::future<Decoded> result;
    };

    double Now() const;
    double TicksToSeconds(std::uint64_t ticks) const;
    std::int64_t FrameOf(double seconds) const;
    void StartMusicFrom(double seconds, bool keepCursor);
    void UpdateMusic(double now);
    void DeliverFinishedRequests();
    Mix_Chunk* OneShotChunk(const std::string& path);
    int FreeVoice();

    // Declared first: it outlives everything below that uses the mixer.
    std::unique_ptr<SdlAudioSession> m_session;
    bool m_silent = false;
    std::unique_ptr<SdlAudioMusicStream> m_stream;
    std::uint64_t m_baseTicks = 0;
    double m_ticksPerSecond = 1.0;

    std::map<AudioClipId, Clip> m_clips;
    AudioClipId m_nextClip = 1;
    std::deque<Pending> m_pending;

    AudioClipId m_music = 0;
    double m_musicLength = 0.0;
    MusicState m_state = MusicState::Stopped;
    SongClock m_clock;
    double m_bufferLatency = 0.0;  // one mixer buffer, seconds
    std::uint32_t m_generation = 0;
    std::uint64_t m_lastRawTicks = 0;
    float m_volume = 1.0f;

    std::unordered_map<std::string, Mix_Chunk*> m_oneShots;
    std::unordered_set<std::string> m_failedOneShots;
    bool m_loggedVoicesFull = false;
};

}  // namespace mivo
