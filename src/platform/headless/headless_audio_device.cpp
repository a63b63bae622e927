/*
 * Simulates music and effect playback on a virtual clock that only Update moves. A clip request
 * starts a probe on another thread, and Update later collects its result, gives the clip an id and
 * calls the requester back. That id then selects the music, whose play, pause and seek calls go
 * through HoldAt to set where Update continues from. One-shots take a separate path: they are
 * decoded on the calling thread, and their lengths are cached by path.
 */
#include "platform/headless/headless_audio_device.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

#include "platform/audio/audio_file_check.h"
#include "platform/audio/audio_volume.h"
#include "platform/log/platform_log.h"

namespace mivo {
namespace {

std::string LoadFailure(const std::string& path, const std::string& reason) {
    return "audio: could not load '" + path + "': " + reason;
}

}  // namespace

HeadlessAudioDevice::HeadlessAudioDevice(LengthProbe probe) : m_session(SdlAudioSession::Driver::Dummy) {
    if (probe) {
        m_probe = std::move(probe);
        return;
    }
    const bool open = m_session.IsOpen();
    const std::string sessionError = open ? std::string() : m_session.Error();
    // The session's state is captured by value instead of through this, so a probe on a worker
    // thread reads no member of the device.
    m_probe = [open, sessionError](const std::string& path, double& lengthSeconds, std::string& error) {
        return ProbeWithMixer(open, sessionError, path, lengthSeconds, error);
    };
}

bool HeadlessAudioDevice::ProbeWithMixer(bool sessionOpen, const std::string& sessionError, const std::string& path,
                                         double& lengthSeconds, std::string& error) {
    if (!sessionOpen) {
        error = "no audio decoder (" + sessionError + ")";
        return false;
    }
    error = AudioFileProblem(path);
    if (!error.empty()) return false;
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) {
        error = SDL_GetError();
        return false;
    }
    // The argument 1 hands the file to SDL_mixer, which closes it even when loading fails, so
    // neither path below closes it.
    Mix_Music* music = Mix_LoadMUS_RW(file, 1);
    if (!music) {
        error = Mix_GetError();
        return false;
    }
    lengthSeconds = Mix_MusicDuration(music);
    Mix_FreeMusic(music);
    // Mix_MusicDuration answers -1 when it cannot tell the length. The negated test rejects that
    // and NaN too, which a plain "< 0.0" would let through.
    if (!(lengthSeconds >= 0.0)) {
        error = "length unknown";
        return false;
    }
    return true;
}

void HeadlessAudioDevice::RequestClip(const std::string& absolutePath, AudioClipDone done) {
    assert(done && "RequestClip needs a completion callback");
    Pending pending{absolutePath, std::move(done), {}};
    // The thread works on its own copies of the probe and the path, so it depends on neither the
    // caller's string nor the device's members.
    pending.result = std::async(std::launch::async, [probe = m_probe, path = absolutePath] {
        Probed probed;
        probed.ok = probe(path, probed.lengthSeconds, probed.error);
        // SDL keeps per-thread state (its error string) that only SDL's own
        // threads free on exit; this thread is not one of them.
        SDL_TLSCleanup();
        return probed;
    });
    m_pending.push_back(std::move(pending));
}

double HeadlessAudioDevice::ClipLength(AudioClipId clip) const {
    const auto it = m_clips.find(clip);
    if (it == m_clips.end()) {
        PlatformLog::Warning("audio: ClipLength of unknown clip " + std::to_string(clip));
        return 0.0;
    }
    return it->second.lengthSeconds;
}

void HeadlessAudioDevice::ReleaseClip(AudioClipId clip) {
    const auto it = m_clips.find(clip);
    if (it == m_clips.end()) {
        PlatformLog::Warning("audio: ReleaseClip of unknown clip " + std::to_string(clip));
        return;
    }
    // The music is detached before the erase, which also stops it and rewinds to 0, so m_music
    // never names a clip that is gone from m_clips.
    if (clip == m_music) SetMusic(0);
    m_clips.erase(it);
}

void HeadlessAudioDevice::SetMusic(AudioClipId clip) {
    double length = 0.0;
    if (clip != 0) {
        const auto it = m_clips.find(clip);
        if (it == m_clips.end()) {
            PlatformLog::Warning("audio: SetMusic of unknown clip " + std::to_string(clip) + "; music unchanged");
            return;
        }
        length = it->second.lengthSeconds;
    }
    // Nothing is changed before the lookup has succeeded, so an unknown id leaves the current
    // music running. Setting the same clip again still stops and rewinds it.
    m_music = clip;
    m_musicLength = length;
    m_state = MusicState::Stopped;
    HoldAt(0.0, false);
}

void HeadlessAudioDevice::HoldAt(double position, bool keepCursor) {
    m_position = position;
    m_heldAt = position;
    if (!keepCursor) m_handedOut = position;
}

// A NaN or infinite offset would spoil the subtraction in Update, so it counts as no offset.
void HeadlessAudioDevice::SetLatencyOffset(double seconds) { m_latencyOffset = std::isfinite(seconds) ? seconds : 0.0; }

void HeadlessAudioDevice::PlayMusic() {
    if (m_music == 0) {
        PlatformLog::Warning("audio: PlayMusic with no music clip set");
        return;
    }
    if (m_state == MusicState::Playing) return;
    const bool resume = m_state == MusicState::Paused;
    // Music that played out rests at its length and starts over: a 10 s clip at 10.0 restarts at
    // 0.0, while a stopped one sought to 4.0 starts at 4.0. A paused clip goes on from where it
    // is.
    HoldAt(!resume && m_position >= m_musicLength ? 0.0 : m_position, resume);
    m_state = MusicState::Playing;
}

void HeadlessAudioDevice::PauseMusic() {
    if (m_state == MusicState::Playing) m_state = MusicState::Paused;
}

void HeadlessAudioDevice::ResumeMusic() {
    if (m_state != MusicState::Paused) return;
    HoldAt(m_position, true);
    m_state = MusicState::Playing;
}

void HeadlessAudioDevice::StopMusic() {
    m_state = MusicState::Stopped;
    HoldAt(0.0, false);
}

void HeadlessAudioDevice::SetMusicPosition(double seconds) {
    if (m_music == 0) {
        PlatformLog::Warning("audio: SetMusicPosition with no music clip set");
        return;
    }
    // std::clamp would pass NaN through, so it is caught first; infinities land on the nearer end.
    // The state is untouched, so playing music goes on from the new position.
    HoldAt(std::isnan(seconds) ? 0.0 : std::clamp(seconds, 0.0, m_musicLength), false);
}

void HeadlessAudioDevice::SetMusicVolume(float volume01) { m_volume = ClampVolume01(volume01); }

double HeadlessAudioDevice::OneShotLength(const std::string& path) {
    // Failures are cached as well, as -1, so a broken effect is neither read nor logged again.
    if (const auto it = m_oneShotLengths.find(path); it != m_oneShotLengths.end()) return it->second;
    // Decoded once and dropped: a headless run should catch a missing effect
    // exactly where a phone would, but keeps only its length.
    std::string error = m_session.IsOpen() ? AudioFileProblem(path) : "no audio decoder";
    double length = -1.0;
    if (error.empty()) {
        Mix_Chunk* chunk = nullptr;
        if (SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb")) {
            chunk = Mix_LoadWAV_RW(file, 1);
            if (!chunk) error = Mix_GetError();
        } else {
            error = SDL_GetError();
        }
        if (chunk) {
            // alen counts bytes in the session's output format: 176400 bytes at 4 bytes a frame
            // and 44100 Hz make 1.0 s.
            length = static_cast<double>(chunk->alen) / m_session.FrameBytes() / m_session.Frequency();
            Mix_FreeChunk(chunk);
        }
    }
    if (length < 0.0) PlatformLog::Warning(LoadFailure(path, error) + " (one-shot; further plays are skipped)");
    m_oneShotLengths.emplace(path, length);
    return length;
}

void HeadlessAudioDevice::PreloadOneShot(const std::string& absolutePath) { OneShotLength(absolutePath); }

void HeadlessAudioDevice::PlayOneShot(const std::string& absolutePath, float volume01) {
    // The length is fetched before the volume is looked at, so an effect that cannot load is
    // reported even when played at volume 0.
    const double length = OneShotLength(absolutePath);
    if (length < 0.0) return;
    const float volume = ClampVolume01(volume01);
    if (volume <= 0.0f) return;  // the SDL backend plays nothing for silence either
    m_oneShotPlays.push_back(OneShotPlay{absolutePath, volume, m_virtualTime, m_virtualTime + length});
}

void HeadlessAudioDevice::StopAllOneShots() { m_oneShotPlays.clear(); }

void HeadlessAudioDevice::Update(double realDeltaSeconds) {
    assert(realDeltaSeconds >= 0.0 && "HeadlessAudioDevice::Update needs a non-negative step");
    const double dt = realDeltaSeconds > 0.0 ? realDeltaSeconds : 0.0;
    m_virtualTime += dt;
    // Only what still sounds is kept: a long run plays thousands of effects.
    std::erase_if(m_oneShotPlays, [this](const OneShotPlay& play) { return play.endsAtSeconds <= m_virtualTime; });
    if (m_state == MusicState::Playing) {
        m_handedOut += dt;
        // With no offset this is m_handedOut itself: the exact virtual clock.
        const double heard = std::max(m_heldAt, m_handedOut - m_latencyOffset);
        // With an offset of 0.1, a start at 0 and steps of 0.05 and 0.1 give heard positions of
        // 0.0 and then 0.05. Taking the maximum with the old position keeps the music from running
        // backwards when the offset grows during play.
        m_position = std::min(std::max(m_position, heard), m_musicLength);
        if (m_position >= m_musicLength) {
            m_position = m_musicLength;
            m_state = MusicState::Stopped;
        }
    }
    // Swap out first: requests made by these callbacks are answered next Update.
    std::deque<Pending> requests;
    requests.swap(m_pending);
    for (Pending& request : requests) {
        // This blocks until the probe has finished, and rethrows here whatever the probe threw.
        const Probed probed = request.result.get();
        if (!probed.ok) {
            const std::string message = LoadFailure(request.path, probed.error);
            PlatformLog::Warning(message);
            if (request.done) request.done(false, 0, message);
            continue;
        }
        // Only a successful load uses up an id, and ids start at 1 because 0 means no clip. The
        // clip is stored before the callback runs, so the callback can already pass the id to
        // SetMusic or ClipLength.
        const AudioClipId id = m_nextClip++;
        m_clips.emplace(id, Clip{request.path, probed.lengthSeconds});
        if (request.done) request.done(true, id, std::string());
    }
}

}  // namespace mivo
