/*
 * Decides in each frame whether the start prompt is visible, which wording it has and how bright
 * it is. It reads the state machine and the gameplay scene and changes neither; a missing one of
 * them counts as not waiting or as no state.
 */
#include "app/start_prompt.h"

#include "cats/gameplay_scene_manager.h"
#include "core/states_manager.h"
#include "platform/engine/engine.h"
#include "platform/render/text_renderer.h"

namespace mivo {

void StartPrompt::Update() {
    const StatesManager* states = StatesManager::Instance();
    const GameplaySceneManager* scene = GameplaySceneManager::Instance();
    const GameState state = states ? states->GAMESTATE() : GameState::None;
    const bool waiting = scene && scene->ReadyForPlaying() && !scene->IsPlaying();
    // The state is checked as well, so the prompt also goes when the state machine reaches Playing
    // before the scene reports it.
    m_shown = waiting && state != GameState::Playing;
    if (line) {
        if (line->Enabled() != m_shown) line->SetEnabled(m_shown);
        const char* wanted = state == GameState::ActionPhase ? kStartText : kContinueText;
        if (line->text != wanted) line->text = wanted;
    }
    if (hint && hint->Enabled() != m_shown) hint->SetEnabled(m_shown);
    if (!m_shown) {
        // The next showing thus starts again at alpha 0.65.
        m_pulse = 0;
        return;
    }
    // A slow breathing pulse in real time, so it also moves while the game is frozen.
    m_pulse += GetEngine().GetTime().UnscaledDeltaTime();
    // Swings between 0.3 and 1.0, one breath in about 2.1 s.
    const float alpha = 0.65f + 0.35f * std::sin(m_pulse * 3.0f);
    if (line) line->color.a = alpha;
}

}  // namespace mivo
