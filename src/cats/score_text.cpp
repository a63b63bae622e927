/*
 * Writes the song's score, after a fixed prefix, into a text element. Score events push new
 * values, ForceRead fetches the current one, and Update writes a zero whenever m_isFirstRead is
 * false.
 */
#include "cats/score_text.h"

#include <string>

#include "cats/scores_manager.h"
#include "core/states_manager.h"
#include "platform/engine/game_object.h"
#include "platform/log/platform_log.h"
#include "platform/render/text_renderer.h"

namespace mivo {

void ScoreText::Awake() {
    // An element that is already set wins; the search covers only this object.
    if (!text) text = GetGameObject().GetComponent<TextRenderer>();
    ListenWhileEnabled(ScoresManager::OnPlayerScoreThisSongChanged, [this](int score) { SetScore(score); });
    ListenWhileEnabled(StatesManager::OnGameStateChanged, [this](GameState state) { OnGameStateChanged(state); });
}

void ScoreText::Update() {
    if (m_isFirstRead) return;
    SetScore(0);
    m_isFirstRead = true;
}

void ScoreText::ForceRead() {
    const ScoresManager* scores = ScoresManager::Instance();
    // Without a ScoresManager the text falls back to 0.
    SetScore(scores ? scores->Score() : 0);
}

std::string ScoreText::Text() const { return text ? text->text : std::string(); }

void ScoreText::SetScore(int score) {
    if (!text) {
        if (!m_missingLogged) {
            m_missingLogged = true;
            PlatformLog::Warning("ScoreText on '" + GetGameObject().Name() + "': no text element; the score is not shown");
        }
        return;
    }
    text->text = kPrefix + std::to_string(score);
}

void ScoreText::OnGameStateChanged(GameState state) {
    // The old score stays on screen until the next Update writes the zero.
    if (state == GameState::Home || state == GameState::Restart) m_isFirstRead = false;
}

}  // namespace mivo
