#include "app/round_end_prompt.h"

#include <cmath>
#include <string>

#include "cats/cat_swipe_control.h"
#include "core/states_manager.h"
#include "platform/engine/engine.h"
#include "platform/render/text_renderer.h"
#include "platform/routines/routine_runner.h"
#include "services/analytics/analytics_manager.h"

namespace mivo {

void RoundEndPrompt::OnEnable() {
    ListenWhileEnabled(StatesManager::OnGameStateChanged, [this](GameState state) { OnGameStateChanged(state); });
    Hide();
}

void RoundEndPrompt::OnGameStateChanged(GameState state) {
    m_state = state;
    m_holdOpensIn = holdOpensAfter;
    m_countdown.Stop();
    switch (state) {
        case GameState::ShowRevive:
            Show(kOutOfLivesText, "");
            if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->SongReviveImpression();
            m_countdownLeft = reviveSeconds;
            m_shownSeconds = -1;
            // Real time: the offer runs out while the game itself stands still.
            m_countdown = GetEngine().Routines().DelayCall(
                reviveSeconds, [] {
                    if (StatesManager* states = StatesManager::Instance()) states->ChangeToFailed();
                },
                TimeKind::Real, &GetGameObject());
            break;
        case GameState::Failed:
            Show(kFailedText, kAgainText);
            if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->SongResult();
            break;
        case GameState::Complete:
            Show("", kAgainText);
            if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->SongResult();
            break;
        default: Hide(); break;
    }
}

void RoundEndPrompt::Update() {
    if (m_state == GameState::ShowRevive && hint) {
        m_countdownLeft = std::max(0.0, m_countdownLeft - GetEngine().GetTime().UnscaledDeltaTimeExact());
        const int seconds = static_cast<int>(std::ceil(m_countdownLeft));
        if (seconds != m_shownSeconds) {
            m_shownSeconds = seconds;
            hint->text = "No revive yet... " + std::to_string(seconds);
        }
        return;
    }
    if (m_state != GameState::Failed && m_state != GameState::Complete) return;
    if (m_holdOpensIn > 0) {
        m_holdOpensIn -= GetEngine().GetTime().UnscaledDeltaTimeExact();
        if (m_holdOpensIn > 0) return;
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
        // The replay hint waits until a hold counts; the revive countdown shows at once.
        hint->SetEnabled(m_state == GameState::ShowRevive);
    }
}

void RoundEndPrompt::Hide() {
    if (title) title->SetEnabled(false);
    if (hint) hint->SetEnabled(false);
}

}  // namespace mivo
