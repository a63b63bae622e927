#pragma once
// Mivo_SongPlayer owns the audio of the current song and is the game's song clock.
//
// It loads a song's audio and holds it primed and paused at 0, waits the start
// delay (real time) the first time the game enters Playing, then plays; it pauses,
// resumes and rewinds with the game states, plays previews in the song list, and
// announces the played time, the checkpoints at 15, 30 and 45 s, and the end of the
// song 3 s (real time) after the last note was reached.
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
// The two clocks:
//   GetSongTime()   the audio position, in seconds (0 with no clip). Audio that
//                   ends while the song plays (shorter than its chart) does not
//                   stop it: the position runs on in real time past the audio's
//                   end, silent, with one warning, until the song ends or pauses.
//   GetSongClock()  the clock the note field moves the notes by: the audio position
//                   minus what is left of the start delay. Before the first start
//                   since a reset it reads position - StartDelay; during the
//                   countdown it runs from -delay up to 0 in real time (frozen while
//                   the countdown is paused); afterwards it equals GetSongTime().
//                   So a note of chart time T reaches the sync bar when the music is
//                   at T, and the clock is continuous at the end of the countdown.
//                   Monotonic between seeks (rewinds, resets, SkipTo).
//   GetShownClock() the clock the note field places notes with: GetSongClock() as it
//                   will read when this frame reaches the screen, i.e. plus the
//                   frame's present lead (Time::PresentLead) while the clock runs
//                   (the countdown or the music), plain GetSongClock() while it
//                   stands still. Notes are drawn, and so touch the cats, where
//                   the music will be as the player sees them.
// The audio position is the heard one: the device's song clock already subtracts
// the output latency and the player's audio offset (the setting `Latency`, which
// this player hands to the device when it wakes, see audio_offset.h).
// All are the same for every reader within one frame: the device position is read
// once per frame (and again only after this player moved it).
//
// One live instance: the first one awoken; another one awoken while it lives
// destroys its own object. Lives in the gameplay scene "Main". While it lives it
// fills StatesManager::Hooks().isSongEndPending and relays its OnSongEnd to
// StatesManager::OnSongEnd. Main thread only.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/song_info.h"
#include "chart/start_delay_countdown.h"
#include "core/game_state.h"
#include "platform/audio/audio_device.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/routines/routine.h"
#include "platform/routines/routine_handle.h"

namespace mivo {

// Calls from the song player into services that do not exist in every build; each
// is filled by its owner when it starts and emptied when it goes. Empty: skipped.
struct SongPlayerHooks {
    // Filled by the analytics service: the song really started (the start delay is
    // over). Called exactly once per start.
    std::function<void()> songStart;
};

class Mivo_SongPlayer : public Component {
public:
    using LoadComplete = std::function<void()>;
    using LoadFailed = std::function<void(const std::string& reason)>;

    // Start volume of the fade-in that follows every start of the audio.
    static constexpr float minimum_sound_fadein = 0.5f;
    // Name of the start-delay countdown (log lines, tools). The countdown is the
    // player's own (see start_delay_countdown.h): pause and resume it through the
    // game states, PauseSong / UnPauseSong, never through the tween manager.
    static constexpr const char* TWEEN_ID_START_DELAY = "TWEEN_ID_START_DELAY";
    static constexpr int CHECKPOINT_15S = 15;
    static constexpr int CHECKPOINT_30S = 30;
    static constexpr int CHECKPOINT_45S = 45;
    static constexpr std::array<int, 3> timeCheckPoints = {CHECKPOINT_15S, CHECKPOINT_30S, CHECKPOINT_45S};
    // Seconds of real time from the last note to OnSongEnd.
    static constexpr double songEndWaitSeconds = 3.0;
    // A rewind wait lasts the rewound span plus this, in real time.
    static constexpr double rewindExtraWaitSeconds = 0.5;
    // Game time between selecting a song in the list and its preview starting.
    static constexpr double previewDelaySeconds = 0.2;

    // The live player, or null.
    static Mivo_SongPlayer* Instance();
    static SongPlayerHooks& Hooks();

    // --- Events (class-wide; subscribers add themselves while enabled) -------------
    // Every frame in Playing in which the position moved past the furthest played
    // time since the last reset; silent during the replay of a rewound stretch.
    static inline Event<float> OnSongPlaying;
    // 15, 30, 45: once each per play, in order, at most one per frame.
    static inline Event<int> OnSongCheckPoint;
    // (seconds rewound, new audio position): a rewind has set the new position.
    // Note positions follow GetSongClock(), which already includes the rewind.
    static inline Event<float, float> OnRewindStarted;
    // The rewind wait (rewound span + 0.5 s, real time) is over...
    static inline Event<> OnRewindFinish;
    // ...and right after it.
    static inline Event<> OnRewindFinished;
    // 3 s (real time) after the last note was reached; the audio is paused.
    static inline Event<> OnSongEnd;
    // A pending end of song was cancelled (a miss during the 3 s).
    static inline Event<> OnEndSongWaitStopped;

    // --- Class-wide state -----------------------------------------------------------
    // The id of the song whose audio the live player holds; empty when none.
    static const std::string& LoadedSongId();
    // Furthest played time / clip length.
    static float GetSongProgress();
    // True between the last note and OnSongEnd. The pause button is refused then.
    static bool IS_WATING_FOR_SONG_END();
    // Raises OnRewindFinished; the rewind wait calls it after OnRewindFinish.
    static void CompleteRewind();

    // --- Loading ----------------------------------------------------------------------
    // Called by the song catalogue right after the chart reader, and by PreviewSong.
    // Loads the song's audio unless this player already holds it (same id AND a
    // clip: a fresh player after a reload of "Main" always loads). A built-in song's
    // `fileAudio` names a packaged asset, a local song's is an absolute path.
    // On success (during a later frame) the clip is primed and paused at 0,
    // LoadedSongId() becomes song.id and onComplete runs; when already loaded,
    // onComplete runs at once without a request. On failure one Error line names
    // the song and the reason, the player is left holding no song (no clip, empty
    // LoadedSongId) and onFailed runs (at once when the location cannot even be
    // built, e.g. an unknown asset). A second LoadSong of the same song while its
    // request runs joins that request; one of another song supersedes it (the
    // earlier song's callbacks are dropped with a log line).
    void LoadSong(const SongInfo& song, LoadComplete onComplete = {}, LoadFailed onFailed = {});
    bool HasClip() const { return m_clip != 0; }
    double ClipLength() const { return m_clipLength; }

    // --- Clocks -------------------------------------------------------------------------
    // The audio position in seconds, no log; 0 with no clip. Note movement, score,
    // pause button, note generator.
    double GetSongTime();
    // The same, logged "GetCurrentSongTime = <position>" (Warning); with no clip
    // logs "GetCurrentSongTime:no audioSource" (Error) and returns 0.
    double GetCurrentSongTime();
    // The clock the notes follow, start delay included; see the top of this file.
    double GetSongClock();
    // GetSongClock() when this frame is shown; see the top of this file.
    double GetShownClock();
    // The furthest position reached while Playing since the last reset (logs it, Debug).
    float GetPlayedTime() const;

    // --- Transport ------------------------------------------------------------------------
    // Resumes the audio from its position with a fade from 0.5 to 1 over RewindTime.
    void PlaySong();
    // Pauses the audio (and a running start-delay countdown) and remembers the
    // furthest paused position.
    void PauseSong();
    // Continues what PauseSong paused: the countdown when one runs, else the audio
    // (no fade).
    void UnPauseSong();
    // Back to "just loaded": audio primed at 0, played time, progress, checkpoints,
    // the end wait, a rewind wait and the start-delay countdown all cleared.
    void ResetSong();
    void SkipTo(float time);
    // Volume 0 and 1 (the app going away and coming back). Mute ends a running fade.
    void Mute();
    void UnMute();
    // The song list: pause, load if needed, 0.2 s (game time) later play from
    // song.previewStart with the fade-in.
    void PreviewSong(const SongInfo& song);
    // Leaving the song list: pauses the audio and cancels a pending preview start.
    void StopPreview();
    // Stops the end wait (clearing the pending end), the rewind wait, the pending
    // preview start and the fade. The start-delay countdown is ended by ResetSong.
    void StopDelayedRoutines();
    // Pauses, seeks to `position` clamped to [0, clip length], raises
    // OnRewindStarted(old - new, new), and after (old - new + 0.5) s of real time
    // raises OnRewindFinish and OnRewindFinished. The audio stays paused until the
    // state machine next enters Playing.
    void RewindAudio(float position);
    // The reaction to Paused (see the table at the top).
    void OnGamePaused();

    // --- Handlers other parts call ---------------------------------------------------------
    // The last-note marker's OnLastNoteHit: starts the 3 s end wait.
    void OnLastNoteHit();
    // The ads manager: a full-screen or video ad is shown (time scale 0, preview stopped)...
    void PauseForAd();
    // ...and it finished or was closed (time scale 1).
    void ResumeAfterAd();
    // StatesManager::OnAppSuspended: true pauses the audio and a running countdown
    // and mutes; false unmutes and, when the state is still Playing, continues what
    // it paused from where it stopped (otherwise Paused -> Resume continues it).
    void OnAppSuspended(bool suspended);

    // --- For diagnostics and tests --------------------------------------------------------------
    bool IsGameStarted() const { return m_isGameStarted; }
    bool IsDelayPlayingStarted() const { return m_countdown.IsRunning(); }
    bool IsDelayPlayingPaused() const { return m_countdown.IsPaused(); }
    float PausedPosition() const { return m_pausedPosition; }
    float AudioTime() const { return m_audioTime; }
    float FadingElapsed() const { return m_fadingElapsed; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct PendingLoad {
        int serial = 0;
        std::string id;
        std::string location;
        std::vector<LoadComplete> onComplete;
        std::vector<LoadFailed> onFailed;
    };

    bool IsLive() const;
    bool HasDevice() const;
    AudioDevice* Device() const;
    double Now() const;
    double ReadPosition();
    void PositionMoved() { m_positionFresh = false; }
    bool BuildLocation(const SongInfo& song, std::string& location, std::string& error) const;
    void OnClipAnswered(int serial, bool ok, AudioClipId clip, const std::string& error);
    void FailLoad(PendingLoad load, const std::string& reason);
    void DropClip();
    void PrimeAtZero();
    void ResumeAudio();
    void PauseAudio();
    // Seeks the song: the audio up to its end, the silent run-on beyond it.
    void SetSongPosition(double seconds);
    void RunOnPastTheAudio();

    void OnGameStateChanged(GameState state);
    void OnGameStatePlaying();
    void FinishStartDelay();
    float ResumeTarget();
    void CancelSongEnd();
    void CancelPreview();
    void SchedulePreviewStart(float previewStart, int previewSerial);
    Routine FadingAudio(double duration, float start, float end);
    void StopFade();

    // Expires with this component: a clip answered after it is gone goes back to
    // the device instead of reaching a dead player.
    std::shared_ptr<const bool> m_lifeToken = std::make_shared<const bool>(true);

    AudioClipId m_clip = 0;
    double m_clipLength = 0.0;
    PendingLoad m_load;
    bool m_loading = false;
    int m_nextLoadSerial = 1;

    // The device position of this frame; refreshed once per frame and after this
    // player's own transport calls.
    double m_position = 0.0;
    long long m_positionFrame = -1;
    bool m_positionFresh = false;
    // The song is meant to sound (played and not paused since), as the device
    // may stop on its own at the audio's end.
    bool m_audioRunning = false;
    // Seconds the song has run on, silent, past the end of audio shorter than
    // its chart; 0 while the audio plays. Part of every position read.
    double m_pastAudioEnd = 0.0;
    // The run-on has begun: each frame from now on adds its real time.
    bool m_runningOn = false;
    bool m_warnedPastAudioEnd = false;

    RoutineHandle m_endWait;
    RoutineHandle m_previewWait;
    RoutineHandle m_rewindWait;
    RoutineHandle m_fade;
    // Counts cancellations: a preview start waiting for its load checks it.
    int m_previewSerial = 0;

    StartDelayCountdown m_countdown;
    bool m_isGameStarted = false;
    float m_pausedPosition = -1.0f;
    float m_fadingElapsed = 0.0f;
    float m_audioTime = 0.0f;

    // What OnAppSuspended(true) paused, to continue on (false).
    bool m_suspendPausedAudio = false;
    bool m_suspendPausedCountdown = false;
};

}  // namespace mivo
