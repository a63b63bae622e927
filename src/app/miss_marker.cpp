/*
 * Listens for missed notes and game state changes while enabled, and drives one shared label from
 * them. Show stores the starting point and the time left; Update counts that time down and derives
 * both the height and the opacity from it, so m_left alone says how far the animation is.
 */
#include "app/miss_marker.h"

#include <algorithm>

#include "cats/gameplay_scene_manager.h"
#include "core/states_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/render/text_renderer.h"

namespace mivo {

void MissMarker::OnEnable() {
    ListenWhileEnabled(GameplaySceneManager::OnNoteMissed, [this](Vec2 where) { Show(where); });
    // A replay or a return home starts with a clean field.
    ListenWhileEnabled(StatesManager::OnGameStateChanged, [this](GameState state) {
        if (state == GameState::Restart || state == GameState::Home) m_left = 0;
    });
    if (label) label->SetEnabled(false);
}

void MissMarker::Show(Vec2 where) {
    m_at = where + Vec2{0.0f, riseStart};
    m_left = showSeconds;
    if (!label) return;
    label->text = kMissText;
    label->GetGameObject().GetTransform().SetPosition(m_at);
    label->SetEnabled(true);
}

void MissMarker::Update() {
    if (!label) return;
    if (m_left <= 0) {
        if (label->Enabled()) label->SetEnabled(false);
        return;
    }
    m_left = std::max(0.0, m_left - GetEngine().GetTime().UnscaledDeltaTimeExact());
    // Goes from 0 to 1. With 0.4 s of 1.6 s left it is 0.75: the label has risen 0.6 units and its
    // alpha is 0.5.
    const float done = static_cast<float>(1.0 - m_left / showSeconds);
    label->GetGameObject().GetTransform().SetPosition(m_at + Vec2{0.0f, riseDistance * done});
    // Fully visible for the first half, then fading out.
    label->color.a = done < 0.5f ? 1.0f : std::max(0.0f, 2.0f * (1.0f - done));
}

}  // namespace mivo
