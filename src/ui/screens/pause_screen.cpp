/*
 * Runs the pause window and the count that follows a resume, using three flags. m_shown follows
 * the window; m_countPending is set by Resume and lasts until StartCount; m_counting lasts while
 * Update runs the time down. StopCount clears the last two together, and the gameplay scene reads
 * them through the HoldsPlayBack check that OnEnable provides. A flag left set would therefore
 * keep play from starting, which is why refusals, state changes and disabling all clear them.
 */
#include "ui/screens/pause_screen.h"

#include <cmath>
#include <string>

#include "catalogue/song_manager.h"
#include "cats/gameplay_scene_manager.h"
#include "core/game_system.h"
#include "core/states_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"
#include "ui/button_id.h"
#include "ui/button_manager.h"
#include "ui/toolkit_button_extended.h"

namespace mivo {

PauseScreen::PauseScreen() = default;
PauseScreen::~PauseScreen() = default;

void PauseScreen::Awake() {
    if (UiSystem* system = UiSystem::Of(GetEngine())) {
        m_canvas = std::make_unique<UiCanvas>(*system, "pause", kSortOrder);
        Build(*m_canvas);
    } else {
        GameSystem::Log("PauseScreen: this engine has no UI system; the pause window cannot show", LogLevel::Warning);
    }
    std::vector<ButtonBase*> buttons;
    for (canvas_look::Button* button : {&m_resume, &m_home}) {
        // Without a UI system Build has not run and both game pointers are empty, so the manager
        // starts with no buttons, but the listeners below are still set up.
        if (button->game) buttons.push_back(button->game.get());
    }
    m_buttonManager = &canvas_look::AddButtonManager(GetGameObject(), buttons);
    ListenWhileEnabled(m_buttonManager->OnButtonClicked, [this](ButtonID id) { OnButtonClicked(id); });
    ListenWhileEnabled(StatesManager::OnGameStateChanged, [this](GameState state) { OnGameStateChanged(state); });
}

void PauseScreen::Build(UiCanvas& canvas) {
    using namespace canvas_look;
    Engine& engine = GetEngine();
    UiImage& card = m_window.Build(engine, canvas, "pause", UiRectTransform::At({0.5f, 0.5f}, {0, 80}, {760, 720}));
    AddLabel(card, "pause/title", kTitle, 110, UiRectTransform::Row(1, -150, 140, 40), kInk, true);
    m_resume = AddButton(engine, card, "pause/resume", "Resume", ButtonID::Resume, kPinkButton,
                         UiRectTransform::At({0.5f, 0}, {0, 250}, {480, 150}, {0.5f, 0}), 64);
    m_home = AddButton(engine, card, "pause/home", "Home", ButtonID::Home, kLilacButton,
                       UiRectTransform::At({0.5f, 0}, {0, 70}, {480, 150}, {0.5f, 0}), 64);

    // A child of the canvas and not of the card, because the count shows after the window has
    // closed.
    m_count = &AddLabel(canvas, "pause/count", "", 360, UiRectTransform::At({0.5f, 0.5f}, {0, 200}, {600, 420}),
                        kLight, true);
    m_count->outlineColor = Color::FromHex(0x4A3366, 0.8f);
    m_count->outlineWidth = 10;
    m_count->SetActive(false);
}

void PauseScreen::OnEnable() {
    m_holdGate = GameplaySceneManager::StartHeldBack.Provide([this] { return HoldsPlayBack(); });
}

void PauseScreen::OnDisable() {
    // Withdraws the check given in OnEnable, so a disabled screen no longer has a say in when play
    // starts.
    m_holdGate = {};
    BackPressHandler::RemoveListener(this);
    StopCount();
}

void PauseScreen::OnDestroy() {
    BackPressHandler::RemoveListener(this);
    // The buttons go before the window and canvas that own the nodes they are tied to.
    m_resume = {};
    m_home = {};
    m_window.Reset();
    m_canvas.reset();
}

void PauseScreen::Show() {
    if (m_buttonManager) m_buttonManager->ResetClicks();
    // Pausing again during a count drops it; the next Resume starts over from the full number.
    StopCount();
    SetWindow(true);
    BackPressHandler::AddListener(this);
}

void PauseScreen::Hide() {
    SetWindow(false);
    BackPressHandler::RemoveListener(this);
}

void PauseScreen::SetWindow(bool open) {
    m_shown = open;
    // The keyboard's focus starts on Resume, the choice a player most wants.
    m_window.SetOpen(open, m_resume.node);
}

bool PauseScreen::OnBackPress() {
    if (m_shown) Resume();
    return false;
}

void PauseScreen::OnButtonClicked(ButtonID id) {
    switch (id) {
        case ButtonID::Resume: Resume(); break;
        case ButtonID::Home: GoHome(); break;
        default: break;
    }
}

void PauseScreen::Resume() {
    Hide();
    StatesManager* states = StatesManager::Instance();
    if (!states) return;
    // Held back before asking: the rewind's end starts the gameplay scene's
    // listening in the same call, and the count must come first.
    m_countPending = true;
    // A refusal brings no rewind and so no StartCount; left set, the flag would hold play back
    // with no count to end it.
    if (!states->ChangeToResume()) m_countPending = false;
}

void PauseScreen::GoHome() {
    Hide();
    StopCount();
    if (SongManager* catalogue = SongManager::Instance()) catalogue->FinishTutorial();
    if (StatesManager* states = StatesManager::Instance()) states->ChangeToHome(true);
}

void PauseScreen::StartCount() {
    // A rewind that was not asked for by Resume finds the flag clear and starts no count.
    if (!m_countPending) return;
    m_countPending = false;
    m_counting = true;
    m_countLeft = kCountFrom * kCountStepSeconds;
    m_countNumber = kCountFrom;
    if (m_count) {
        m_count->text = std::to_string(m_countNumber);
        m_count->SetActive(true);
    }
}

void PauseScreen::StopCount() {
    m_countPending = false;
    m_counting = false;
    if (m_count) m_count->SetActive(false);
}

void PauseScreen::Update() {
    if (!m_counting) return;
    m_countLeft -= GetEngine().GetTime().UnscaledDeltaTimeExact();
    // Also catches exactly 0, which the rounding below would show as a 0.
    if (m_countLeft <= 0) {
        StopCount();
        return;
    }
    // Rounded up, so each number stays for its whole second: 2.4 s left shows 3, 2.0 shows 2, 0.3
    // shows 1. A long frame can jump a number: from 2.1 s, a 1.2 s frame leaves 0.9 and goes
    // straight from 3 to 1.
    const int number = static_cast<int>(std::ceil(m_countLeft / kCountStepSeconds));
    if (number != m_countNumber) {
        m_countNumber = number;
        if (m_count) m_count->text = std::to_string(number);
    }
}

void PauseScreen::OnGameStateChanged(GameState state) {
    // Paused and Resume are let through because a pending or running count belongs to them.
    if (state != GameState::Paused && state != GameState::Resume) StopCount();
}

}  // namespace mivo
