#pragma once
// Runs the game's routines: coroutines (routine.h), delayed calls and repeated calls.
// The engine owns one (Engine::Routines()) and calls Update(time) once per frame,
// after every component's Update.
//
// When things run:
// - Start() runs the routine's body at once, up to its first co_await, and returns.
// - Update() resumes each routine whose wait is over, once per frame. A wait counts
//   from the frame it began in and is first checked in the NEXT frame: a routine
//   that waits (or a call that is scheduled) during frame N is resumed in frame N+1
//   at the earliest, also when it was started from a component's Update in frame N.
// - A wait of s seconds is over in the first frame in which the summed frame times
//   (game or real, see TimeKind) reach s: `>= s - (1e-9 + s * 1.2e-7)`, so 60 frames
//   of 1/60 s end a 1 s wait despite the rounding of the sum, and 6 frames end a
//   wait of 0.1f (a float a little above 0.1).
//
// Stopping:
// - Stop(), StopAll(), StopAllOwnedBy() may be called from anywhere, including from
//   inside a routine or a call during Update. A stopped routine is never resumed
//   again; its coroutine frame is destroyed at once, or, when it is the one running
//   (it stopped itself, or something it called stopped it), as soon as it suspends.
// - A routine with an owner ends when the owner is deactivated or destroyed: the
//   engine calls StopAllOwnedBy(), and an owner that is gone counts as a stop.
// - An exception escaping a routine, call or wait condition ends that routine and
//   logs an error with its id; the frame loop goes on.
//
// Main thread only. Update must always be given the same Time, the engine's: the
// runner keeps its address to learn the current frame, so it must outlive the
// runner. Before the first Update the running engine's Time (if any) is used.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "platform/routines/routine.h"
#include "platform/routines/routine_handle.h"
#include "platform/routines/time_kind.h"

namespace mivo {

class GameObject;
class Time;

class RoutineRunner {
public:
    RoutineRunner();
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;
    // Destroys every coroutine frame and call that is left.
    ~RoutineRunner();

    // Runs `routine` up to its first co_await. An owner that is not active refuses
    // the start (a warning; the body never runs) as deactivation would stop it anyway.
    RoutineHandle Start(Routine routine, const GameObject* owner = nullptr);
    // Calls `fn` once when `seconds` of `time` have passed (at the earliest next frame).
    RoutineHandle DelayCall(double seconds, std::function<void()> fn, TimeKind time,
                            const GameObject* owner = nullptr);
    // Calls `fn` after `firstDelay`, then every `interval` seconds (0: every frame)
    // until stopped. At most one call per frame; a late call is made up by a shorter
    // next wait, so the calls keep their rhythm instead of drifting, but a long hitch
    // is not made up by a burst of calls.
    RoutineHandle Repeat(double firstDelay, double interval, std::function<void()> fn, TimeKind time,
                         const GameObject* owner = nullptr);

    // Unknown, ended or empty handles and ids are ignored.
    void Stop(RoutineHandle handle);
    void Stop(int id);
    // Called by the engine when `owner` is deactivated or destroyed.
    void StopAllOwnedBy(const GameObject& owner);
    void StopAll();

    bool IsRunning(RoutineHandle handle) const;
    bool IsRunning(int id) const;
    // Routines that have neither ended nor been stopped.
    std::size_t RunningCount() const;

    // Called by the engine once per frame, after Update.
    void Update(const Time& time);

private:
    struct Entry;

    Entry& Add(const GameObject* owner);
    Entry* Find(int id) const;
    bool MayStart(const GameObject* owner, const char* what) const;
    std::int64_t CurrentFrame() const;
    void BeginWait(Entry& e);
    bool WaitIsOver(Entry& e, const Time& time);
    bool AskCondition(Entry& e, bool wanted);
    void Resume(Entry& e);
    void Call(Entry& e);
    void End(Entry& e);
    void Release(Entry& e);
    void LogFailure(const Entry& e, const std::exception_ptr& error) const;

    std::vector<std::unique_ptr<Entry>> m_entries;  // by id, ascending
    const Time* m_time = nullptr;
    int m_nextId = 1;
    bool m_updating = false;
    bool m_sweepNeeded = false;
    bool m_shuttingDown = false;
};

}  // namespace mivo
