#pragma once
// The in-game score label: "Score: " + the current song's score, kept up to date
// from ScoresManager::OnPlayerScoreThisSongChanged.
//
// After Home or Restart the label reads "Score: 0" from the next frame on, also
// when no score change is announced (the score keeper may reset before or after
// this label hears the state).
#include <string>

#include "core/game_state.h"
#include "platform/engine/component.h"

namespace mivo {

class TextRenderer;

class ScoreText : public Component {
public:
    static constexpr const char* kPrefix = "Score: ";

    // Set by the scene; the TextRenderer on this object when null.
    TextRenderer* text = nullptr;

    // The gameplay menu, when it shows the in-game score group: the label reads the
    // current score now.
    void ForceRead();

    bool IsFirstRead() const { return m_isFirstRead; }
    // The label's text ("" without a text element).
    std::string Text() const;

protected:
    void Awake() override;
    void Update() override;

private:
    void SetScore(int score);
    void OnGameStateChanged(GameState state);

    bool m_isFirstRead = false;
    bool m_missingLogged = false;
};

}  // namespace mivo
