#pragma once
// The centre of the game's control flow. It holds the one current GameState,
// accepts or refuses every requested change against a fixed transition map, and
// tells every interested component of each accepted change (OnGameStateChanged).
// The song player, the note field, the cats, lives and score and every screen act
// only on these notifications and on requests they send back here.
//
// Timed behaviours, all in real time (they go on while the time scale is 0):
//   - entering Home locks the machine; 0.5 s later it moves to ActionPhase;
//   - ChangeToMissed leads 2 s later to Continue, or ShowRevive with no lives left;
//   - losing focus while Playing freezes the game (time scale 0, OnAppSuspended(true));
//     0.1 s after focus returns the game enters Paused, or plays on when the song's
//     end is already pending (see OnApplicationFocus in the .cpp);
//   - the gameplay scene "Main" loading starts the sequence at Home, from any state
//     (the start-up scene before it changes nothing: the state stays Loading).
//
// Order of notifications: a change requested by a listener while a change is
// being delivered waits in a queue until every listener has heard the current
// one, so every listener hears the changes in the order they were made, and
// GAMESTATE() inside a listener is always the state that listener is being told
// of. Such a request is accepted or refused at once, against the state the
// machine will be in after the changes already queued (a queued Home counts as
// locked), and its result is what the request returns.
//
// One live instance, created with the first scene that holds it and kept across
// scene loads; a later copy destroys its own object. Main thread only.

#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/game_state.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/provider_slot.h"
#include "platform/routines/routine_handle.h"

namespace mivo {

class StatesManager : public Component {
public:
    using GameState = mivo::GameState;
    using StateMap = std::map<GameState, std::vector<GameState>>;

    static constexpr std::string_view gameplayScene = "Main";
    static constexpr std::string_view songSelectionScene = "Main";
    static constexpr std::string_view loadingScene = "Loading";
    // Seconds of real time.
    static constexpr double timeFromHomeToActionPhase = 0.5;
    static constexpr double timeFromRewindingToActionPhase = 0.5;
    static constexpr double timeDelayFromActionPhaseToCheckingInput = 0.5;
    static constexpr double timeDelayFromMissedToContinueOrShowRevive = 2.0;
    // From focus regained to Paused: lets the platform finish bringing the app back.
    static constexpr double timeFromFocusRegainedToPaused = 0.1;
    static constexpr bool alwaysToContinueFromMissed = true;

    // The live state machine, or null before the first scene that holds it.
    static StatesManager* Instance();

    // Raised after every accepted change, with the new state. Listeners subscribe
    // while enabled; they may request further changes (queued, see above).
    static inline Event<GameState> OnGameStateChanged;
    // Raised with true when the app goes to the background while the song plays,
    // and with false when that suspension ends. The song player listens: on true
    // it pauses the audio and a running start-delay countdown and silences itself;
    // on false it lifts the silence and continues what it paused only when the
    // state is still Playing (a return normally enters Paused first, so play then
    // continues through Resume -> Playing).
    static inline Event<bool> OnAppSuspended;

    // --- What the machine tells and asks the parts that own an effect --------------
    // Any number of parts hear each event (ListenWhileEnabled). Each question has at
    // most one provider, which keeps the Subscription Provide returned; the comment
    // gives the machine's course while none provides.
    //
    // Heard by analytics: the song's location and play type when going Home; the
    // ads location ("home", "gameplay"); funnel events ("fn_song_ap"); a failed and
    // a completed song (before Failed and Complete are entered).
    static inline Event<std::string_view, std::string_view> OnSongParams;
    static inline Event<std::string_view> OnAdsLocation;
    static inline Event<std::string_view> OnFnEvent;
    static inline Event<> OnSongFail;
    static inline Event<> OnSongEnded;
    // Going Home from the screens' back and home actions: the gameplay scene
    // controller resets the round.
    static inline Event<> OnResetGame;
    // Play starts: the note collection lets the notes move and be eaten.
    static inline Event<> OnEnableNotes;
    // The tutorial: true while the tutorial song runs. None: false.
    static inline ProviderSlot<bool()> IsTutorialRunning{"StatesManager::IsTutorialRunning"};
    // The gameplay scene controller: the lives left. None: the 2 s after a miss log
    // a Warning and go on to Continue, the course of a game with lives.
    static inline ProviderSlot<int()> CurrentLifes{"StatesManager::CurrentLifes"};
    // The song player: true between the last note and its OnSongEnd. None: false.
    static inline ProviderSlot<bool()> IsSongEndPending{"StatesManager::IsSongEndPending"};


    // The transition map: a change from a key is accepted only to a state listed
    // for it. All and None have no entry; no state lists itself.
    static const StateMap& StatesMapFromKeyToValue();
    // The flag last passed to ChangeToActionPhase.
    static bool IsReplayInActionPhase();

    static constexpr int BoolToInt(bool value) { return value ? 1 : 0; }
    static constexpr bool IntToBool(int value) { return value != 0; }

    // --- Queries ------------------------------------------------------------------
    GameState GAMESTATE() const { return m_gameState; }
    GameState LASTSTATE() const { return m_lastState; }
    // True from entering Paused, Missed or ShowRevive until the next StartPlaying.
    bool IsGamePaused() const { return m_isGamePaused; }
    bool StateLocked() const { return m_stateLocked; }
    bool PausedByAppSuspended() const { return m_pausedByAppSuspended; }
    // True in the states before and between plays in which the cats may be grabbed
    // (asked by the touch input).
    bool IsInPreparationPhases() const;
    const std::vector<GameState>& PreparedToPlayStates() const { return m_preparedToPlayStates; }

    // --- Requests -----------------------------------------------------------------
    // Back / home actions of the screens (resetGame true); a scene other than
    // "Main" loading (false). Analytics location "home", then Home.
    bool ChangeToHome(bool resetGame);  // true when Home was accepted
    void ChangeToActionPhase(bool restartGame);
    // The gameplay scene controller, when the player's touch starts or continues play.
    void StartPlaying();
    // The pause buttons.
    void PauseGame();
    // The lives rule. Starts the 2 s wait whether or not Missed was accepted.
    void ChangeToMissed();
    void ChangeToShowRevive();
    // The revive screen's skip and the end of its countdown.
    void ChangeToFailed();
    // These return whether the change was accepted.
    bool ChangeToRevive();   // the revive screen, after the rewarded video
    bool ChangeToResume();   // the pause screen; the menu canvas during the tutorial
    bool ChangeToRestart();  // the result screen's replay, the next-song screen's play
    bool ChangeToNextSongState();  // the result screen; true when accepted
    void ChangeToSelectSongState();
    void ChangeToSettings();
    bool ChangeToSelectSkin();
    bool ChangeToShop();
    // The save actions: loads the active scene again (at the end of the frame).
    void ReloadScene();
    // Loads "Main"; the arguments are not used.
    void LoadGameplayScene(std::string_view fileMP3, std::string_view fileMidi, bool isLocal);
    // Home, then loads "Main".
    void LoadSongSelectionScene();
    void OnGamePaused() { m_isGamePaused = true; }
    void OnGameResumed() { m_isGamePaused = false; }

    // The song player's OnSongEnd is subscribed to this: analytics SongEnd, then
    // Complete.
    void OnSongEnd();

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    Subscription m_provided;  // its place in the engine's services: Instance()
    // Tests put the machine straight into any state to check the map pair by pair.
    friend struct StatesManagerTestPeer;

    bool ChangeGameState(GameState newState);
    // The lock and the map, judged against the state after the queued changes.
    bool Accepts(GameState newState, bool logRefusal) const;
    // Queues a change that is already accepted (or forced: the "Main" reload).
    void Enqueue(GameState newState);
    void Deliver(GameState newState);
    void StartHomeToActionPhase();
    void OnSceneLoaded(const std::string& sceneName);
    void ResumeOnSuspended();
    void FinishResumeOnSuspended();
    void MissedToContinueOrShowRevive();

    GameState m_gameState = GameState::Loading;
    GameState m_lastState = GameState::Loading;
    bool m_stateLocked = false;
    bool m_isGamePaused = false;
    bool m_pausedByAppSuspended = false;
    // OnAppSuspended(true) was raised and (false) not yet.
    bool m_suspendSignalled = false;

    // Changes accepted while a change is being delivered, and where they lead.
    std::deque<GameState> m_queue;
    bool m_delivering = false;
    GameState m_projectedState = GameState::Loading;
    bool m_projectedLocked = false;

    RoutineHandle m_homeRoutine;
    RoutineHandle m_resumeRoutine;

    const std::vector<GameState> m_preparedToPlayStates = {
        GameState::Home,       GameState::ActionPhase, GameState::Continue, GameState::Restart,
        GameState::Revive,     GameState::Resume,      GameState::Paused,   GameState::Complete,
        GameState::ShowRevive, GameState::Failed,      GameState::NextSong,
    };
};

}  // namespace mivo
