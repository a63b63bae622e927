#include "playback/song_flow.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/game_system.h"
#include "core/log_level.h"
#include "core/setting_manager.h"
#include "core/setting_name.h"
#include "core/states_manager.h"
#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/time.h"
#include "platform/routines/routine_runner.h"
#include "playback/log_number.h"
#include "playback/mivo_song_player.h"
#include "playback/song_fade.h"
#include "playback/song_track.h"

namespace mivo {
namespace {

bool IsPlayingState() {
    const StatesManager* machine = StatesManager::Instance();
    return machine && machine->GAMESTATE() == GameState::Playing;
}

}  // namespace

SongFlow::SongFlow(const Component& owner, SongTrack& track, SongFade& fade, std::function<void()> cancelPreview)
    : m_owner(owner), m_track(track), m_fade(fade), m_cancelPreview(std::move(cancelPreview)) {}

float SongFlow::RewindTime() { return SettingManager::GetFloat(SettingName::RewindTime); }

double SongFlow::StartDelay() {
    const float delay = SettingManager::GetFloat(SettingName::StartDelay);
    return (std::isnan(delay) || delay < 0.0f) ? 0.0 : static_cast<double>(delay);
}

double SongFlow::Now() const { return m_owner.GetEngine().GetTime().RealtimeSinceStartup(); }

// --- Per frame ---------------------------------------------------------------------------

void SongFlow::Update(const std::string& songId) {
    // Ended here, in Update, in the first frame with nothing left: the clock reads
    // 0 for every reader of this frame, and the audio (resumed now) has advanced by
    // exactly one frame when the next frame reads it.
    if (m_countdown.IsOver(Now())) FinishStartDelay();
    m_track.RunOnPastTheAudio(songId);

    const double position = m_track.Position();
    if (m_track.HasClip() && IsPlayingState() && position > m_playedTime) {
        m_playedTime = position;
        const double length = m_track.ClipLength();
        m_songProgress = length > 0.0 ? static_cast<float>(std::min(1.0, position / length)) : 0.0f;
        Mivo_SongPlayer::OnSongPlaying.Raise(static_cast<float>(m_playedTime));
    }
    const auto& checkPoints = Mivo_SongPlayer::timeCheckPoints;
    if (m_currentCheckPoint < static_cast<int>(checkPoints.size()) &&
        m_playedTime >= checkPoints[static_cast<std::size_t>(m_currentCheckPoint)]) {
        const int seconds = checkPoints[static_cast<std::size_t>(m_currentCheckPoint)];
        ++m_currentCheckPoint;
        Mivo_SongPlayer::OnSongCheckPoint.Raise(seconds);
    }
    m_audioTime = static_cast<float>(position);
}

// --- Reacting to the game states ------------------------------------------------------------------

void SongFlow::OnGameStateChanged(GameState state) {
    // The song list leaves the audio wherever its preview got to; a round always
    // starts from the song's beginning (the list may go straight to ActionPhase).
    if (m_previewMoved && (state == GameState::ActionPhase || state == GameState::Playing)) ResetSong();
    switch (state) {
        case GameState::Home:
        case GameState::Restart:
            ResetSong();
            break;
        case GameState::ActionPhase:
        case GameState::Failed:
            PauseSong();
            break;
        case GameState::Playing:
            OnGameStatePlaying();
            break;
        case GameState::Paused:
            OnGamePaused();
            break;
        case GameState::Missed:
        case GameState::ShowRevive:
            PauseSong();
            CancelSongEnd();
            break;
        case GameState::Continue:
        case GameState::Revive:
            RewindAudio(static_cast<float>(m_track.Position() - RewindTime()));
            break;
        case GameState::Resume:
            RewindAudio(ResumeTarget());
            break;
        default:
            break;
    }
}

float SongFlow::ResumeTarget() {
    const float target = m_pausedPosition - RewindTime();
    const double position = m_track.Position();
    // The furthest paused position stops repeated pauses from creeping backwards,
    // but after a miss's rewind the song may be paused short of it: rewinding
    // "to" a point ahead would skip a stretch of the song.
    if (target > position) {
        GameSystem::Log("Resume: paused position " + LogNumber(m_pausedPosition) + " is ahead of the song at " +
                            LogNumber(position) + "; resuming from the song's position",
                        LogLevel::Debug);
        return static_cast<float>(position);
    }
    return target;
}

void SongFlow::OnGameStatePlaying() {
    if (m_cancelPreview) m_cancelPreview();
    const double delay = StartDelay();
    GameSystem::Log("OnGameStatePlaying", LogLevel::Debug);
    if (m_countdown.IsRunning()) {
        GameSystem::Log("Resume delayPlayingStarted", LogLevel::Debug);
        m_countdown.Resume(Now());
        return;
    }
    if (m_isGameStarted) {
        PlaySong();
        return;
    }
    GameSystem::Log("Start playing with delay:" + LogNumber(delay), LogLevel::Debug);
    m_isGameStarted = true;
    if (delay <= 0.0) {
        // Nothing to count: started now, the audio has advanced one frame when the
        // next frame reads it, as after a countdown.
        FinishStartDelay();
        return;
    }
    m_countdown.Start(delay, Now());
}

void SongFlow::FinishStartDelay() {
    m_countdown.Stop();
    Mivo_SongPlayer::OnSongStart.Raise();
    PlaySong();
}

void SongFlow::OnGamePaused() {
    if (m_countdown.IsRunning()) {
        GameSystem::Log("OnGamePaused:delayPlayingStarted", LogLevel::Debug);
        m_countdown.Pause(Now());
        return;
    }
    const StatesManager* machine = StatesManager::Instance();
    if (machine && machine->LASTSTATE() == GameState::Playing) PauseSong();
}

void SongFlow::OnAppSuspended(bool suspended) {
    if (suspended) {
        const double now = Now();
        if (m_countdown.IsRunning() && !m_countdown.IsPaused()) {
            m_countdown.Pause(now);
            m_suspendPausedCountdown = true;
        }
        if (m_track.IsRunning()) {
            PauseSong();
            m_suspendPausedAudio = true;
        }
        Mute();
        return;
    }
    UnMute();
    // Normally the machine has just entered Paused: play then continues through
    // Resume -> Playing. Still in Playing (the end of the song is pending), the
    // song goes on from exactly where it stopped.
    if (IsPlayingState()) {
        if (m_suspendPausedCountdown) m_countdown.Resume(Now());
        if (m_suspendPausedAudio) m_track.Resume();
    }
    m_suspendPausedCountdown = false;
    m_suspendPausedAudio = false;
}

// --- Transport -------------------------------------------------------------------------------------

void SongFlow::PlaySong() {
    GameSystem::Log("Song playing started", LogLevel::Debug);
    m_track.Resume();
    m_fade.Start(RewindTime(), Mivo_SongPlayer::minimum_sound_fadein, 1.0f);
    // No tuning panel in this build records the song's start.
    GameSystem::Log("Test Manager in Gameplay Scene is null", LogLevel::Debug);
}

void SongFlow::PauseSong() {
    const double position = m_track.LoggedPosition();
    if (position > m_pausedPosition) {
        m_pausedPosition = static_cast<float>(position);
        GameSystem::Log("OnGamePaused:new pausedPosition=" + LogNumber(m_pausedPosition), LogLevel::Debug);
    } else {
        GameSystem::Log("OnGamePaused:last pausedPosition=" + LogNumber(m_pausedPosition), LogLevel::Debug);
    }
    m_track.Pause();
    // A pause stops the song clock whole: left running, the countdown would start
    // the audio in the middle of a miss or a failure.
    m_countdown.Pause(Now());
}

void SongFlow::UnPauseSong() {
    if (m_countdown.IsRunning()) {
        m_countdown.Resume(Now());
        return;
    }
    m_track.Resume();
}

void SongFlow::ResetSong() {
    GameSystem::Log("Reset Song", LogLevel::Debug);
    m_isGameStarted = false;
    m_previewMoved = false;
    // A countdown paused before going Home must not live on into the next start.
    m_countdown.Stop();
    m_pausedPosition = -1.0f;
    m_track.PrimeAtZero();
    m_currentCheckPoint = 0;
    m_playedTime = 0.0;
    m_songProgress = 0.0f;
    m_isWaitingForSongEnd = false;
    m_endWait.Stop();
    m_rewindWait.Stop();
    m_fade.Stop();
}

void SongFlow::Mute() {
    m_fade.Stop();  // a fade would turn the volume up again
    m_track.SetVolume(0.0f);
}

void SongFlow::UnMute() { m_track.SetVolume(1.0f); }

void SongFlow::RewindAudio(float position) {
    GameSystem::Log("RewindAudio:" + LogNumber(position), LogLevel::Debug);
    m_track.Pause();
    const float songLength = static_cast<float>(m_track.SongLength());
    const float target = std::isnan(position) ? 0.0f : std::clamp(position, 0.0f, songLength);
    const double old = m_track.Position();
    m_track.Seek(target);
    const float rewound = static_cast<float>(old - target);
    Mivo_SongPlayer::OnRewindStarted.Raise(rewound, target);

    // A newer rewind replaces the wait of an older one: one finish per rewind series.
    m_rewindWait.Stop();
    const double wait = std::max(0.0, static_cast<double>(rewound)) + Mivo_SongPlayer::rewindExtraWaitSeconds;
    m_rewindWait = m_owner.GetEngine().Routines().DelayCall(
        wait,
        [wait] {
            GameSystem::Log("Rewind Finished after " + LogNumber(wait), LogLevel::Debug);
            Mivo_SongPlayer::OnRewindFinish.Raise();
            Mivo_SongPlayer::CompleteRewind();
        },
        TimeKind::Real, &m_owner.GetGameObject());
}

// --- End of song -------------------------------------------------------------------------------------

void SongFlow::OnLastNoteHit() {
    GameSystem::Log("Unpause in mivo_songPlayer, waiting for song end", LogLevel::Debug);
    m_isWaitingForSongEnd = true;
    m_endWait.Stop();
    m_endWait = m_owner.GetEngine().Routines().DelayCall(
        Mivo_SongPlayer::songEndWaitSeconds,
        [this] {
            m_isWaitingForSongEnd = false;
            m_track.Pause();
            GameSystem::Log("Invoke song end", LogLevel::Debug);
            Mivo_SongPlayer::OnSongEnd.Raise();
            if (m_cancelPreview) m_cancelPreview();
        },
        TimeKind::Real, &m_owner.GetGameObject());
}

void SongFlow::CancelSongEnd() {
    if (!m_endWait.IsRunning()) return;
    m_endWait.Stop();
    m_isWaitingForSongEnd = false;
    GameSystem::Log("Song end coroutine stopped.", LogLevel::Debug);
    Mivo_SongPlayer::OnEndSongWaitStopped.Raise();
}

void SongFlow::StopDelayedRoutines() {
    m_endWait.Stop();
    m_isWaitingForSongEnd = false;
    m_rewindWait.Stop();
    m_fade.Stop();
}

}  // namespace mivo
