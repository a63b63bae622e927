/*
 * Decides from the wanted and the current state whether a waiting run should give up. Equality is
 * tested first, so a run that waits for Failed and is in Failed gets no reason to stop.
 */
#include "app/run_goal.h"

namespace mivo {

std::optional<std::string> WhyStateCannotCome(GameState wanted, GameState now, bool somebodyPlays) {
    if (now == wanted) return std::nullopt;
    if (now == GameState::Complete || now == GameState::Failed) {
        return "the round ended " + std::string(GameStateName(now)) + " before " + std::string(GameStateName(wanted));
    }
    const bool beforeThePlayer = wanted == GameState::Loading || wanted == GameState::Home;
    if (now == GameState::ActionPhase && !somebodyPlays && !beforeThePlayer) {
        return "nobody plays (add --autoplay), so " + std::string(GameStateName(wanted)) + " cannot come";
    }
    return std::nullopt;
}

}  // namespace mivo
