/*
 * Builds the RoutineWait values that the runner later checks; nothing here waits or reads a clock.
 * The public functions pick the clock or condition kind, and two helpers turn unusable input into
 * a one-frame wait.
 */
#include "platform/routines/routine_wait.h"

#include <cassert>
#include <cmath>
#include <string>
#include <utility>

#include "platform/log/platform_log.h"

namespace mivo {
namespace {

RoutineWait Seconds(double seconds, TimeKind time) {
    // Negative values pass: the runner sums from 0, so a wait of -1 ends at its first check.
    if (!std::isfinite(seconds)) {
        // An endless wait would leak the routine silently; one frame is the safe reading.
        PlatformLog::Error("Routine wait of " + std::to_string(seconds) + " s; waiting one frame instead");
        seconds = 0;
    }
    RoutineWait wait;
    wait.kind = RoutineWait::Kind::Seconds;
    wait.time = time;
    wait.seconds = seconds;
    return wait;
}

RoutineWait Condition(RoutineWait::Kind kind, std::function<bool()> condition) {
    assert(condition && "Routine wait on an empty condition");
    RoutineWait wait;
    // With NDEBUG the assert is gone; calling an empty function later would throw and end the
    // routine.
    if (!condition) {
        PlatformLog::Error("Routine wait on an empty condition; waiting one frame instead");
        return wait;
    }
    wait.kind = kind;
    wait.condition = std::move(condition);
    return wait;
}

}  // namespace

RoutineWait NextFrame() { return {}; }

RoutineWait WaitSeconds(double seconds) { return Seconds(seconds, TimeKind::Game); }

RoutineWait WaitRealSeconds(double seconds) { return Seconds(seconds, TimeKind::Real); }

RoutineWait WaitUntil(std::function<bool()> condition) {
    return Condition(RoutineWait::Kind::Until, std::move(condition));
}

RoutineWait WaitWhile(std::function<bool()> condition) {
    return Condition(RoutineWait::Kind::While, std::move(condition));
}

// An empty or ended handle is not running, so its wait ends at the first check.
RoutineWait WaitForRoutine(RoutineHandle routine) {
    RoutineWait wait;
    wait.kind = RoutineWait::Kind::Routine;
    wait.routine = routine;
    return wait;
}

}  // namespace mivo
