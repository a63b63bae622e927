/*
 * Shows the texts for a song's end and turns a two-sided hold into a restart. OnGameStateChanged
 * picks the texts and passes the result to analytics; Update, which acts only in Failed or
 * Complete, runs the delay, reveals the hint and then polls the touch areas and the mouse.
 */
#include "app/round_end_prompt.h"

#include "cats/cat_swipe_control.h"
#include "core/states_manager.h"
#include "platform/engine/engine.h"
#include "platform/render/text_renderer.h"
#include "services/analytics/analytics_manager.h"

namespace mivo {

void RoundEndPrompt::OnEnable() {
    ListenWhileEnabled(StatesManager::OnGameStateChanged, [this](GameState state) { OnGameStateChanged(state); });
    Hide();
}

void RoundEndPrompt::OnGameStateChanged(GameState state) {
    m_state = state;
    // The delay starts afresh with each state event, so time left from an earlier round never
    // shortens it.
    m_holdOpensIn = holdOpensAfter;
    switch (state) {
        case GameState::Failed:
            Show(kFailedText, kAgainText);
            if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->SongResult();
            break;
        case GameState::Complete:
            // An empty title makes Show switch the title label off, which leaves just the hint for
            // a completed song.
            Show("", kAgainText);
            if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->SongResult();
            break;
        default: Hide(); break;
    }
}

void RoundEndPrompt::Update() {
    if (m_state != GameState::Failed && m_state != GameState::Complete) return;
    if (m_holdOpensIn > 0) {
        m_holdOpensIn -= GetEngine().GetTime().UnscaledDeltaTimeExact();
        if (m_holdOpensIn > 0) return;
        // The frame that uses up the delay goes on to the hold check below, so fingers still down
        // replay at once.
        if (hint) hint->SetEnabled(true);
    }
    if (!leftArea || !rightArea) return;
    const bool both = leftArea->IsPressed() && rightArea->IsPressed();
    if (!both && !CatSwipeControl::MouseHeld(GetEngine().GetInput())) return;
    m_holdOpensIn = holdOpensAfter;  // one replay per hold, whatever the state machine says
    if (StatesManager* states = StatesManager::Instance()) states->ChangeToRestart();
}

void RoundEndPrompt::Show(const char* titleText, const char* hintText) {
    if (title) {
        title->text = titleText;
        title->SetEnabled(*titleText != '\0');
    }
    if (hint) {
        hint->text = hintText;
        // The replay hint waits until a hold counts.
        hint->SetEnabled(false);
    }
}

void RoundEndPrompt::Hide() {
    if (title) title->SetEnabled(false);
    if (hint) hint->SetEnabled(false);
}

}  // namespace mivo
