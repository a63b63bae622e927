#pragma once
// HeadlessAudioDevice: the silent audio backend for tests, CI and --headless.
//
// No sound card and no real time: while the music plays, its position advances
// exactly by the virtual time passed to Update(dt), so a scripted run places
// every note identically on every machine. Reaching the clip's length stops
// the music like a real player (IsMusicPlaying() false, position stays at the
// length). There is no output latency to model: the position is the truth,
// unless a latency offset is set (SetLatencyOffset): the position is then the
// exact handed-out position minus the offset, held at each start or seek for
// as long as the offset lasts, as the SDL backend's song clock does.
//
// Clip lengths are still real: a request reads the file's length with
// SDL_mixer (Mix_LoadMUS + Mix_MusicDuration, which reads headers and seek
// tables only, not the whole file) on a session opened on SDL's dummy audio
// driver, so a missing or undecodable file fails here just as on a phone.
// The reading starts on a worker thread at the request, so the frame that asks
// goes on at once and the reading runs beside it. The request is answered in the
// next Update(), in request order, whatever the machine's speed: that Update
// takes the worker's result, waiting for it only when the reading has not
// finished within the frame (a quarter of a millisecond for a packaged song;
// bench_song_change prints the longest frame). Virtual time never sees a wait.
//
// One-shots play nothing, but each play of a loadable effect is kept (path,
// volume, virtual start and end) for tests to read while it would still sound:
// an Update past its end, or StopAllOneShots, drops it, as a mixer frees its
// voice. An effect that fails to load is logged once and not kept, as the SDL
// backend would not play it.
//
// Construct freely: any number of instances, and an SdlAudioDevice, may live
// in one process; the last one out closes SDL audio again.

#include <deque>
#include <functional>
#include <future>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_device.h"
#include "platform/sdl/sdl_audio_session.h"

namespace mivo {

class HeadlessAudioDevice final : public AudioDevice {
public:
    struct OneShotPlay {
        std::string path;
        float volume = 0.0f;
        double atSeconds = 0.0;  // virtual time: the sum of Update() steps before the play
        double endsAtSeconds = 0.0;  // atSeconds + the effect's length
    };

    // Reads a clip's length (seconds) or says why it cannot be played. Runs on a
    // worker thread: it may touch nothing but the file.
    using LengthProbe = std::function<bool(const std::string& path, double& lengthSeconds, std::string& error)>;

    // `probe` empty: the SDL_mixer reading described above. Tests hand their own.
    explicit HeadlessAudioDevice(LengthProbe probe = {});
    ~HeadlessAudioDevice() override = default;
    HeadlessAudioDevice(const HeadlessAudioDevice&) = delete;
    HeadlessAudioDevice& operator=(const HeadlessAudioDevice&) = delete;

    void RequestClip(const std::string& absolutePath, AudioClipDone done) override;
    double ClipLength(AudioClipId clip) const override;
    void ReleaseClip(AudioClipId clip) override;

    void SetMusic(AudioClipId clip) override;
    void PlayMusic() override;
    void PauseMusic() override;
    void ResumeMusic() override;
    void StopMusic() override;
    bool IsMusicPlaying() const override { return m_state == MusicState::Playing; }
    double MusicPosition() const override { return m_position; }
    void SetMusicPosition(double seconds) override;
    void SetMusicVolume(float volume01) override;
    float MusicVolume() const override { return m_volume; }
    void SetLatencyOffset(double seconds) override;

    void PlayOneShot(const std::string& absolutePath, float volume01) override;
    void PreloadOneShot(const std::string& absolutePath) override;
    void StopAllOneShots() override;

    // Advances the music by exactly realDeltaSeconds (negative counts as 0),
    // drops the one-shots that have ended, then answers the requests made
    // before this call.
    void Update(double realDeltaSeconds) override;

    // For tests and tools: the one-shots still sounding, in the order played.
    const std::vector<OneShotPlay>& OneShotPlays() const { return m_oneShotPlays; }
    double VirtualTime() const { return m_virtualTime; }
    // Clips handed out and not yet released.
    std::size_t ClipCount() const { return m_clips.size(); }

private:
    enum class MusicState { Stopped, Playing, Paused };

    struct Clip {
        std::string source;
        double lengthSeconds = 0.0;
    };
    struct Probed {
        bool ok = false;
        double lengthSeconds = 0.0;
        std::string error;
    };
    struct Pending {
        std::string path;
        AudioClipDone done;
        std::future<Probed> result;
    };

    static bool ProbeWithMixer(bool sessionOpen, const std::string& sessionError, const std::string& path,
                               double& lengthSeconds, std::string& error);
    // Seconds, or -1 for an effect that does not load (logged on the first try).
    double OneShotLength(const std::string& path);
    // Every transport move puts the heard position somewhere and holds it there;
    // a resume keeps the handed-out cursor (its frames were handed out already).
    void HoldAt(double position, bool keepCursor);

    SdlAudioSession m_session;
    LengthProbe m_probe;
    std::map<AudioClipId, Clip> m_clips;
    AudioClipId m_nextClip = 1;
    std::deque<Pending> m_pending;

    AudioClipId m_music = 0;
    double m_musicLength = 0.0;
    MusicState m_state = MusicState::Stopped;
    // Heard position (MusicPosition), handed-out position (advances exactly with
    // virtual time) and where the last start or seek left the heard position.
    double m_position = 0.0;
    double m_handedOut = 0.0;
    double m_heldAt = 0.0;
    double m_latencyOffset = 0.0;
    float m_volume = 1.0f;
    double m_virtualTime = 0.0;

    std::unordered_map<std::string, double> m_oneShotLengths;
    std::vector<OneShotPlay> m_oneShotPlays;
};

}  // namespace mivo
