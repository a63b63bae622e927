#pragma once
// The flow of a song through a round: how the song player's audio follows the
// game states, the start delay, the played time and its checkpoints, rewinds and
// the wait for the end of the song.
//
// Reactions to the state machine's OnGameStateChanged:
//   Home, Restart         reset the song (also ends a start-delay countdown, paused or not)
//   ActionPhase, Failed   pause the song
//   Playing               start or continue playing (the start delay once per reset)
//   Paused                pause the countdown if it runs, else pause the song if the
//                         previous state was Playing
//   Missed, ShowRevive    pause the song, cancel a pending end of song
//   Continue, Revive      rewind to (position - RewindTime)
//   Resume                rewind to (furthest paused position - RewindTime), never ahead
//                         of the position the song is paused at
// RewindTime and StartDelay are read from the settings at each use.
//
// Per frame (Update): ends a start delay that has run out, moves the silent
// run-on of short audio, then, in Playing, takes a position past the furthest
// played time as the new played time (OnSongPlaying) and raises at most one
// checkpoint (15, 30, 45 s).
//
// Raises the song player's events (see mivo_song_player.h). Part of the song
// player; main thread only.

#include <functional>
#include <string>

#include "core/game_state.h"
#include "platform/routines/routine_handle.h"
#include "playback/start_delay_countdown.h"

namespace mivo {

class Component;
class SongFade;
class SongTrack;

class SongFlow {
public:
    // `cancelPreview` stops a pending preview start (Playing and the end of the
    // song cancel it).
    SongFlow(const Component& owner, SongTrack& track, SongFade& fade, std::function<void()> cancelPreview);
    SongFlow(const SongFlow&) = delete;
    SongFlow& operator=(const SongFlow&) = delete;

    // The settings, as every use reads them. A negative or NaN start delay (a bad
    // tuning value) counts as none.
    static float RewindTime();
    static double StartDelay();

    void Update(const std::string& songId);
    void OnGameStateChanged(GameState state);

    void PlaySong();
    void PauseSong();
    void UnPauseSong();
    void ResetSong();
    void RewindAudio(float position);
    void OnGamePaused();
    void OnLastNoteHit();
    void OnAppSuspended(bool suspended);
    void Mute();
    void UnMute();
    // The end wait (clearing the pending end), the rewind wait and the fade.
    void StopDelayedRoutines();
    // A preview has played the audio from its preview start: until the next reset
    // the audio is not the round's (the gameplay clock stands at the reset's place),
    // and entering ActionPhase or Playing resets the song first.
    void OnPreviewPlayed() { m_previewMoved = true; }
    bool PreviewMoved() const { return m_previewMoved; }

    const StartDelayCountdown& Countdown() const { return m_countdown; }
    double Now() const;
    bool IsGameStarted() const { return m_isGameStarted; }
    float PausedPosition() const { return m_pausedPosition; }
    double PlayedTime() const { return m_playedTime; }
    float SongProgress() const { return m_songProgress; }
    bool IsWaitingForSongEnd() const { return m_isWaitingForSongEnd; }
    float AudioTime() const { return m_audioTime; }

private:
    void OnGameStatePlaying();
    void FinishStartDelay();
    float ResumeTarget();
    void CancelSongEnd();

    const Component& m_owner;
    SongTrack& m_track;
    SongFade& m_fade;
    std::function<void()> m_cancelPreview;

    StartDelayCountdown m_countdown;
    bool m_isGameStarted = false;
    bool m_previewMoved = false;
    float m_pausedPosition = -1.0f;
    double m_playedTime = 0.0;
    float m_songProgress = 0.0f;
    int m_currentCheckPoint = 0;
    bool m_isWaitingForSongEnd = false;
    float m_audioTime = 0.0f;

    RoutineHandle m_endWait;
    RoutineHandle m_rewindWait;

    // What OnAppSuspended(true) paused, to continue on (false).
    bool m_suspendPausedAudio = false;
    bool m_suspendPausedCountdown = false;
};

}  // namespace mivo
