/*
 * Checks the rule by which a run waiting for a game state learns that the state can no longer
 * come. Each row gives WhyStateCannotCome the wanted state, the present one and whether somebody
 * plays, then compares the answer with the expected reason, or with none while waiting still makes
 * sense.
 */
#include "app/run_goal.h"

#include <gtest/gtest.h>

#include <vector>

namespace mivo {
namespace {

struct GoalCase {
    GameState wanted;
    GameState now;
    bool somebodyPlays;
    const char* reason;  // null: the state can still come
};

TEST(WhyStateCannotCome, OnlyAPersonLeadsOnFromARoundsEndOrAnUnplayedStart) {
    using S = GameState;
    // Being in the wanted state already gives no reason, even when it ends a round: Complete from
    // Complete is null, Complete from Failed is not.
    const std::vector<GoalCase> cases = {
        {S::Complete, S::Playing, true, nullptr},
        {S::Complete, S::Missed, true, nullptr},  // a miss rewinds and play goes on
        {S::Complete, S::Continue, true, nullptr},
        {S::Complete, S::ShowRevive, true, nullptr},  // the offer ends in Failed or Revive
        {S::Complete, S::Complete, true, nullptr},
        {S::Complete, S::Failed, true, "the round ended Failed before Complete"},
        {S::Failed, S::Complete, true, "the round ended Complete before Failed"},
        {S::Restart, S::Complete, true, "the round ended Complete before Restart"},
        {S::Complete, S::ActionPhase, false, "nobody plays (add --autoplay), so Complete cannot come"},
        {S::Playing, S::ActionPhase, false, "nobody plays (add --autoplay), so Playing cannot come"},
        {S::Complete, S::ActionPhase, true, nullptr},
        {S::ActionPhase, S::Home, false, nullptr},
        {S::Home, S::ActionPhase, false, nullptr},  // a later load may still pass through Home
    };
    for (const GoalCase& c : cases) {
        SCOPED_TRACE(std::string(GameStateName(c.wanted)) + " from " + std::string(GameStateName(c.now)));
        const auto reason = WhyStateCannotCome(c.wanted, c.now, c.somebodyPlays);
        if (!c.reason) {
            EXPECT_EQ(reason, std::nullopt);
        } else {
            // The fallback text turns a missing reason into a readable mismatch, where value()
            // would throw.
            EXPECT_EQ(reason.value_or("(can come)"), c.reason);
        }
    }
}

}  // namespace
}  // namespace mivo
