#pragma once
// The gameplay scene's own interface: it owns every panel shown over the play
// field and makes them come and go with the game's state. It holds no game
// logic: it hears the state machine, forwards its buttons' clicks to it, and
// runs a few small routines of its own (the one-time hints of the songs and
// skins buttons, the debug displays of admin mode, the quit question of the
// back key).
//
// The home menu (its own layer, sort order kHomeSortOrder) shows the current
// song's name, the coin slot, Settings and the songs and skins buttons (the
// songs button once a result was shown, the skins button from the second on),
// and the line that tells how to start. The line also shows whenever play
// waits for both sides to be held (after a miss's rewind, a resume's count).
//
// Keys: during play every key is the cats'. On the home menu the arrows start
// play too, so the menu takes the keyboard only once Tab is pressed (the focus
// then shows on its first button); starting play hands the keys back.
//
// The back key: on the home menu (the action phase right after Home, no hint
// showing) it asks "Quit game" / "Do you want to quit the game?" and OK quits;
// while a song plays it pauses, as the pause button does (a desktop player's
// Escape). Anywhere else it does nothing here; the screens that are open have
// it first (each registers while shown).
//
// One live canvas per engine (Instance()).

#include <memory>
#include <string>
#include <vector>

#include "core/back_press_handler.h"
#include "core/game_state.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/routines/routine_handle.h"
#include "ui/screens/canvas_look.h"

namespace mivo {

class AnimatedUI;
class AnimatedUIFade;
class AnimatedUIPosition;
class ButtonManager;
class FrameRateMonitor;
class GameObject;
class GameplayUI;
class NextSongScreen;
class PauseScreen;
class QueueAction;
class ResultScreen;
class ReviveScreen;
class SettingsScreen;
class SongScreen;
class TutorialUI;
class UiCanvas;
class UiNode;
class UiText;
enum class TutorialID : int;
enum class MessagePosition : int;

class CanvasMenuGameplay : public Component, public IBackPressListener {
public:
    static constexpr int kHomeSortOrder = 6;
    static constexpr int kDebugSortOrder = 950;
    static constexpr double kFailedResultDelay = 1.5;  // real time
    static constexpr double kDebugDisplaysDelay = 0.1;  // real time
    static constexpr const char* kQuitTitle = "Quit game";
    static constexpr const char* kQuitMessage = "Do you want to quit the game?";
    static constexpr const char* kStartText = "Hold a finger on each side to play";
    static constexpr const char* kContinueText = "Hold both sides to go on";
    static constexpr const char* kKeysText =
        "No touch screen? Hold the mouse button, or A / D with \u2190 / \u2192, or a gamepad";
    static constexpr const char* kSongsHint = "Select another song";
    static constexpr const char* kSkinsHint = "Change Cats Skin";
    // The shop has no screen yet: entering it would leave the player in a state
    // with nothing to press. The skins button keeps its rule and stays away
    // until the shop comes.
    static constexpr bool kShopHasScreen = false;
    // The results shown before each button appears.
    static constexpr int kSongsButtonAfter = 1;
    static constexpr int kSkinsButtonAfter = 2;

    static CanvasMenuGameplay* Instance();

    CanvasMenuGameplay();
    ~CanvasMenuGameplay() override;

    // Scene values, set before the object wakes.
    SettingsScreen* settingsScreen = nullptr;
    SongScreen* songScreen = nullptr;
    ReviveScreen* reviveScreen = nullptr;
    PauseScreen* pauseScreen = nullptr;
    ResultScreen* resultScreen = nullptr;
    NextSongScreen* nextSongScreen = nullptr;
    GameplayUI* gameplayUI = nullptr;
    GameObject* songTime = nullptr;  // the song-time display
    // The one-time hints wait for a tap on their button: a game played by the
    // built-in player (which never taps) leaves them for a person.
    bool showHints = true;

    static inline Event<> OnShopOpen;
    static inline Event<> OnShopClose;

    void ShowGameplayUI();
    void CompleteRewind();
    void OnPauseClick();
    void CloseShop();
    bool OnBackPress() override;

    // --- Seen by tests and scripts ---
    const std::vector<GameState>& PauseSupportedStates() const { return pauseSupportedStates; }
    bool HomeMenuShown() const;
    bool SongsButtonEnabled() const;
    bool SkinsButtonEnabled() const;
    bool HoldLineShown() const;
    bool FrameRateShown() const;
    const std::shared_ptr<QueueAction>& IntroduceSongs() const { return introduceSongs; }
    const std::shared_ptr<QueueAction>& IntroduceSkin() const { return introduceSkin; }
    TutorialUI* Tutorial() const { return m_tutorial.get(); }
    ButtonManager* Buttons() const { return m_buttonManager; }
    UiCanvas* HomeLayer() const { return m_home.get(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Build(UiCanvas& canvas);
    void OnGameStateChanged(GameState state);
    void OnButtonClicked(ButtonID id);
    void OnSongsClick();
    void OnSkinsClick();
    void SongDataLoaded();
    void HomeSteps();
    void ShowMenu();
    void HideMenu();
    void ActionPhaseSteps();
    void RestartSteps();
    void StartPlayingSteps();
    void LevelCompletedSteps();
    void FailedSteps();
    void PausedSteps();
    void OpenShopSteps();
    void ApplyDebugDisplays();
    void OnUIAppeared(ButtonID id, UiNode& target);
    void QueueHint(std::shared_ptr<QueueAction>& slot, const char* name, TutorialID id, UiNode& target,
                   const char* message, MessagePosition position, ButtonID click);
    void AskToQuit();
    void ShowMenuAfterTutorial();
    void UpdateHoldLine();
    void UpdateMenuKeys();
    void SetSongTimeActive(bool active);
    bool TutorialPlaying() const;
    int ResultsShown() const;

    const std::vector<GameState> pauseSupportedStates = {GameState::Playing, GameState::ActionPhase,
                                                         GameState::Continue, GameState::Resume, GameState::Restart};
    std::shared_ptr<QueueAction> introduceSkin;
    std::shared_ptr<QueueAction> introduceSongs;

    std::unique_ptr<UiCanvas> m_home;
    std::unique_ptr<UiCanvas> m_debug;
    UiText* m_songName = nullptr;
    UiText* m_holdLine = nullptr;
    UiText* m_keysLine = nullptr;
    UiNode* m_coins = nullptr;
    FrameRateMonitor* m_frameRate = nullptr;
    canvas_look::Button m_settingsButton;
    canvas_look::Button m_songsButton;
    canvas_look::Button m_skinsButton;
    std::unique_ptr<AnimatedUIFade> songNameAnimated;
    std::unique_ptr<AnimatedUIFade> m_coinsAnimated;
    std::unique_ptr<AnimatedUIFade> m_settingsAnimated;
    std::unique_ptr<AnimatedUIPosition> songButton;
    std::unique_ptr<AnimatedUIPosition> skinButton;
    std::vector<AnimatedUI*> mainMenuUI;
    std::unique_ptr<TutorialUI> m_tutorial;
    ButtonManager* m_buttonManager = nullptr;
    RoutineHandle m_failedRoutine;
    RoutineHandle m_debugRoutine;
    Subscription m_provided;
    bool m_duplicate = false;
    bool m_menuKeys = false;
    bool m_menuHeldForTutorial = false;
    float m_pulse = 0;
};

}  // namespace mivo
