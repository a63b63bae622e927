#pragma once
// Mivo_SongPlayer owns the audio of the current song and is the game's song clock.
//
// It loads a song's audio and holds it primed and paused at 0, waits the start
// delay (real time) the first time the game enters Playing, then plays; it pauses,
// resumes and rewinds with the game states, plays previews in the song list, and
// announces the played time, the checkpoints at 15, 30 and 45 s, and the end of the
// song 3 s (real time) after the last note was reached.
//
// It is the one door other code uses; the work is done by its parts:
//   SongAudioLoader  the song's audio, off the main thread (song_audio_loader.h)
//   SongTrack        the clip on the music channel and the song position (song_track.h)
//   SongFlow         the reactions to the game states, the start delay, checkpoints,
//                    rewinds and the end of the song (song_flow.h, its table)
//   SongPreview      previews in the song list (song_preview.h)
//   SongFade         the fade-in after each start (song_fade.h)
//
// The clocks, all one value per frame (GameplayClock, gameplay_clock.h):
//   GetSongTime()   the audio position, in seconds (0 with no clip). Audio that
//                   ends while the song plays (shorter than its chart) does not
//                   stop it: the position runs on in real time past the audio's
//                   end, silent, with one warning, until the song ends or pauses.
//   GetSongClock()  the clock the note field moves the notes by: the audio position
//                   minus what is left of the start delay (see gameplay_clock.h).
//   GetShownClock() GetSongClock() as it will read when this frame reaches the
//                   screen (plus Time::PresentLead while the clock runs).
//   Clock()         all three at once: the note set takes it once per frame.
//                   After a preview in the song list played the audio, and until
//                   the song is next reset, it reads as just after a reset (the
//                   notes do not move with a preview).
// The audio position is the heard one: the device's song clock already subtracts
// the output latency and the player's audio offset (the setting `Latency`, which
// this player hands to the device when it wakes, see audio_offset.h).
// All are the same for every reader within one frame: the device position is read
// once per frame (and again only after this player moved it).
//
// One live instance, provided in the engine's services: the first one awoken;
// another one awoken while it lives destroys its own object. Lives in the gameplay
// scene "Main". While it lives it provides StatesManager::IsSongEndPending and
// relays its OnSongEnd to StatesManager::OnSongEnd. Main thread only.

#include <array>
#include <functional>
#include <string>

#include "catalogue/song_info.h"
#include "core/game_state.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "playback/gameplay_clock.h"
#include "playback/song_audio_loader.h"
#include "playback/song_fade.h"
#include "playback/song_flow.h"
#include "playback/song_preview.h"
#include "playback/song_track.h"

namespace mivo {

class Mivo_SongPlayer : public Component {
public:
    using LoadComplete = SongAudioLoader::LoadComplete;
    using LoadFailed = SongAudioLoader::LoadFailed;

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

    Mivo_SongPlayer();

    // The live player of the current engine, or null.
    static Mivo_SongPlayer* Instance();

    // --- Events (class-wide; subscribers add themselves while enabled) -------------
    // Every frame in Playing in which the position moved past the furthest played
    // time since the last reset; silent during the replay of a rewound stretch.
    static inline Event<float> OnSongPlaying;
    // 15, 30, 45: once each per play, in order, at most one per frame.
    static inline Event<int> OnSongCheckPoint;
    // The song really started: the start delay is over (analytics). Once per start.
    static inline Event<> OnSongStart;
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

    // --- The live player's song state (neutral values when none lives) --------------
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
    // The audio is decoded off the main thread; the frame loop never waits for it.
    // On success (during a later frame) the clip is primed and paused at 0,
    // LoadedSongId() becomes song.id and onComplete runs; when already loaded,
    // onComplete runs at once without a request. On failure one Error line names
    // the song and the reason, the player is left holding no song (no clip, empty
    // LoadedSongId) and onFailed runs (at once when the location cannot even be
    // built, e.g. an unknown asset). A second LoadSong of the same song while its
    // request runs joins that request; one of another song supersedes it (the
    // earlier song's callbacks are dropped with a log line, its clip goes back).
    void LoadSong(const SongInfo& song, LoadComplete onComplete = {}, LoadFailed onFailed = {});
    bool HasClip() const { return m_track.HasClip(); }
    double ClipLength() const { return m_track.ClipLength(); }
    // A request for song audio is on its way.
    bool IsLoading() const { return m_loader.IsLoading(); }

    // --- Clocks -------------------------------------------------------------------------
    // This frame's gameplay clock; see the top of this file.
    GameplayClock Clock();
    // The audio position in seconds, no log; 0 with no clip. Note movement, score,
    // pause button, note generator.
    double GetSongTime() { return m_track.Position(); }
    // The same, logged "GetCurrentSongTime = <position>" (Debug); with no clip
    // logs "GetCurrentSongTime:no audioSource" (Error) and returns 0.
    double GetCurrentSongTime() { return m_track.LoggedPosition(); }
    double GetSongClock() { return Clock().songClock; }
    double GetShownClock() { return Clock().shownClock; }
    // The furthest position reached while Playing since the last reset (logs it, Debug).
    float GetPlayedTime() const;

    // --- Transport ------------------------------------------------------------------------
    // Resumes the audio from its position with a fade from 0.5 to 1 over RewindTime.
    void PlaySong() { m_flow.PlaySong(); }
    // Pauses the audio (and a running start-delay countdown) and remembers the
    // furthest paused position.
    void PauseSong() { m_flow.PauseSong(); }
    // Continues what PauseSong paused: the countdown when one runs, else the audio
    // (no fade).
    void UnPauseSong() { m_flow.UnPauseSong(); }
    // Back to "just loaded": audio primed at 0, played time, progress, checkpoints,
    // the end wait, a rewind wait and the start-delay countdown all cleared.
    void ResetSong() { m_flow.ResetSong(); }
    void SkipTo(float time);
    // Volume 0 and 1 (the app going away and coming back). Mute ends a running fade.
    void Mute() { m_flow.Mute(); }
    void UnMute() { m_flow.UnMute(); }
    // The song list: pause, load if needed, 0.2 s (game time) later play from
    // song.previewStart with the fade-in.
    void PreviewSong(const SongInfo& song) { m_preview.Preview(song); }
    // Leaving the song list: pauses the audio and cancels a pending preview start.
    void StopPreview();
    // Stops the end wait (clearing the pending end), the rewind wait, the pending
    // preview start and the fade. The start-delay countdown is ended by ResetSong.
    void StopDelayedRoutines();
    // Pauses, seeks to `position` clamped to [0, clip length], raises
    // OnRewindStarted(old - new, new), and after (old - new + 0.5) s of real time
    // raises OnRewindFinish and OnRewindFinished. The audio stays paused until the
    // state machine next enters Playing.
    void RewindAudio(float position) { m_flow.RewindAudio(position); }
    // The reaction to Paused (see the table in song_flow.h).
    void OnGamePaused() { m_flow.OnGamePaused(); }

    // --- Handlers other parts call ---------------------------------------------------------
    // The last-note marker's OnLastNoteHit: starts the 3 s end wait.
    void OnLastNoteHit() { m_flow.OnLastNoteHit(); }
    // An ad is shown (AdsEvents: time scale 0; a song in Playing pauses where it
    // is, a preview stops)...
    void PauseForAd();
    // ...and it finished or was closed (time scale 1; the song paused for it goes on
    // when the game is still Playing).
    void ResumeAfterAd();
    // StatesManager::OnAppSuspended: true pauses the audio and a running countdown
    // and mutes; false unmutes and, when the state is still Playing, continues what
    // it paused from where it stopped (otherwise Paused -> Resume continues it).
    void OnAppSuspended(bool suspended) { m_flow.OnAppSuspended(suspended); }

    // --- For diagnostics and tests --------------------------------------------------------------
    bool IsGameStarted() const { return m_flow.IsGameStarted(); }
    bool IsDelayPlayingStarted() const { return m_flow.Countdown().IsRunning(); }
    bool IsDelayPlayingPaused() const { return m_flow.Countdown().IsPaused(); }
    float PausedPosition() const { return m_flow.PausedPosition(); }
    float AudioTime() const { return m_flow.AudioTime(); }
    float FadingElapsed() const { return m_fade.Elapsed(); }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    friend class SongPreview;  // marks the audio as moved by a preview
    bool IsLive() const;
    void DropSong();

    std::string m_loadedSongId;
    bool m_pausedForAd = false;
    SongTrack m_track;
    SongFade m_fade;
    SongAudioLoader m_loader;
    SongPreview m_preview;
    SongFlow m_flow;
    Subscription m_provided;
    Subscription m_songEndPendingProvided;
};

}  // namespace mivo
