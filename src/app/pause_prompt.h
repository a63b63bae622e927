#pragma once
// What a player sees while the game stands paused (the back key during play, or
// coming back to the game after it lost focus), until the pause screen exists:
// one clear line over the field, and holding both sides goes on (ChangeToResume;
// the song rewinds and play continues when both sides are held).
//
// A hold counts only once both sides were not held together since the pause
// began, so the fingers (or keys) that were steering when Escape paused the game
// do not resume it at once. The mouse held down counts as both sides.
#include "core/game_state.h"
#include "platform/engine/component.h"

namespace mivo {

class CatSwipeControl;
class TextRenderer;

class PausePrompt : public Component {
public:
    static constexpr const char* kPausedText = "Paused - hold both sides to go on";

    // Set by the scene.
    TextRenderer* line = nullptr;
    CatSwipeControl* leftArea = nullptr;
    CatSwipeControl* rightArea = nullptr;

    bool Shown() const { return m_state == GameState::Paused; }

protected:
    void OnEnable() override;
    void Update() override;

private:
    void OnGameStateChanged(GameState state);

    GameState m_state = GameState::None;
    bool m_released = false;
};

}  // namespace mivo
