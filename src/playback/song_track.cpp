/*
 * Turns the device's playback position into a song position that can pass the end of the clip.
 * Position is the device's own value plus m_pastAudioEnd, cached for the frame until Moved() drops
 * it. Take installs and primes a clip, Resume and Pause set whether it should sound, and
 * RunOnPastTheAudio adds time once a running clip has played out. Volume is kept apart from all
 * this and outlives a change of clip.
 */
#include "playback/song_track.h"

#include <algorithm>

#include "core/audio_levels.h"
#include "core/game_system.h"
#include "core/log_level.h"
#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/log/platform_log.h"
#include "playback/log_number.h"

namespace mivo {

SongTrack::SongTrack(const Component& owner)
    : m_owner(owner), m_levels(AudioLevels::OnChanged.Subscribe([this] { ApplyVolume(); })) {}

bool SongTrack::HasDevice() const { return m_owner.GetEngine().HasAudio(); }
AudioDevice* SongTrack::Device() const { return HasDevice() ? &m_owner.GetEngine().Audio() : nullptr; }

void SongTrack::Take(AudioClipId clip) {
    // Call this only while HasDevice() is true, because Device() is null otherwise.
    AudioDevice& device = *Device();
    const AudioClipId old = m_clip;
    // The channel moves to the new clip before the old one is released, so it isn't left on a
    // released clip.
    device.SetMusic(clip);
    if (old != 0) device.ReleaseClip(old);
    m_clip = clip;
    m_clipLength = device.ClipLength(clip);
    m_warnedPastAudioEnd = false;
    PrimeAtZero();
}

void SongTrack::Drop() {
    if (m_clip != 0 && HasDevice()) Device()->ReleaseClip(m_clip);
    m_clip = 0;
    m_clipLength = 0.0;
    m_audioRunning = false;
    m_pastAudioEnd = 0.0;
    m_runningOn = false;
    Moved();
}

double SongTrack::Position() {
    if (m_clip == 0 || !HasDevice()) return 0.0;
    const long long frame = m_owner.GetEngine().GetTime().FrameCount();
    if (!m_positionFresh || frame != m_positionFrame) {
        m_position = Device()->MusicPosition() + m_pastAudioEnd;
        m_positionFrame = frame;
        m_positionFresh = true;
    }
    return m_position;
}

double SongTrack::LoggedPosition() {
    if (m_clip == 0 || !HasDevice()) {
        GameSystem::Log("GetCurrentSongTime:no audioSource", LogLevel::Error);
        return 0.0;
    }
    const double position = Position();
    GameSystem::Log("GetCurrentSongTime = " + LogNumber(position), LogLevel::Debug);
    return position;
}

bool SongTrack::MusicPlaying() const { return m_clip != 0 && HasDevice() && Device()->IsMusicPlaying(); }

void SongTrack::RunOnPastTheAudio(const std::string& songId) {
    if (!m_audioRunning || m_clip == 0 || !HasDevice() || Device()->IsMusicPlaying()) return;
    // A device that stopped short of the clip's end has not played it out, so no silent time is
    // added.
    if (Device()->MusicPosition() < m_clipLength) return;
    if (!m_runningOn) {
        // The audio ended during this frame and its time is in its position already.
        m_runningOn = true;
        return;
    }
    if (!m_warnedPastAudioEnd) {
        m_warnedPastAudioEnd = true;
        PlatformLog::Warning(m_owner.GetGameObject().Name() + ": the audio of song '" + songId + "' ends at " +
                             LogNumber(m_clipLength) + " s, before its chart; the song runs on silent");
    }
    // With a 30 s clip resting at its end and frames of 0.02 s, the song reads 30 in the first
    // frame after the end, then 30.02, then 30.04.
    m_pastAudioEnd += m_owner.GetEngine().GetTime().UnscaledDeltaTimeExact();
    Moved();
}

void SongTrack::PrimeAtZero() {
    if (m_clip == 0 || !HasDevice()) return;
    AudioDevice& device = *Device();
    m_audioRunning = false;
    m_pastAudioEnd = 0.0;
    m_runningOn = false;
    device.SetMusicPosition(0.0);
    device.PlayMusic();
    device.PauseMusic();
    Moved();
}

void SongTrack::Resume() {
    if (m_clip == 0 || !HasDevice()) return;
    m_audioRunning = true;
    // PlayMusic continues a paused clip and plays a stopped one from its position,
    // but one at its end from 0: there the silent run-on continues instead.
    AudioDevice& device = *Device();
    // Starting at the end sets the flag at once, so the next RunOnPastTheAudio call adds its frame
    // instead of skipping it as the one in which the audio ended.
    m_runningOn = device.MusicPosition() >= m_clipLength;
    if (!device.IsMusicPlaying() && !m_runningOn) device.PlayMusic();
    Moved();
}

void SongTrack::Pause() {
    // m_pastAudioEnd is kept, so a song paused 2 s past its audio continues from there.
    m_audioRunning = false;
    if (m_clip != 0 && HasDevice()) Device()->PauseMusic();
    Moved();
}

void SongTrack::Seek(double seconds) {
    if (m_clip == 0 || !HasDevice()) return;
    // For a 30 s clip, seeking to 32.5 puts the device at 30 and 2.5 here, which Position() adds
    // up again; seeking to 12 gives 12 and 0.
    m_pastAudioEnd = std::max(0.0, seconds - m_clipLength);
    m_runningOn = false;
    Device()->SetMusicPosition(std::min(seconds, m_clipLength));
    Moved();
}

void SongTrack::SetVolume(float volume01) {
    m_volume = volume01;
    ApplyVolume();
}

void SongTrack::ApplyVolume() {
    if (HasDevice()) Device()->SetMusicVolume(m_volume * AudioLevels::Music());
}

}  // namespace mivo
