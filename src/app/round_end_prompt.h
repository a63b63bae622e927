#pragma once
// What a player sees when a song is over, until the result screen exists: a
// failed or completed song is played again when the player holds both sides of
// the screen.
// The hold is looked at as it is now: 1 s after the song is over the hint shows,
// and both sides held then (the fingers still down from the song's end, or a new
// hold) play again. The second lets the player see how the song ended first.
//
// The result screen takes over these states; this object goes then, and
// nothing else changes.
#include "core/game_state.h"
#include "platform/engine/component.h"

namespace mivo {

class CatSwipeControl;
class TextRenderer;

class RoundEndPrompt : public Component {
public:
    static constexpr const char* kFailedText = "Song failed";
    static constexpr const char* kAgainText = "Hold both sides to play again";
    static constexpr double holdOpensAfter = 1.0;  // seconds of real time

    // Set by the scene.
    TextRenderer* title = nullptr;
    TextRenderer* hint = nullptr;
    CatSwipeControl* leftArea = nullptr;
    CatSwipeControl* rightArea = nullptr;

protected:
    void OnEnable() override;
    void Update() override;

private:
    void OnGameStateChanged(GameState state);
    void Show(const char* titleText, const char* hintText);
    void Hide();

    GameState m_state = GameState::None;
    // Real time left before a hold counts (and the hint shows).
    double m_holdOpensIn = 0;
};

}  // namespace mivo
