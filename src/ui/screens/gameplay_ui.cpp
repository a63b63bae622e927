/*
 * Builds the pause button's layer on waking and shows or hides that button together with the
 * scene's world objects. A click passes PauseBtn's checks before it reaches StatesManager, while
 * state changes and the song's end come back as events that set whether the button can be pressed.
 * The fades are made in Awake, so until then Show and Hide switch the world objects alone.
 */
#include "ui/screens/gameplay_ui.h"

#include <algorithm>

#include "cats/score_text.h"
#include "core/game_system.h"
#include "core/setting_manager.h"
#include "core/states_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_system.h"
#include "playback/mivo_song_player.h"
#include "ui/animated_ui_fade.h"
#include "ui/screens/canvas_look.h"

namespace mivo {

// --- PauseBtn ----------------------------------------------------------------------

PauseBtn::PauseBtn(UiButton& button) : btn(button) {
    // The handler captures this, so a PauseBtn must keep its address while subscribed; GameplayUI
    // holds it by pointer.
    m_clicked = btn.OnClick.Subscribe([this] { OnPauseButtonClicked(); });
}

void PauseBtn::OnPauseButtonClicked() {
    if (Mivo_SongPlayer::IS_WATING_FOR_SONG_END()) return;
    Mivo_SongPlayer* player = Mivo_SongPlayer::Instance();
    if (!player || player->GetSongTime() <= 0) return;
    StatesManager* states = StatesManager::Instance();
    if (!states) return;
    // A tap in a state that cannot pause (a miss, the revive offer) is the
    // player's, not a fault: it is let go without asking, so nothing is refused.
    const auto& map = StatesManager::StatesMapFromKeyToValue();
    const auto from = map.find(states->GAMESTATE());
    // A state with no entry in the map counts as unable to pause, just like one whose list lacks
    // Paused.
    if (from == map.end() || std::find(from->second.begin(), from->second.end(), GameState::Paused) == from->second.end()) return;
    states->PauseGame();
}

// Other states leave the flag as it is, so after a song's end the button stays off until Playing
// comes.
void PauseBtn::OnGameStateChanged(GameState state) {
    if (state == GameState::Playing) btn.interactable = true;
}

void PauseBtn::OnSongEnd() { btn.interactable = false; }

// --- GameplayUI --------------------------------------------------------------------

GameplayUI::GameplayUI() = default;
// Defined here because the header only forward-declares the types the unique_ptr members delete.
GameplayUI::~GameplayUI() = default;

void GameplayUI::Awake() {
    UiSystem* system = UiSystem::Of(GetEngine());
    // Returning here also skips SetDisappear, so the world objects keep the active state the scene
    // gave them.
    if (!system) {
        GameSystem::Log("GameplayUI: this engine has no UI system; the pause button cannot show", LogLevel::Warning);
        return;
    }
    m_canvas = std::make_unique<UiCanvas>(*system, "hud", kSortOrder);
    // During play the arrows are the cats'.
    m_canvas->keyboardNavigation = false;
    m_canvas->group.alpha = SettingManager::GetBool(SettingName::ShowGameUI) ? 1.0f : 0.0f;

    UiButton& pause = m_canvas->Add<UiButton>("hud/pause");
    pause.clickSound = canvas_look::kButtonSound;
    pause.focusable = false;  // pressed with a tap or the back key, never by a focus
    pause.rect = UiRectTransform::At({1, 1}, {-40, -40}, {150, 150}, {1, 1});
    pause.Add<UiImage>("", "art/ui/circle", Color::FromHex(0x4A3366, 0.75f)).rect = UiRectTransform::Stretch();
    // The centres lie 44 apart and each bar is 24 wide, which leaves a gap of 20.
    for (float x : {-22.0f, 22.0f}) {
        UiImage& bar = pause.Add<UiImage>("", "", canvas_look::kLight);
        bar.rect = UiRectTransform::At({0.5f, 0.5f}, {x, 0}, {24, 70});
    }
    // Made before the two listeners below, whose handlers dereference it.
    m_pauseBtn = std::make_unique<PauseBtn>(pause);
    ListenWhileEnabled(StatesManager::OnGameStateChanged, [this](GameState state) { m_pauseBtn->OnGameStateChanged(state); });
    ListenWhileEnabled(Mivo_SongPlayer::OnSongEnd, [this] { m_pauseBtn->OnSongEnd(); });

    auto& fade = m_elements.emplace_back(std::make_unique<AnimatedUIFade>(GetEngine().Tweens(), pause));
    fade->appearDelay = 0;
    fade->appearDuration = 0.2f;
    SetDisappear();
}

void GameplayUI::OnDestroy() {
    // The fades and PauseBtn refer to the button inside the canvas, so the canvas goes last.
    m_elements.clear();
    m_pauseBtn.reset();
    m_canvas.reset();
}

void GameplayUI::Show(bool) {
    if (appeared) return;
    appeared = true;
    if (scoreText) scoreText->ForceRead();
    SetWorldElements(true);
    for (auto& element : m_elements) element->Appear({});
}

// The flag clears at once, so a Show during the fade-out is not ignored.
void GameplayUI::Hide() {
    for (auto& element : m_elements) element->Disappear({});
    SetWorldElements(false);
    appeared = false;
}

void GameplayUI::SetDisappear() {
    for (auto& element : m_elements) element->SetDisappear();
    SetWorldElements(false);
    appeared = false;
}

void GameplayUI::SetWorldElements(bool active) {
    for (GameObject* object : worldElements) {
        if (object) object->SetActive(active);
    }
}

}  // namespace mivo
