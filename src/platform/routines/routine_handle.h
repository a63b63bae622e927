#pragma once
// A started routine (coroutine, delayed call or repeated call), as a cheap value.
//
// Keep it as long as you like: once the routine has ended, IsRunning() is false and
// Stop() does nothing. A default-constructed handle names no routine. Handles must
// not outlive their runner; the engine's runner outlives every scene object.
//
// Inside a Routine, `co_await handle;` waits until that routine has ended.

namespace mivo {

class RoutineRunner;

class RoutineHandle {
public:
    RoutineHandle() = default;

    // Unique per runner, counting from 1; 0 for the empty handle.
    int Id() const { return m_id; }
    bool IsRunning() const;
    // Ends the routine; see RoutineRunner::Stop for when its frame goes.
    void Stop() const;

    bool operator==(const RoutineHandle&) const = default;

private:
    friend class RoutineRunner;
    RoutineHandle(RoutineRunner* runner, int id) : m_runner(runner), m_id(id) {}

    RoutineRunner* m_runner = nullptr;
    int m_id = 0;
};

}  // namespace mivo
