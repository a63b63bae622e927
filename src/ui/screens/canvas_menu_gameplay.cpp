/*
 * Runs the home menu and turns changes of game state into what the menu, the gameplay panel and
 * the separate screens show. Awake builds the nodes and registers the instance, OnEnable
 * subscribes to the state, song, rewind and button events, and OnGameStateChanged picks the steps
 * for a new state. Clicks go the other way and ask StatesManager for a state. Update polls the
 * rest: the song name, the end of a tutorial, the start line and the menu's keyboard use.
 * OnDestroy drops the users of a node before the canvas that owns it.
 */
#include "ui/screens/canvas_menu_gameplay.h"

#include <algorithm>
#include <cmath>

#include "catalogue/song_manager.h"
#include "cats/gameplay_scene_manager.h"
#include "core/game_system.h"
#include "economy/currency_display.h"
#include "core/queue_manager.h"
#include "core/setting_manager.h"
#include "core/states_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"
#include "platform/routines/routine_runner.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"
#include "playback/mivo_song_player.h"
#include "services/analytics/analytics_names.h"
#include "services/analytics/track_counter.h"
#include "ui/animated_ui_fade.h"
#include "ui/animated_ui_position.h"
#include "ui/button_id.h"
#include "ui/button_manager.h"
#include "ui/frame_rate_monitor.h"
#include "ui/popup_manager.h"
#include "ui/screens/gameplay_ui.h"
#include "ui/screens/next_song_screen.h"
#include "ui/screens/pause_screen.h"
#include "ui/screens/result_screen.h"
#include "ui/screens/revive_screen.h"
#include "ui/screens/settings_screen.h"
#include "ui/screens/song_screen.h"
#include "ui/toolkit_button_extended.h"
#include "ui/tutorial_ui.h"

namespace mivo {
namespace {

// A position mark: laid out like the button it places (same parent, anchors, size).
UiNode& AddMark(UiNode& parent, const UiRectTransform& like, Vec2 offset) {
    UiNode& mark = parent.Add<UiNode>("");
    mark.rect = like;
    mark.rect.anchoredPosition += offset;
    // The mark only lends its position to a slide, so it never has to be active.
    mark.SetActive(false);
    return mark;
}

void Quiet(AnimatedUI& element) {
    element.appearDelay = 0.05f;
    element.appearDuration = 0.3f;
    element.disappearDuration = 0.2f;
}

}  // namespace

// Null without a current engine, before the first canvas wakes, and after OnDestroy has withdrawn
// it.
CanvasMenuGameplay* CanvasMenuGameplay::Instance() {
    Engine* engine = Engine::Current();
    return engine ? engine->Services().Find<CanvasMenuGameplay>() : nullptr;
}

CanvasMenuGameplay::CanvasMenuGameplay() = default;
CanvasMenuGameplay::~CanvasMenuGameplay() = default;

void CanvasMenuGameplay::Awake() {
    // Asked before Provide, so the first canvas stays the registered one.
    if (Instance()) {
        GameSystem::Log("CanvasMenuGameplay: a second canvas removes itself", LogLevel::Warning);
        // Later calls can still reach this object before it is gone; OnEnable, Start and Update
        // check the flag and return.
        m_duplicate = true;
        GetGameObject().GetWorld().Destroy(GetGameObject());
        return;
    }
    m_provided = GetEngine().Services().Provide<CanvasMenuGameplay>(*this);
    // Without a UI system none of the nodes, animations or button wrappers exist, which is why the
    // code further down checks each of them for null.
    if (UiSystem* system = UiSystem::Of(GetEngine())) {
        m_home = std::make_unique<UiCanvas>(*system, "home", kHomeSortOrder);
        m_home->keyboardNavigation = false;  // until Tab (see the header)
        Build(*m_home);
        m_debug = std::make_unique<UiCanvas>(*system, "debug", kDebugSortOrder);
        m_debug->keyboardNavigation = false;
        // The counter is for looking at only, so presses go through to what lies under it.
        m_debug->group.blocksPointers = false;
        m_frameRate = &m_debug->Add<FrameRateMonitor>("debug/fps");
        m_frameRate->rect = UiRectTransform::At({0, 0}, {20, 20}, {360, 60}, {0, 0});
        m_frameRate->SetActive(false);
    } else {
        GameSystem::Log("CanvasMenuGameplay: this engine has no UI system; the home menu cannot show", LogLevel::Warning);
    }
    m_tutorial = std::make_unique<TutorialUI>(GetEngine());
    std::vector<ButtonBase*> buttons;
    for (canvas_look::Button* button : {&m_settingsButton, &m_songsButton, &m_skinsButton}) {
        // Without a UI system Build did not run and the wrappers are null; the manager then gets
        // an empty list. The Button members keep ownership.
        if (button->game) buttons.push_back(button->game.get());
    }
    m_buttonManager = &canvas_look::AddButtonManager(GetGameObject(), buttons);

    // The song list starts hidden by itself; hiding it here again would only ask a
    // screen that may not have woken yet.
    if (SongManager* catalogue = SongManager::Instance(); catalogue && catalogue->IsInitialized()) SongDataLoaded();
    SetSongTimeActive(false);
    // The menu starts hidden, without an animation; HomeSteps brings it in.
    for (AnimatedUI* element : mainMenuUI) element->SetDisappear();
    if (gameplayUI) gameplayUI->SetDisappear();
}

void CanvasMenuGameplay::Build(UiCanvas& canvas) {
    using namespace canvas_look;
    Engine& engine = GetEngine();
    m_songName = &AddLabel(canvas, "home/song-name", "", 84, UiRectTransform::Row(1, -330, 130, 60), kLight, true);
    songNameAnimated = std::make_unique<AnimatedUIFade>(engine.Tweens(), *m_songName);
    Quiet(*songNameAnimated);

    m_coins = &canvas.Add<UiNode>("home/coins");
    m_coins->rect = UiRectTransform::At({1, 1}, {-40, -40}, {320, 110}, {1, 1});
    m_coins->Add<CurrencyDisplay>("home/coin-display").rect = UiRectTransform::Stretch();
    m_coinsAnimated = std::make_unique<AnimatedUIFade>(engine.Tweens(), *m_coins);
    Quiet(*m_coinsAnimated);

    m_settingsButton = AddButton(engine, canvas, "home/settings", "Settings", ButtonID::Settings, kLilacButton,
                                 UiRectTransform::At({0, 1}, {40, -40}, {330, 120}, {0, 1}), 52);
    m_settingsAnimated = std::make_unique<AnimatedUIFade>(engine.Tweens(), *m_settingsButton.node);
    Quiet(*m_settingsAnimated);

    // Side by side with the skins button; alone, in the middle.
    const float songsX = kShopHasScreen ? -230.0f : 0.0f;
    // With the shop, two buttons 400 wide sit at -230 and 230, covering -430 to -30 and 30 to 430,
    // with a gap of 60 between them. Without it the skins button is still built, but ShowMenu
    // keeps it disabled.
    const UiRectTransform songsRect = UiRectTransform::At({0.5f, 1}, {songsX, -520}, {400, 140}, {0.5f, 1});
    const UiRectTransform skinsRect = UiRectTransform::At({0.5f, 1}, {230, -520}, {400, 140}, {0.5f, 1});
    // The slides run between these marks: away means 700 further to the left for songs and 700 to
    // the right for skins.
    UiNode& songsShown = AddMark(canvas, songsRect, {});
    UiNode& songsAway = AddMark(canvas, songsRect, {-700, 0});
    UiNode& skinsShown = AddMark(canvas, skinsRect, {});
    UiNode& skinsAway = AddMark(canvas, skinsRect, {700, 0});
    m_songsButton = AddButton(engine, canvas, "home/songs", "Songs", ButtonID::Songs, kPinkButton, songsRect, 60);
    m_skinsButton = AddButton(engine, canvas, "home/skins", "Skins", ButtonID::SelectSkins, kPinkButton, skinsRect, 60);
    songButton = std::make_unique<AnimatedUIPosition>(engine.Tweens(), *m_songsButton.node);
    songButton->SetMarks(songsShown, songsAway);
    skinButton = std::make_unique<AnimatedUIPosition>(engine.Tweens(), *m_skinsButton.node);
    skinButton->SetMarks(skinsShown, skinsAway);
    for (AnimatedUIPosition* slide : {songButton.get(), skinButton.get()}) Quiet(*slide);
    UiNode* songsNode = m_songsButton.node;
    UiNode* skinsNode = m_skinsButton.node;
    // A hint points at its button, so it is asked for once the button has appeared and not when
    // the menu is told to show.
    ListenWhileEnabled(songButton->OnAppeared, [this, songsNode](AnimatedUI&) { OnUIAppeared(ButtonID::Songs, *songsNode); });
    ListenWhileEnabled(skinButton->OnAppeared, [this, skinsNode](AnimatedUI&) { OnUIAppeared(ButtonID::SelectSkins, *skinsNode); });
    // These come and go together. The song name is left out because it also shows without the
    // menu, for example while paused.
    mainMenuUI = {m_coinsAnimated.get(), m_settingsAnimated.get(), songButton.get(), skinButton.get()};

    m_holdLine = &AddLabel(canvas, "home/hold", kStartText, 64, UiRectTransform::Row(0.5f, 140, 110, 60), Color::White(), true);
    m_keysLine = &AddLabel(canvas, "home/keys", kKeysText, 40, UiRectTransform::Row(0.5f, 40, 110, 90), Color::FromHex(0xffe6f2));
    // Hidden until UpdateHoldLine finds the game waiting for the player.
    m_holdLine->SetActive(false);
    m_keysLine->SetActive(false);
}

void CanvasMenuGameplay::OnEnable() {
    if (m_duplicate) return;
    ListenWhileEnabled(StatesManager::OnGameStateChanged, [this](GameState state) { OnGameStateChanged(state); });
    ListenWhileEnabled(SongManager::OnLoadCompleted, [this] { SongDataLoaded(); });
    ListenWhileEnabled(Mivo_SongPlayer::OnRewindFinish, [this] { CompleteRewind(); });
    if (m_buttonManager) ListenWhileEnabled(m_buttonManager->OnButtonClicked, [this](ButtonID id) { OnButtonClicked(id); });
    // Unlike the subscriptions above, this one is not tied to being enabled, so OnDisable and
    // OnDestroy remove it by hand.
    BackPressHandler::AddListener(this);
}

void CanvasMenuGameplay::OnDisable() { BackPressHandler::RemoveListener(this); }

void CanvasMenuGameplay::Start() {
    if (m_duplicate) return;
    // The song itself is brought in by the scene's song loader, once per choice.
    m_debugRoutine = GetEngine().Routines().DelayCall(kDebugDisplaysDelay, [this] { ApplyDebugDisplays(); },
                                                      TimeKind::Real, &GetGameObject());
}

void CanvasMenuGameplay::OnDestroy() {
    BackPressHandler::RemoveListener(this);
    // Both routines call back into this object, so they are stopped before anything they use is
    // taken away.
    m_failedRoutine.Stop();
    m_debugRoutine.Stop();
    m_tutorial.reset();
    // Holds plain pointers to animations that are destroyed in the next lines.
    mainMenuUI.clear();
    songButton.reset();
    skinButton.reset();
    songNameAnimated.reset();
    m_coinsAnimated.reset();
    m_settingsAnimated.reset();
    m_settingsButton = {};
    m_songsButton = {};
    m_skinsButton = {};
    // The animations and button wrappers refer to nodes of this canvas, so it goes after them.
    m_home.reset();
    m_debug.reset();
    // Gives up the registration last: Instance finds this canvas until everything else is down.
    m_provided = {};
}

// --- State reactions ------------------------------------------------------------------

void CanvasMenuGameplay::OnGameStateChanged(GameState state) {
    // Windows of states that are over go, however the state was left.
    if (pauseScreen && state != GameState::Paused && pauseScreen->IsShown()) pauseScreen->Hide();
    // Leaving by any route closes the window, so the code that changes the state need not know
    // about it.
    if (reviveScreen && state != GameState::ShowRevive && reviveScreen->IsShown()) reviveScreen->Hide();
    // A result still waiting for its delay is dropped; otherwise it would open over a song that
    // has since been restarted.
    if (state != GameState::Failed) m_failedRoutine.Stop();
    switch (state) {
        case GameState::Home: HomeSteps(); break;
        case GameState::ActionPhase: ActionPhaseSteps(); break;
        case GameState::Playing:
            StartPlayingSteps();
            SetSongTimeActive(SettingManager::GetBool(SettingName::ShowSongTime));
            break;
        case GameState::Complete: LevelCompletedSteps(); break;
        case GameState::Paused:
            // A tutorial cannot be paused: the state is sent straight on to Resume and the pause
            // screen stays closed.
            if (TutorialPlaying()) {
                if (StatesManager* states = StatesManager::Instance()) states->ChangeToResume();
            } else {
                PausedSteps();
            }
            break;
        case GameState::Missed: break;
        case GameState::ShowRevive:
            if (reviveScreen) reviveScreen->Show();
            break;
        case GameState::Failed: FailedSteps(); break;
        case GameState::NextSong:
            if (gameplayUI) gameplayUI->Hide();
            HideMenu();
            if (nextSongScreen) nextSongScreen->Show();
            if (songNameAnimated) songNameAnimated->Disappear({});
            break;
        case GameState::SelectSkin:
            if (gameplayUI) gameplayUI->Hide();
            if (songNameAnimated) songNameAnimated->Disappear({});
            HideMenu();
            break;
        case GameState::Continue:
        case GameState::Resume:
        case GameState::Revive: break;  // their panels come with the rewind's end
        case GameState::Restart: RestartSteps(); break;
        case GameState::Shop: OpenShopSteps(); break;
        // Settings and SelectSong end up here, because OnButtonClicked opens those two screens
        // itself.
        default: break;
    }
    // The menu can be up in Home and in the action phase that follows it. In other states the keys
    // must not stay with it.
    if (state != GameState::Home && state != GameState::ActionPhase) m_menuKeys = false;
}

// Runs on the load event and also every frame, so a song chosen by whatever route shows up. With
// no catalogue or no current song the line is emptied.
void CanvasMenuGameplay::SongDataLoaded() {
    const SongManager* catalogue = SongManager::Instance();
    const SongInfo* song = catalogue ? catalogue->GetCurrentSong() : nullptr;
    if (m_songName) m_songName->text = song ? song->name : "";
}

void CanvasMenuGameplay::HomeSteps() {
    // A hint left open from an earlier visit is finished. Its slot stays filled, so QueueHint will
    // not queue it a second time.
    for (const auto& hint : {introduceSongs, introduceSkin}) {
        if (hint && hint->isStarted) hint->OnFinish();
    }
    if (m_buttonManager) m_buttonManager->ResetClicks();
    SongDataLoaded();
    if (gameplayUI) gameplayUI->Hide();
    // While a tutorial runs the menu is held back, and the flag makes ShowMenuAfterTutorial bring
    // it in once the tutorial is over.
    m_menuHeldForTutorial = TutorialPlaying();
    if (m_menuHeldForTutorial) {
        for (AnimatedUI* element : mainMenuUI) element->SetDisappear();
    } else {
        ShowMenu();
    }
    if (songNameAnimated) songNameAnimated->Appear({});
    SetSongTimeActive(false);
}

// Counts the results the player has seen so far, using the analytics counter. With no store the
// count is 0, so a button with a threshold above 0 stays disabled.
int CanvasMenuGameplay::ResultsShown() const {
    Engine& engine = GetEngine();
    if (!engine.HasStore()) return 0;
    return TrackCounter(engine.Store()).GetCounter(Name(SongEvent::song_result));
}

void CanvasMenuGameplay::ShowMenu() {
    const int results = ResultsShown();
    // The buttons unlock as results add up, so this is decided anew for each showing, and before
    // Appear so that this showing already follows it.
    if (skinButton) {
        skinButton->SetEnabled(kShopHasScreen && results >= kSkinsButtonAfter);
    }
    if (songButton) songButton->SetEnabled(results >= kSongsButtonAfter);
    for (AnimatedUI* element : mainMenuUI) element->Appear({});
}

// Clearing the held flag matters too: without it, the end of a tutorial could bring the menu back
// after it was told to go.
void CanvasMenuGameplay::HideMenu() {
    m_menuHeldForTutorial = false;
    for (AnimatedUI* element : mainMenuUI) element->Disappear({});
    m_menuKeys = false;
}

void CanvasMenuGameplay::ActionPhaseSteps() {
    // The analytics count the action phase themselves (they hear the same change).
    const StatesManager* states = StatesManager::Instance();
    const GameState last = states ? states->LASTSTATE() : GameState::None;
    // Coming from Home the menu is still up, so the gameplay panel waits for StartPlayingSteps.
    if (!TutorialPlaying() && last != GameState::Home) ShowGameplayUI();
}

void CanvasMenuGameplay::RestartSteps() {
    const StatesManager* states = StatesManager::Instance();
    const GameState last = states ? states->LASTSTATE() : GameState::None;
    // The completed and failed results bring the coins in on their own, so they have to be sent
    // away here.
    if (m_coinsAnimated) m_coinsAnimated->Disappear({});
    if (m_buttonManager) m_buttonManager->ResetClicks();
    SongDataLoaded();
    if (gameplayUI) gameplayUI->Hide();
    if (songNameAnimated) songNameAnimated->Appear({});
    SetSongTimeActive(false);
    // The same rule as in ActionPhaseSteps: after Home the panel waits until play starts.
    if (!TutorialPlaying() && last != GameState::Home) ShowGameplayUI();
}

void CanvasMenuGameplay::StartPlayingSteps() {
    const StatesManager* states = StatesManager::Instance();
    const GameState last = states ? states->LASTSTATE() : GameState::None;
    // Missed leaves the panel as it was, so coming back from it there is nothing to show again.
    if (last != GameState::Missed) {
        // The tutorial shows the score alone; the group has no other score line.
        ShowGameplayUI();
    }
    if (songNameAnimated) songNameAnimated->Disappear({});
    HideMenu();
}

void CanvasMenuGameplay::LevelCompletedSteps() {
    // The coins appear here without the rest of the menu.
    if (m_coinsAnimated) m_coinsAnimated->Appear({});
    if (songNameAnimated) songNameAnimated->Appear({});
    if (gameplayUI) gameplayUI->Hide();
    if (resultScreen) resultScreen->ShowCompleted();
}

void CanvasMenuGameplay::FailedSteps() {
    // The result comes after a delay in real time. The handle is kept so that a change of state or
    // the end of this canvas can call it off.
    m_failedRoutine = GetEngine().Routines().DelayCall(
        kFailedResultDelay,
        [this] {
            if (m_coinsAnimated) m_coinsAnimated->Appear({});
            if (songNameAnimated) songNameAnimated->Appear({});
            if (gameplayUI) gameplayUI->Hide();
            if (resultScreen) resultScreen->ShowFailed();
        },
        TimeKind::Real, &GetGameObject());
}

void CanvasMenuGameplay::PausedSteps() {
    if (pauseScreen) pauseScreen->Show();
    if (gameplayUI) gameplayUI->Hide();
    // StartPlayingSteps hid the name; it shows while paused and goes again when play continues.
    if (songNameAnimated) songNameAnimated->Appear({});
}

void CanvasMenuGameplay::OpenShopSteps() {
    // The shop's own screen comes with the shop; its state hides the menu already.
    OnShopOpen.Raise();
    HideMenu();
    // The name is gone at once here, where other states let it fade.
    if (songNameAnimated) songNameAnimated->SetDisappear();
}

// Changes no game state: it tells the listeners and brings the song name back. The menu itself
// returns with HomeSteps.
void CanvasMenuGameplay::CloseShop() {
    OnShopClose.Raise();
    if (songNameAnimated) songNameAnimated->Appear({});
}

void CanvasMenuGameplay::ShowGameplayUI() {
    if (gameplayUI) gameplayUI->Show(false);
}

// The same event ends the rewind after a resume, a continue, a revive or a miss, so the current
// state decides what comes next.
void CanvasMenuGameplay::CompleteRewind() {
    const StatesManager* states = StatesManager::Instance();
    if (!states) return;
    switch (states->GAMESTATE()) {
        case GameState::ShowRevive:
            if (reviveScreen) reviveScreen->Show();
            break;
        case GameState::Resume:
            // Only a resume starts the pause screen's count; after that it shows the panel like
            // the other two. While the count holds play back, UpdateHoldLine keeps the start line
            // away.
            if (pauseScreen) pauseScreen->StartCount();
            [[fallthrough]];
        case GameState::Continue:
        case GameState::Revive:
            if (!TutorialPlaying()) ShowGameplayUI();
            break;
        default: break;
    }
}

// --- Buttons and keys -----------------------------------------------------------------

void CanvasMenuGameplay::OnButtonClicked(ButtonID id) {
    StatesManager* states = StatesManager::Instance();
    if (!states) return;
    switch (id) {
        case ButtonID::Settings:
            // The screen opens only once the game is really in its state: a refused
            // change (the home lock) leaves the menu as it is.
            states->ChangeToSettings();
            if (states->GAMESTATE() == GameState::Settings) {
                if (settingsScreen) settingsScreen->Show();
                HideMenu();
            }
            break;
        case ButtonID::Songs:
            states->ChangeToSelectSongState();
            // As with the settings, a refused change leaves the state as it was and the screen
            // closed. The menu is not hidden here.
            if (states->GAMESTATE() == GameState::SelectSong && songScreen) songScreen->Show();
            break;
        case ButtonID::SelectSkins:
            // Opens nothing itself: an accepted change comes back as GameState::Shop and
            // OpenShopSteps does the rest.
            states->ChangeToShop();
            break;
        default: break;
    }
}

// The hints call these two, so tapping a hint does the same as the button without going through
// the ButtonManager.
void CanvasMenuGameplay::OnSongsClick() { OnButtonClicked(ButtonID::Songs); }
void CanvasMenuGameplay::OnSkinsClick() { OnButtonClicked(ButtonID::SelectSkins); }

void CanvasMenuGameplay::OnPauseClick() {
    GameSystem::Log("OnPauseClicked", LogLevel::Warning);
    StatesManager* states = StatesManager::Instance();
    // A song that is only waiting for its end can no longer be paused.
    if (!states || Mivo_SongPlayer::IS_WATING_FOR_SONG_END()) return;
    const GameState state = states->GAMESTATE();
    // In a state that is not on the list the click has no effect beyond the log line.
    if (std::find(pauseSupportedStates.begin(), pauseSupportedStates.end(), state) != pauseSupportedStates.end()) {
        states->PauseGame();
    }
}

bool CanvasMenuGameplay::OnBackPress() {
    StatesManager* states = StatesManager::Instance();
    if (!states) return false;
    const GameState state = states->GAMESTATE();
    // An action phase entered from Home means the menu is up and nothing is being played, so back
    // asks whether to quit. An open hint prevents that.
    if (state == GameState::ActionPhase && states->LASTSTATE() == GameState::Home &&
        !(m_tutorial && m_tutorial->IsActive())) {
        AskToQuit();
    } else if (state == GameState::Playing && gameplayUI && gameplayUI->Pausebtn()) {
        // Goes through the pause button, so the key and the button take the same path.
        gameplayUI->Pausebtn()->OnPauseButtonClicked();
    }
    return false;
}

void CanvasMenuGameplay::AskToQuit() {
    PopupManager* popups = PopupManager::Instance();
    if (!popups) {
        GameSystem::Log("CanvasMenuGameplay: no popups to ask whether to quit", LogLevel::Warning);
        return;
    }
    // The engine is captured in place of `this`: the popups are kept across scene loads, so the
    // answer may come when this canvas is gone.
    Engine* engine = &GetEngine();
    popups->ShowConfirm(kQuitTitle, kQuitMessage, [engine] {
        GameSystem::Log("Quit game: confirmed", LogLevel::Debug);
        // Saved before the quit request, so that the settings are written by the time the engine
        // starts to close.
        SettingManager::SaveAll();
        engine->RequestQuit();
    }, {});
}

// --- Hints ----------------------------------------------------------------------------

void CanvasMenuGameplay::OnUIAppeared(ButtonID id, UiNode& target) {
    Engine& engine = GetEngine();
    // The store remembers which hints were passed; without it they would come back every time.
    if (!showHints || !engine.HasStore()) return;
    if (id == ButtonID::Songs && !TutorialUI::IsTutorialPassed(engine.Store(), TutorialID::Songs)) {
        QueueHint(introduceSongs, "IntroduceSongs", TutorialID::Songs, target, kSongsHint, MessagePosition::TopLeft,
                  ButtonID::Songs);
    } else if (id == ButtonID::SelectSkins && !TutorialUI::IsTutorialPassed(engine.Store(), TutorialID::Skins)) {
        QueueHint(introduceSkin, "IntroduceSkins", TutorialID::Skins, target, kSkinsHint,
                  MessagePosition::ScreenCenter, ButtonID::SelectSkins);
    }
}

void CanvasMenuGameplay::QueueHint(std::shared_ptr<QueueAction>& slot, const char* name, TutorialID id,
                                   UiNode& target, const char* message, MessagePosition position, ButtonID click) {
    if (slot) return;  // once per canvas, whatever became of it
    // The queue may reach this action much later. The reference is looked up at that point, and a
    // node that has gone means no hint.
    UiNodeRef targetRef(&target);
    slot = std::make_shared<QueueAction>(name, [this, id, targetRef, message, position, click] {
        UiNode* node = targetRef.Get();
        if (!node || !m_tutorial) return;
        // Only Songs is told apart; any other id passed as `click` would act as the skins button.
        m_tutorial->Show(id, *node, [this, click] { click == ButtonID::Songs ? OnSongsClick() : OnSkinsClick(); },
                         message, position);
    });
    // The slot and the queue share one action, which is how HomeSteps can finish it.
    QueueManager::AddActionToQueue(slot, true);
}

// --- Every frame ----------------------------------------------------------------------

void CanvasMenuGameplay::Update() {
    if (m_duplicate) return;
    SongDataLoaded();
    ShowMenuAfterTutorial();
    UpdateHoldLine();
    UpdateMenuKeys();
}

void CanvasMenuGameplay::ShowMenuAfterTutorial() {
    // A song chosen while Home was entered (the command line's, a scene's loader)
    // may end the tutorial after the menu was held back for it.
    if (!m_menuHeldForTutorial || TutorialPlaying()) return;
    // Cleared whatever the state is, so a menu whose moment has passed does not turn up later.
    m_menuHeldForTutorial = false;
    const StatesManager* states = StatesManager::Instance();
    const GameState state = states ? states->GAMESTATE() : GameState::None;
    // The action phase counts as home when it was entered from there, because the menu belongs on
    // screen until play starts.
    if (state == GameState::Home || (state == GameState::ActionPhase && states->LASTSTATE() == GameState::Home)) ShowMenu();
}

void CanvasMenuGameplay::UpdateHoldLine() {
    if (!m_holdLine || !m_keysLine) return;
    const StatesManager* states = StatesManager::Instance();
    const GameplaySceneManager* scene = GameplaySceneManager::Instance();
    const GameState state = states ? states->GAMESTATE() : GameState::None;
    const bool counting = pauseScreen && pauseScreen->HoldsPlayBack();
    const bool hinting = m_tutorial && m_tutorial->IsActive();
    // The line shows only while a press would really start or continue the song: the scene is
    // ready and not playing, the state takes input, and neither the pause count nor a hint is in
    // the way.
    const bool shown = scene && scene->ReadyForPlaying() && !scene->IsPlaying() && state != GameState::Playing &&
                       GameplaySceneManager::ChecksInputIn(state) && !counting && !hinting;
    m_holdLine->SetActive(shown);
    m_keysLine->SetActive(shown);
    if (!shown) {
        // The next showing then starts the pulse from its middle, at an alpha of 0.65.
        m_pulse = 0;
        return;
    }
    // These two states begin a song from the start; in the others the player is picking up one
    // already under way.
    const bool fresh = state == GameState::ActionPhase || state == GameState::Restart;
    m_holdLine->text = fresh ? kStartText : kContinueText;
    // A slow breathing pulse in real time: it also moves while the game is frozen.
    m_pulse += GetEngine().GetTime().UnscaledDeltaTime();
    // Alpha swings between 0.65 - 0.35 = 0.3 and 0.65 + 0.35 = 1.0, so the line never vanishes.
    // One full swing takes 2 * pi / 3, about 2.1 seconds.
    m_holdLine->color.a = 0.65f + 0.35f * std::sin(m_pulse * 3.0f);
}

void CanvasMenuGameplay::UpdateMenuKeys() {
    if (!m_home) return;
    Input& input = GetEngine().GetInput();
    // The menu takes the keys only after one of these is pressed. Left and Right are not among
    // them, so pressing those leaves the navigation off.
    if (!m_menuKeys && HomeMenuShown()) {
        for (Key key : {Key::Tab, Key::Up, Key::Down, Key::PadUp, Key::PadDown}) {
            // A key that something else has claimed this frame does not count.
            if (input.KeyPressed(key) && !input.KeyClaimed(key)) m_menuKeys = true;
        }
        if (m_menuKeys) {
            // The settings button is the starting point because it has no unlock threshold, while
            // songs and skins may be disabled.
            if (UiSystem* system = m_home->System(); system && m_settingsButton.node)
                system->SetFocus(m_settingsButton.node, true);
        }
    }
    // Catches a menu that went away by a route that did not clear the flag.
    if (m_menuKeys && !HomeMenuShown()) m_menuKeys = false;
    // Written every frame from the flag, so HideMenu and the state changes only need to clear
    // m_menuKeys.
    m_home->keyboardNavigation = m_menuKeys;
}

void CanvasMenuGameplay::ApplyDebugDisplays() {
    const bool admin = SettingManager::GetBool(SettingName::AdminMode);
    // The performance display needs admin mode as well as its own setting; the song time below
    // depends on its setting alone.
    const bool stats = admin && SettingManager::GetBool(SettingName::ShowPerformanceStats);
    if (m_frameRate) m_frameRate->SetActive(stats);
    // The on-screen console (ShowDebugLogs) has no display of its own yet.
    SetSongTimeActive(SettingManager::GetBool(SettingName::ShowSongTime));
}

void CanvasMenuGameplay::SetSongTimeActive(bool active) {
    if (songTime) songTime->SetActive(active);
}

// Asks whoever answers for the tutorial; with nobody there, the answer is that none is running.
bool CanvasMenuGameplay::TutorialPlaying() const { return StatesManager::IsTutorialRunning.AskOr(false); }

// --- Seen by tests --------------------------------------------------------------------

bool CanvasMenuGameplay::HomeMenuShown() const { return m_settingsAnimated && m_settingsAnimated->isAppeared; }
// Tells whether the button is unlocked, not whether it can be seen: it can be enabled while the
// menu is hidden.
bool CanvasMenuGameplay::SongsButtonEnabled() const { return songButton && songButton->isEnabled; }
bool CanvasMenuGameplay::SkinsButtonEnabled() const { return skinButton && skinButton->isEnabled; }
// Takes the parents into account too, so a line under an inactive node does not count as shown.
bool CanvasMenuGameplay::HoldLineShown() const { return m_holdLine && m_holdLine->ActiveInTree(); }
bool CanvasMenuGameplay::FrameRateShown() const { return m_frameRate && m_frameRate->ActiveInTree(); }

}  // namespace mivo
