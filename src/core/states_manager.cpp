#include "core/states_manager.h"

#include <algorithm>
#include <optional>
#include <string>

#include "core/game_system.h"
#include "core/log_level.h"
#include "core/splash_scene.h"
#include "platform/engine/component_service.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/routines/routine_runner.h"

namespace mivo {
namespace {

bool g_isReplayInActionPhase = false;

std::string Name(GameState state) { return std::string(GameStateName(state)); }

}  // namespace

StatesManager* StatesManager::Instance() { return LiveService<StatesManager>(); }

const StatesManager::StateMap& StatesManager::StatesMapFromKeyToValue() {
    using S = GameState;
    static const StateMap map = {
        {S::Home, {S::ActionPhase, S::Settings, S::SelectSkin, S::SelectSong, S::Shop}},
        {S::ActionPhase, {S::Playing, S::Paused, S::Home, S::SelectSkin, S::SelectSong, S::Settings, S::Shop}},
        {S::Playing, {S::Paused, S::Complete, S::ShowRevive, S::Missed}},
        // Restart: the result screen's replay asks for it straight from Complete.
        {S::Complete, {S::Home, S::NextSong, S::Restart}},
        {S::Paused, {S::Home, S::Resume}},
        {S::Missed, {S::Continue, S::ShowRevive}},
        {S::ShowRevive, {S::Revive, S::Failed}},
        {S::Failed, {S::Home, S::Restart}},
        {S::NextSong, {S::Home, S::Restart}},
        {S::Loading, {S::Home}},
        {S::SelectSong, {S::Home, S::ActionPhase}},
        {S::Settings, {S::Home, S::ActionPhase}},
        {S::SelectSkin, {S::Home, S::ActionPhase, S::Shop}},
        {S::Continue, {S::Paused, S::Playing}},
        {S::Resume, {S::Paused, S::Playing}},
        {S::Revive, {S::Paused, S::Playing}},
        {S::Restart, {S::Paused, S::Playing}},
        {S::Shop, {S::Home, S::SelectSkin}},
    };
    return map;
}

bool StatesManager::IsReplayInActionPhase() { return g_isReplayInActionPhase; }

bool StatesManager::IsInPreparationPhases() const {
    return std::find(m_preparedToPlayStates.begin(), m_preparedToPlayStates.end(), m_gameState) !=
           m_preparedToPlayStates.end();
}

// --- Lifecycle -----------------------------------------------------------------------

void StatesManager::Awake() {
    if (!ProvideSelf(*this, m_provided)) {
        GetGameObject().GetWorld().Destroy(GetGameObject());
        return;
    }
    GetGameObject().GetWorld().KeepAcrossLoads(GetGameObject());
    ListenWhileEnabled(GetEngine().Scenes().SceneLoaded,
                       [this](const std::string& sceneName) { OnSceneLoaded(sceneName); });
}

void StatesManager::OnDestroy() {
    m_provided.Reset();
}

// --- Changing state ------------------------------------------------------------------

bool StatesManager::Accepts(GameState newState, bool logRefusal) const {
    if (m_projectedLocked) {
        if (logRefusal) GameSystem::Log("Cannot change state from " + Name(m_projectedState), LogLevel::Error);
        return false;
    }
    const StateMap& map = StatesMapFromKeyToValue();
    const auto entry = map.find(m_projectedState);
    const bool listed =
        entry != map.end() && std::find(entry->second.begin(), entry->second.end(), newState) != entry->second.end();
    if (!listed && logRefusal) {
        GameSystem::Log(
            "Cannot change state from " + Name(m_projectedState) + " to " + Name(newState) + " according to State Map.",
            LogLevel::Error);
    }
    return listed;
}

bool StatesManager::ChangeGameState(GameState newState) {
    if (!Accepts(newState, true)) return false;
    Enqueue(newState);
    return true;
}

void StatesManager::Enqueue(GameState newState) {
    m_queue.push_back(newState);
    m_projectedState = newState;
    m_projectedLocked = newState == GameState::Home;
    if (m_delivering) return;  // the outer call delivers it once the current change has reached everyone
    m_delivering = true;
    while (!m_queue.empty()) {
        const GameState next = m_queue.front();
        m_queue.pop_front();
        Deliver(next);
    }
    m_delivering = false;
}

void StatesManager::Deliver(GameState newState) {
    if (newState == GameState::Complete && GetEngine().Scenes().ActiveSceneName() == gameplayScene) {
        GameSystem::Log("Cannot change End Playing gamestate while in Main", LogLevel::Debug);
    }
    GameSystem::Log(GetGameObject().Name() + " Game State changes from: " + Name(m_gameState) + " to " + Name(newState),
                    LogLevel::Debug);
    m_stateLocked = false;
    m_lastState = m_gameState;
    m_gameState = newState;
    if (newState == GameState::Home) {
        m_stateLocked = true;
        StartHomeToActionPhase();
    }
    OnGameStateChanged.Raise(newState);
}

void StatesManager::StartHomeToActionPhase() {
    GameSystem::Log("ChangeStateHomeToActionPhase", LogLevel::Debug);
    // A forced Home may arrive while the previous 0.5 s still runs: one lock, one wait.
    m_homeRoutine.Stop();
    m_homeRoutine = GetEngine().Routines().DelayCall(
        timeFromHomeToActionPhase,
        [this] {
            m_stateLocked = false;
            m_projectedLocked = false;
            ChangeGameState(GameState::ActionPhase);
        },
        TimeKind::Real, &GetGameObject());
}

// --- Requests --------------------------------------------------------------------------

bool StatesManager::ChangeToHome(bool resetGame) {
    OnSongParams.Raise("home", IsTutorialRunning.AskOr(false) ? "tutorial" : "home");
    OnAdsLocation.Raise("home");
    if (resetGame) OnResetGame.Raise();
    return ChangeGameState(GameState::Home);
}

void StatesManager::ChangeToActionPhase(bool restartGame) {
    OnFnEvent.Raise("fn_song_ap");
    g_isReplayInActionPhase = restartGame;
    ChangeGameState(GameState::ActionPhase);
}

void StatesManager::StartPlaying() {
    m_isGamePaused = false;
    OnAdsLocation.Raise("gameplay");
    OnEnableNotes.Raise();
    ChangeGameState(GameState::Playing);
}

void StatesManager::PauseGame() {
    ChangeGameState(GameState::Paused);
    m_isGamePaused = true;
}

void StatesManager::ChangeToMissed() {
    ChangeGameState(GameState::Missed);
    m_isGamePaused = true;
    // Not kept: a second miss runs its own wait, as every miss leads somewhere.
    GetEngine().Routines().DelayCall(
        timeDelayFromMissedToContinueOrShowRevive, [this] { MissedToContinueOrShowRevive(); }, TimeKind::Real,
        &GetGameObject());
}

void StatesManager::MissedToContinueOrShowRevive() {
    const std::optional<int> lives = CurrentLifes.Ask();
    if (!lives) {
        GameSystem::Log("No gameplay scene controller to count the lives left: going on to Continue",
                        LogLevel::Warning);
        ChangeGameState(GameState::Continue);
        return;
    }
    ChangeGameState(*lives <= 0 ? GameState::ShowRevive : GameState::Continue);
}

void StatesManager::ChangeToShowRevive() {
    ChangeGameState(GameState::ShowRevive);
    m_isGamePaused = true;
}

void StatesManager::ChangeToFailed() {
    OnSongFail.Raise();
    ChangeGameState(GameState::Failed);
}

bool StatesManager::ChangeToRevive() { return ChangeGameState(GameState::Revive); }
bool StatesManager::ChangeToResume() { return ChangeGameState(GameState::Resume); }
bool StatesManager::ChangeToRestart() { return ChangeGameState(GameState::Restart); }
bool StatesManager::ChangeToNextSongState() { return ChangeGameState(GameState::NextSong); }
void StatesManager::ChangeToSelectSongState() { ChangeGameState(GameState::SelectSong); }
void StatesManager::ChangeToSettings() { ChangeGameState(GameState::Settings); }
bool StatesManager::ChangeToSelectSkin() { return ChangeGameState(GameState::SelectSkin); }
bool StatesManager::ChangeToShop() { return ChangeGameState(GameState::Shop); }

void StatesManager::ReloadScene() {
    const std::string sceneName = GetEngine().Scenes().ActiveSceneName();
    GetEngine().Scenes().LoadScene(sceneName);
    GameSystem::Log("Loading Scene: " + sceneName, LogLevel::Error);
}

void StatesManager::LoadGameplayScene(std::string_view /*fileMP3*/, std::string_view /*fileMidi*/, bool /*isLocal*/) {
    GetEngine().Scenes().LoadScene(std::string(gameplayScene));
}

void StatesManager::LoadSongSelectionScene() {
    ChangeGameState(GameState::Home);
    GetEngine().Scenes().LoadScene(std::string(songSelectionScene));
}

void StatesManager::OnSongEnd() {
    OnSongEnded.Raise();
    ChangeGameState(GameState::Complete);
}

// --- Scene loads -------------------------------------------------------------------------

void StatesManager::OnSceneLoaded(const std::string& sceneName) {
    if (sceneName == gameplayScene) {
        if (Accepts(GameState::Home, false)) {
            ChangeGameState(GameState::Home);
            return;
        }
        // The fresh scene's objects start from Home (they reset there) and reach
        // ActionPhase 0.5 s later. Left in, say, Playing they would wait forever for
        // a song that no longer runs, and a lock would refuse every way out.
        GameSystem::Log("Scene " + sceneName + " loaded in state " + Name(m_projectedState) +
                            ", which cannot go to Home: entering Home anyway",
                        LogLevel::Warning);
        Enqueue(GameState::Home);
        return;
    }
    // The start-up scene comes before the machine has anything to do: the game's
    // flow begins when "Main" is there, and until then the state stays Loading.
    if (sceneName == loadingScene || sceneName == SplashScene::kSceneName) return;
    // Already at Home (the gallery opened over a freshly loaded "Main", still in
    // its 0.5 s lock): there is nowhere to go, and asking would be refused.
    if (m_projectedState == GameState::Home) return;
    ChangeToHome(false);
}

// --- Application focus ---------------------------------------------------------------------

void StatesManager::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) {
        if (m_gameState != GameState::Playing) return;
        // Freeze: the note field stops with the time scale; the song player stops the
        // audio and a running start-delay countdown on the signal, so the song clock
        // cannot run ahead of the notes while the app is away.
        m_pausedByAppSuspended = true;
        m_resumeRoutine.Stop();  // lost again within the 0.1 s after a return
        GetEngine().GetTime().SetTimeScale(0);
        if (!m_suspendSignalled) {
            m_suspendSignalled = true;
            OnAppSuspended.Raise(true);
        }
        return;
    }
    if (m_pausedByAppSuspended) ResumeOnSuspended();
}

void StatesManager::ResumeOnSuspended() {
    m_pausedByAppSuspended = false;
    m_resumeRoutine.Stop();
    m_resumeRoutine = GetEngine().Routines().DelayCall(
        timeFromFocusRegainedToPaused, [this] { FinishResumeOnSuspended(); }, TimeKind::Real, &GetGameObject());
}

void StatesManager::FinishResumeOnSuspended() {
    GetEngine().GetTime().SetTimeScale(1);
    if (m_gameState == GameState::Playing) {
        if (IsSongEndPending.AskOr(false)) {
            // The last note is eaten and the end of the song is on its way; Paused
            // refuses Complete and the pause button is refused in this wait too, so
            // play goes on and the song's end arrives in Playing.
            GameSystem::Log("Back from the background while the song end is pending: no pause", LogLevel::Debug);
        } else {
            ChangeGameState(GameState::Paused);
            m_isGamePaused = true;
        }
    }
    // Otherwise play moved on while the app was away (the song ended): nothing to pause.
    m_suspendSignalled = false;
    OnAppSuspended.Raise(false);
}

}  // namespace mivo
