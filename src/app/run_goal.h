#pragma once
// When a scripted run that waits for a game state (--until-state, --until-song-end)
// can stop because that state will not come any more. A headless run plays one
// round: once it ended (Complete or Failed) only a person could start another,
// and without the built-in player nobody starts the first one either.

#include <optional>
#include <string>

#include "core/game_state.h"

namespace mivo {

// Game time a headless run waits for its state at most, whatever happens: a round
// that misses the same note again and again (Missed, Continue, Playing, ...) would
// otherwise never end. Every built-in song lasts well under a quarter of it.
inline constexpr double kHeadlessStateBudgetSeconds = 600;

// Empty while `wanted` can still come after `now`; otherwise why it cannot.
std::optional<std::string> WhyStateCannotCome(GameState wanted, GameState now, bool somebodyPlays);

}  // namespace mivo
