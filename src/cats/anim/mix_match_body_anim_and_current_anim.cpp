/*
 * Keeps two body objects opposite: a call to ShowStateMachineBody activates one and deactivates
 * the other, first at Awake and later from the state listener.
 */
#include "cats/anim/mix_match_body_anim_and_current_anim.h"

#include "core/states_manager.h"
#include "platform/engine/game_object.h"

namespace mivo {

void MixMatchBodyAnimAndCurrentAnim::Awake() {
    ShowStateMachineBody(true);
    ListenWhileEnabled(StatesManager::OnGameStateChanged, [this](GameState state) {
        if (state == GameState::ActionPhase || state == GameState::Paused) ShowStateMachineBody(true);
        if (state == GameState::Playing) ShowStateMachineBody(false);
    });
}

void MixMatchBodyAnimAndCurrentAnim::ShowStateMachineBody(bool stateMachineBody) {
    // Either pointer may be null; the other body still follows.
    if (bodyGO) bodyGO->SetActive(stateMachineBody);
    if (currentBodyBO) currentBodyBO->SetActive(!stateMachineBody);
}

}  // namespace mivo
