#pragma once
// What a player sees when a song is over, until the result and revive screens
// exist: after the last life the revive offer counts down 5 s (no rewarded video
// can be shown yet, so it always runs out) and the song fails; a failed or
// completed song is played again when the player holds both sides of the screen.
// The hold is looked at as it is now: 1 s after the song is over the hint shows,
// and both sides held then (the fingers still down from the song's end, or a new
// hold) play again. The second lets the player see how the song ended first.
//
// The gameplay canvas of a later version takes over these states; this object
// goes then, and nothing else changes.
#include "core/game_state.h"
#include "platform/engine/component.h"
#include "platform/routines/routine_handle.h"

namespace mivo {

class CatSwipeControl;
class TextRenderer;

class RoundEndPrompt : public Component {
public:
    static constexpr double reviveSeconds = 5.0;  // as long as the revive offer lasts
    static constexpr const char* kOutOfLivesText = "Out of lives!";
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
    RoutineHandle m_countdown;
    double m_countdownLeft = 0;
    int m_shownSeconds = -1;  // the whole seconds the hint shows now
};

}  // namespace mivo
