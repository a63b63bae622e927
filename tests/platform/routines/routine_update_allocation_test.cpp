// A frame in which no routine does anything must not touch the heap: hundreds of
// waiting routines run every frame on a phone. This file counts every operator new
// of this test program.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/engine/time.h"
#include "platform/routines/routine_runner.h"

namespace {
std::atomic<long> g_allocations{0};
}

// The replacements pair operator new with malloc and operator delete with free; once
// inlined, GCC 12 sees the pairing but not the replacement and warns wrongly.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace mivo {
namespace {

Routine WaitsLong() { co_await WaitSeconds(100); }
// Captures more than std::function keeps inline, so copying the condition would allocate.
Routine WaitsForAFlag(const bool& flag, const int& ticks) {
    co_await WaitUntil([&flag, &ticks, limit = -1L] { return flag || ticks == limit; });
}
Routine TicksForever(int& ticks) {
    for (;;) {
        co_await NextFrame();
        ++ticks;
    }
}

TEST(RoutineUpdate, AllocatesNothingWhileRoutinesOnlyWaitOrTick) {
    Time time;
    RoutineRunner runner;
    bool flag = false;
    int ticks = 0;
    int calls = 0;
    for (int i = 0; i < 100; ++i) {
        runner.Start(WaitsLong());
        runner.Start(WaitsForAFlag(flag, ticks));
        runner.Start(TicksForever(ticks));
        runner.DelayCall(100, [] {}, TimeKind::Real);
        runner.Repeat(0, 0, [&calls] { ++calls; }, TimeKind::Game);
    }
    time.BeginFrame(1.0 / 60);
    runner.Update(time);

    const long before = g_allocations.load();
    for (int frame = 0; frame < 10; ++frame) {
        time.BeginFrame(1.0 / 60);
        runner.Update(time);
    }
    EXPECT_EQ(g_allocations.load() - before, 0);
    EXPECT_EQ(ticks, 100 * 11);  // the frames did run the routines
    EXPECT_EQ(calls, 100 * 11);
    EXPECT_EQ(runner.RunningCount(), 500u);
}

}  // namespace
}  // namespace mivo
