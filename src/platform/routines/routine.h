#pragma once
// The return type of a game routine: a C++20 coroutine that the RoutineRunner drives.
//
//   Routine CountDown(Label& label, std::function<void()> onDone) {
//       for (int i = 5; i > 0; --i) {
//           label.SetText(std::to_string(i));
//           co_await WaitRealSeconds(1);
//       }
//       onDone();
//   }
//   RoutineHandle h = engine.Routines().Start(CountDown(label, done), &GetGameObject());
//
// A Routine does nothing until it is started (RoutineRunner::Start) or awaited by
// another routine: `co_await SubRoutine();` runs the nested one at once and goes on
// in the same frame it ends. Destroying a Routine that was never started frees its
// frame without running any of its body.
//
// Inside a Routine, co_await takes only what the runner understands: a RoutineWait
// (routine_wait.h), a RoutineHandle (waits until that routine has ended) or a Routine.
//
// An exception escaping a nested routine is rethrown at the caller's co_await; one
// escaping the outermost routine ends it and the runner logs it with the routine's id.
//
// The coroutine frame captures references like any lambda: a routine that keeps a
// reference to a component must be started with that component's object as owner,
// so it ends when the object is deactivated or destroyed.

#include <coroutine>
#include <exception>
#include <utility>

#include "platform/routines/routine_handle.h"
#include "platform/routines/routine_wait.h"

namespace mivo {

class Routine {
public:
    class promise_type;
    using Handle = std::coroutine_handle<promise_type>;

private:
    // Ends a nested routine by handing control straight back to its caller.
    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle done) noexcept;
        void await_resume() const noexcept {}
    };

    // `co_await nested;`: runs the nested routine until it first waits; the
    // runner then drives the innermost routine of the chain.
    struct NestedAwaiter {
        Handle nested;
        bool await_ready() const noexcept { return !nested || nested.done(); }
        std::coroutine_handle<> await_suspend(Handle caller) noexcept;
        void await_resume() const;
    };

public:
    class promise_type {
    public:
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        // Lazy: Start() gives the routine its id before any of the body runs.
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() noexcept { m_exception = std::current_exception(); }

        std::suspend_always await_transform(RoutineWait wait) {
            m_wait = std::move(wait);
            return {};
        }
        std::suspend_always await_transform(RoutineHandle routine) {
            m_wait = WaitForRoutine(routine);
            return {};
        }
        NestedAwaiter await_transform(Routine& nested) noexcept { return {nested.m_handle}; }
        NestedAwaiter await_transform(Routine&& nested) noexcept { return {nested.m_handle}; }
        // Anything else (std::suspend_always, a foreign awaitable) would suspend
        // without telling the runner what to wait for.
        template <class T>
        void await_transform(T&&) = delete;

    private:
        friend class Routine;
        friend class RoutineRunner;

        RoutineWait m_wait;  // what this routine waits for while it is the innermost
        Handle m_caller;     // the routine awaiting this one, if nested
        Handle m_nested;     // the routine this one awaits, if any
        std::exception_ptr m_exception;
    };

    Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (m_handle) m_handle.destroy();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (m_handle) m_handle.destroy();
    }

    // False once started (the runner took the frame) or moved from.
    bool Valid() const { return static_cast<bool>(m_handle); }

private:
    friend class RoutineRunner;
    explicit Routine(Handle handle) : m_handle(handle) {}
    Handle Release() { return std::exchange(m_handle, {}); }

    Handle m_handle;
};

inline std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle done) noexcept {
    const Handle caller = done.promise().m_caller;
    if (!caller) return std::noop_coroutine();  // outermost: the runner sees done() and frees it
    caller.promise().m_nested = {};
    return caller;
}

inline std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle caller) noexcept {
    nested.promise().m_caller = caller;
    caller.promise().m_nested = nested;
    return nested;
}

inline void Routine::NestedAwaiter::await_resume() const {
    if (nested && nested.promise().m_exception) {
        std::rethrow_exception(std::exchange(nested.promise().m_exception, nullptr));
    }
}

}  // namespace mivo
