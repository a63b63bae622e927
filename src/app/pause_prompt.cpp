/*
 * Shows one line while the game is Paused and asks the state machine to resume on a two-sided
 * hold. State events reset m_released, and Update polls the areas until it has seen them not held
 * together.
 */
#include "app/pause_prompt.h"

#include "cats/cat_swipe_control.h"
#include "core/states_manager.h"
#include "platform/engine/engine.h"
#include "platform/render/text_renderer.h"

namespace mivo {

void PausePrompt::OnEnable() {
    ListenWhileEnabled(StatesManager::OnGameStateChanged, [this](GameState state) { OnGameStateChanged(state); });
    // A pause that began before this object was enabled sends it no event, so the current state is
    // read once.
    const StatesManager* states = StatesManager::Instance();
    OnGameStateChanged(states ? states->GAMESTATE() : GameState::None);
}

void PausePrompt::OnGameStateChanged(GameState state) {
    m_state = state;
    m_released = false;
    if (line) {
        line->text = kPausedText;
        line->SetEnabled(Shown());
    }
}

void PausePrompt::Update() {
    if (!Shown() || !leftArea || !rightArea) return;
    const bool both = (leftArea->IsPressed() && rightArea->IsPressed()) || CatSwipeControl::MouseHeld(GetEngine().GetInput());
    if (!both) {
        m_released = true;
        return;
    }
    if (!m_released) return;
    m_released = false;
    if (StatesManager* states = StatesManager::Instance()) states->ChangeToResume();
}

}  // namespace mivo
