// Counts heap allocations made by the physics step. Replacing the global
// allocation functions affects this whole test program; they forward to malloc,
// so the other tests behave as before (sanitizers still see every block).

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/engine/engine.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_world.h"

namespace {
std::atomic<long> g_allocations{0};

void* CountedAlloc(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
}  // namespace

void* operator new(std::size_t size) {
    if (void* p = CountedAlloc(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = CountedAlloc(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return CountedAlloc(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return CountedAlloc(size); }
// These deletes free what the news above got from malloc; GCC cannot see that
// pairing through the replaced functions and warns about a mismatch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace mivo {
namespace {

class HitCounter : public Component {
public:
    explicit HitCounter(int& enters) : m_enters(enters) {}

protected:
    void OnTriggerEnter2D(Collider2D&) override { ++m_enters; }

private:
    int& m_enters;
};

// Notes falling through a row of cats, over and over: once the working lists have
// grown to the busiest moment, a step must not touch the heap.
TEST(TriggerStep, DoesNotAllocateOnceWarmedUp) {
    constexpr int kLanes = 4;
    constexpr int kNotes = 120;
    constexpr float kFall = 0.25f;
    constexpr float kTop = 20;
    constexpr float kBottom = -10;
    constexpr int kStepsPerLap = static_cast<int>((kTop - kBottom) / kFall);

    Engine engine;
    World& world = engine.GetWorld();
    PhysicsWorld& physics = engine.Physics();
    physics.SetLayersCollide(1, 1, false);
    int enters = 0;
    for (int lane = 0; lane < kLanes; ++lane) {
        GameObject& cat = world.CreateObject("cat");
        cat.GetTransform().SetPosition({lane * 2.0f, 0});
        cat.AddComponent<Collider2D>(Vec2{1.5f, 1.5f});
        cat.AddComponent<HitCounter>(enters);
    }
    std::vector<Transform*> notes;
    for (int i = 0; i < kNotes; ++i) {
        GameObject& note = world.CreateObject("note");
        note.GetTransform().SetPosition({(i % kLanes) * 2.0f, kBottom + (kTop - kBottom) * i / kNotes});
        note.AddComponent<Collider2D>(Vec2{0.8f, 0.4f}).SetLayer(1);
        notes.push_back(&note.GetTransform());
    }
    auto fall = [&] {
        for (Transform* t : notes) {
            Vec2 p = t->Position() - Vec2{0, kFall};
            if (p.y < kBottom) p.y += kTop - kBottom;
            t->SetPosition(p);
        }
    };

    for (int i = 0; i < 2 * kStepsPerLap; ++i) {
        fall();
        physics.Step();
    }
    const int warmEnters = enters;
    long allocations = 0;
    for (int i = 0; i < kStepsPerLap; ++i) {
        fall();
        const long before = g_allocations.load();
        physics.Step();
        allocations += g_allocations.load() - before;
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_GT(enters - warmEnters, kNotes / 2) << "the notes must really pass through the cats";
}

}  // namespace
}  // namespace mivo
