/*
 * Joins the audio track, loader, fade, preview and round flow into one song player that the rest
 * of the game finds through the engine's services. Awake registers the player and connects it to
 * game state, suspend and ad events; a second copy destroys itself and stays inactive. The
 * loader's callbacks set or drop the clip together with its song id, LoadSong compares against
 * that id, and Clock gathers the state of track and flow into the values that place the notes.
 */
#include "playback/mivo_song_player.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "chart/audio_offset.h"
#include "core/game_system.h"
#include "core/log_level.h"
#include "core/states_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/log/platform_log.h"
#include "playback/log_number.h"
#include "services/ads/ads_events.h"

namespace mivo {
namespace {

// LoadedSongId returns a reference, so the answer for "no player" needs a string that outlives the
// call.
const std::string kNoSong;

}  // namespace

Mivo_SongPlayer::Mivo_SongPlayer()
    : m_track(*this),
      m_fade(*this, m_track),
      m_loader(*this, SongAudioLoader::Outcome{[this](const std::string& songId, AudioClipId clip) {
                                                   // The clip and its id are set together, because
                                                   // LoadSong takes a matching id to mean that the
                                                   // track already holds that song.
                                                   m_track.Take(clip);
                                                   m_loadedSongId = songId;
                                               },
                                               [this] { DropSong(); }}),
      m_preview(*this),
      m_flow(*this, m_track, m_fade, [this] { m_preview.Cancel(); }) {}

// Null without a current engine or a registered player; the static getters below then answer with
// an empty id, 0 or false.
Mivo_SongPlayer* Mivo_SongPlayer::Instance() {
    Engine* engine = Engine::Current();
    return engine ? engine->Services().Find<Mivo_SongPlayer>() : nullptr;
}

// The reference is to the live player's own string, which changes with the next load or drop. Copy
// it to keep the id.
const std::string& Mivo_SongPlayer::LoadedSongId() {
    const Mivo_SongPlayer* live = Instance();
    return live ? live->m_loadedSongId : kNoSong;
}

float Mivo_SongPlayer::GetSongProgress() {
    const Mivo_SongPlayer* live = Instance();
    return live ? live->m_flow.SongProgress() : 0.0f;
}

bool Mivo_SongPlayer::IS_WATING_FOR_SONG_END() {
    const Mivo_SongPlayer* live = Instance();
    return live && live->m_flow.IsWaitingForSongEnd();
}

void Mivo_SongPlayer::CompleteRewind() { OnRewindFinished.Raise(); }

// --- Lifecycle -------------------------------------------------------------------------

void Mivo_SongPlayer::Awake() {
    ServiceRegistry& services = GetEngine().Services();
    if (Mivo_SongPlayer* live = services.Find<Mivo_SongPlayer>(); live && live != this) {
        GameSystem::Log(GetGameObject().Name() + ": a song player already lives; destroying this copy",
                        LogLevel::Warning);
        // Returning before Provide leaves m_provided inactive, so IsLive is false for this copy
        // and its Update, LoadSong and OnDestroy do not touch the live player's registration.
        GetGameObject().GetWorld().Destroy(GetGameObject());
        return;
    }
    m_provided = services.Provide<Mivo_SongPlayer>(*this);
    ListenWhileEnabled(StatesManager::OnGameStateChanged, [this](GameState state) { m_flow.OnGameStateChanged(state); });
    ListenWhileEnabled(StatesManager::OnAppSuspended, [this](bool suspended) { OnAppSuspended(suspended); });
    // The state machine hears the end of the song through this player's event.
    ListenWhileEnabled(OnSongEnd, [] {
        if (StatesManager* machine = StatesManager::Instance()) machine->OnSongEnd();
    });
    // The song stands still while an ad covers the screen.
    ListenWhileEnabled(AdsEvents::FsAdShowSuccess, [this] { PauseForAd(); });
    ListenWhileEnabled(AdsEvents::VideoAdShowSuccess, [this] { PauseForAd(); });
    ListenWhileEnabled(AdsEvents::FsAdFinish, [this] { ResumeAfterAd(); });
    ListenWhileEnabled(AdsEvents::VideoAdClosed, [this] { ResumeAfterAd(); });
    m_songEndPendingProvided = StatesManager::IsSongEndPending.Provide([] { return IS_WATING_FOR_SONG_END(); });
    if (m_track.HasDevice()) AudioOffset::Apply(*m_track.Device());
}

void Mivo_SongPlayer::OnDestroy() {
    // A copy turned away in Awake registered nothing, so it has nothing to undo.
    if (!IsLive()) return;
    m_songEndPendingProvided.Reset();
    m_loader.Abandon();  // an answer still on its way is dropped by the loader's expired token
    // The clip goes with the player: a player made by the next load of "Main"
    // starts with no clip and so loads the song again.
    DropSong();
    // Released last: IsLive depends on it, and until here the static getters can still find this
    // player.
    m_provided.Reset();
}

// Holding the service registration is what makes a player live, so this is also false before Awake
// has run.
bool Mivo_SongPlayer::IsLive() const { return m_provided.Active(); }

void Mivo_SongPlayer::DropSong() {
    m_track.Drop();
    m_loadedSongId.clear();
}

// --- Per frame ---------------------------------------------------------------------------

void Mivo_SongPlayer::Update() {
    if (!IsLive()) return;
    m_flow.Update(m_loadedSongId);
}

// --- Loading -------------------------------------------------------------------------------

void Mivo_SongPlayer::LoadSong(const SongInfo& song, LoadComplete onComplete, LoadFailed onFailed) {
    if (!IsLive()) {
        PlatformLog::Error(GetGameObject().Name() + ": LoadSong on a song player copy that is going away; song '" +
                           song.id + "' not loaded");
        // The failure callback runs inside the LoadSong call, before it returns.
        if (onFailed) onFailed("song player copy");
        return;
    }
    // Asked again while its audio is on the way: one request, every caller told.
    if (m_loader.Join(song.id, onComplete, onFailed)) return;
    // Comes before the loaded check, so a request answered from the clip already held supersedes
    // earlier ones just as a new load does.
    m_loader.Supersede(song.id);
    // The id alone is not enough, since the track must still hold a clip. On a match onComplete
    // runs before LoadSong returns, so callers must be ready for an immediate answer.
    if (!song.id.empty() && song.id == m_loadedSongId && m_track.HasClip()) {
        if (onComplete) onComplete();
        return;
    }
    m_loader.Start(song, std::move(onComplete), std::move(onFailed));
}

// --- Clocks ------------------------------------------------------------------------------------

GameplayClock Mivo_SongPlayer::Clock() {
    const StartDelayCountdown& countdown = m_flow.Countdown();
    GameplayClockInputs in;
    // A preview's music is not the round's: the notes wait where a reset put them.
    const bool preview = m_flow.PreviewMoved();
    // With songTime at 0 and 1.2 seconds of countdown left, the notes' clock reads -1.2.
    in.songTime = preview ? 0.0 : m_track.Position();
    in.musicPlaying = !preview && m_track.MusicPlaying();
    in.countdownRunning = countdown.IsRunning();
    in.countdownPaused = countdown.IsPaused();
    in.countdownRemaining = countdown.IsRunning() ? countdown.Remaining(m_flow.Now()) : 0.0;
    in.gameStarted = m_flow.IsGameStarted();
    // The delay counts only before the first start, when a setting of 3 seconds and a songTime of
    // 0 hold the notes at -3. The test uses the two fields filled in just above, so it has to stay
    // after them.
    in.startDelay = in.countdownRunning || in.gameStarted ? 0.0 : SongFlow::StartDelay();
    in.presentLead = GetEngine().GetTime().PresentLead();
    return MakeGameplayClock(in);
}

float Mivo_SongPlayer::GetPlayedTime() const {
    GameSystem::Log("GetPlayedTime:" + LogNumber(m_flow.PlayedTime()), LogLevel::Debug);
    return static_cast<float>(m_flow.PlayedTime());
}

// --- Transport -------------------------------------------------------------------------------------

void Mivo_SongPlayer::SkipTo(float time) {
    GameSystem::Log("Skip to " + LogNumber(time), LogLevel::Debug);
    // NaN is handled apart because std::clamp would pass it through, every comparison with it
    // being false. In a 180 second clip, 200 seeks to 180 and -5 to 0.
    m_track.Seek(std::isnan(time) ? 0.0 : std::clamp(static_cast<double>(time), 0.0, m_track.ClipLength()));
}

void Mivo_SongPlayer::StopPreview() {
    m_track.Pause();
    m_preview.Cancel();
}

void Mivo_SongPlayer::StopDelayedRoutines() {
    m_flow.StopDelayedRoutines();
    m_preview.Cancel();
}

void Mivo_SongPlayer::PauseForAd() {
    GetEngine().GetTime().SetTimeScale(0.0f);
    // A song in play holds its place under the ad and goes on after it; a
    // preview in the song list just stops.
    const StatesManager* states = StatesManager::Instance();
    // If a second ad event arrives while the song is already held, the code falls through to
    // StopPreview; m_pausedForAd stays set, so the song can still go on afterwards.
    if (states && states->GAMESTATE() == GameState::Playing && !m_pausedForAd) {
        m_preview.Cancel();
        PauseSong();
        m_pausedForAd = true;
        return;
    }
    StopPreview();
}

void Mivo_SongPlayer::ResumeAfterAd() {
    // The time scale is restored before the flag is looked at, because PauseForAd also stops time
    // when no round was in play.
    GetEngine().GetTime().SetTimeScale(1.0f);
    // Reading the flag clears it, so a repeated close event cannot unpause the song twice.
    if (!std::exchange(m_pausedForAd, false)) return;
    const StatesManager* states = StatesManager::Instance();
    // If the game left Playing while the ad was up, the song stays paused.
    if (states && states->GAMESTATE() == GameState::Playing) UnPauseSong();
}

}  // namespace mivo
