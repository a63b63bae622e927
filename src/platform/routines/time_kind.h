#pragma once
// Which clock a routine wait or a delayed call follows.

namespace mivo {

enum class TimeKind {
    Game,  // Time::DeltaTimeExact(): scaled, stands still at time scale 0 (ads, app away)
    Real,  // Time::UnscaledDeltaTimeExact(): goes on while the time scale is 0
};

}  // namespace mivo
