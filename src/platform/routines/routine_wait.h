#pragma once
// What a routine waits for at a `co_await`. Game code makes one with the functions
// below; the runner checks it once per frame in RoutineRunner::Update.
//
// Every wait lasts at least until the next frame, even one that is already
// satisfied (WaitSeconds(0), a WaitUntil whose condition holds): a routine looping
// on such waits can never freeze a frame. Awaiting a nested Routine is different:
// it starts at once and the caller goes on in the same frame as the nested one ends.

#include <functional>

#include "platform/routines/routine_handle.h"
#include "platform/routines/time_kind.h"

namespace mivo {

struct RoutineWait {
    enum class Kind {
        NextFrame,  // resume in the next frame
        Seconds,    // resume when `seconds` of `time` have passed since the wait began
        Until,      // resume in the first frame in which `condition` returns true
        While,      // resume in the first frame in which `condition` returns false
        Routine,    // resume once `routine` has ended
    };

    Kind kind = Kind::NextFrame;
    TimeKind time = TimeKind::Game;
    double seconds = 0;
    std::function<bool()> condition;
    RoutineHandle routine;
};

RoutineWait NextFrame();
// Game time: scaled, stands still at time scale 0.
RoutineWait WaitSeconds(double seconds);
// Real time: goes on while the time scale is 0 (interface waits, the resume countdown).
RoutineWait WaitRealSeconds(double seconds);
// The condition is called once per frame, never in the frame the wait began.
RoutineWait WaitUntil(std::function<bool()> condition);
RoutineWait WaitWhile(std::function<bool()> condition);
// Same as `co_await handle;`.
RoutineWait WaitForRoutine(RoutineHandle routine);

}  // namespace mivo
