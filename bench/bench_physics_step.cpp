// How long one trigger step takes in a busy song: 150 notes falling in six lanes
// (on a layer that ignores itself, as the game sets it) through a row of six cats
// near the bottom that sway a little every frame, so pairs keep starting and
// ending. The scene is built with a real Engine and Collider2D components; one
// RunFrame registers them, then PhysicsWorld::Step() is timed on its own (it reads
// only the transforms, so it needs no frame around it).
//
// BM_PhysicsStep times moving every collider plus the step; BM_MoveCollidersOnly
// times the moving alone, so the step itself is the difference of the two.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_world.h"

namespace {

constexpr int kLanes = 6;
constexpr int kNotes = 150;
constexpr int kCats = kLanes;
constexpr int kNoteLayer = 1;
constexpr float kLaneWidth = 0.9f;      // six lanes over the 5.6-unit-wide portrait view
constexpr float kTop = 6;               // notes appear just above the 10-unit-high view...
constexpr float kBottom = -6;           // ...and wrap round just below it
constexpr float kFallPerStep = 0.1f;    // 6 units a second at 60 steps a second
constexpr float kCatY = -3.5f;
constexpr float kCatSway = 0.3f;        // sideways, so a cat also meets the lanes beside it
constexpr double kFrame = 1.0 / 60;

// Counts the messages a cat hears, to check the scene really makes pairs come and go.
class TriggerCounter : public mivo::Component {
public:
    TriggerCounter(long& enters, long& exits) : m_enters(enters), m_exits(exits) {}

protected:
    void OnTriggerEnter2D(mivo::Collider2D&) override { ++m_enters; }
    void OnTriggerExit2D(mivo::Collider2D&) override { ++m_exits; }

private:
    long& m_enters;
    long& m_exits;
};

float LaneX(int lane) { return (static_cast<float>(lane) - (kLanes - 1) / 2.0f) * kLaneWidth; }

class FallingNotes {
public:
    FallingNotes() {
        mivo::World& world = engine.GetWorld();
        engine.Physics().SetLayersCollide(kNoteLayer, kNoteLayer, false);
        for (int lane = 0; lane < kCats; ++lane) {
            mivo::GameObject& cat = world.CreateObject("cat");
            cat.GetTransform().SetPosition({LaneX(lane), kCatY});
            cat.AddComponent<mivo::Collider2D>(mivo::Vec2{0.8f, 0.8f});
            cat.AddComponent<TriggerCounter>(enters, exits);
            cats.push_back(&cat.GetTransform());
        }
        for (int i = 0; i < kNotes; ++i) {
            mivo::GameObject& note = world.CreateObject("note");
            // Spread evenly over the fall, lanes taken in turn; a stride of 37
            // (prime to 150) shuffles the heights so that lanes are out of step.
            const float y = kBottom + (kTop - kBottom) * static_cast<float>((i * 37) % kNotes) / kNotes;
            note.GetTransform().SetPosition({LaneX(i % kLanes), y});
            note.AddComponent<mivo::Collider2D>(mivo::Vec2{0.8f, 0.3f}).SetLayer(kNoteLayer);
            notes.push_back(&note.GetTransform());
        }
        engine.RunFrame(kFrame);  // the colliders join the physics world
    }

    void Move() {
        for (mivo::Transform* t : notes) {
            mivo::Vec2 p = t->Position();
            p.y -= kFallPerStep;
            if (p.y < kBottom) p.y += kTop - kBottom;
            t->SetPosition(p);
        }
        ++m_frame;
        for (int lane = 0; lane < kCats; ++lane) {
            const float sway = kCatSway * std::sin(0.05f * static_cast<float>(m_frame) + static_cast<float>(lane));
            cats[static_cast<std::size_t>(lane)]->SetPosition({LaneX(lane) + sway, kCatY});
        }
    }

    mivo::Engine engine;
    std::vector<mivo::Transform*> notes;
    std::vector<mivo::Transform*> cats;
    long enters = 0;
    long exits = 0;

private:
    long m_frame = 0;
};

void BM_PhysicsStep(benchmark::State& state) {
    FallingNotes scene;
    mivo::PhysicsWorld& physics = scene.engine.Physics();
    const auto colliders = static_cast<long>(physics.ColliderCount());
    if (colliders != kNotes + kCats) {
        state.SkipWithError("the colliders did not join the physics world");
        return;
    }
    // One full lap of the notes first, so the working lists have their size.
    for (int i = 0; i < static_cast<int>((kTop - kBottom) / kFallPerStep); ++i) {
        scene.Move();
        physics.Step();
    }
    const long entersBefore = scene.enters;
    const long exitsBefore = scene.exits;
    double contacts = 0;
    for (auto _ : state) {
        scene.Move();
        physics.Step();
        contacts += static_cast<double>(physics.ContactCount());
    }
    const double steps = static_cast<double>(state.iterations());
    if (state.iterations() > 100 && (scene.enters == entersBefore || scene.exits == exitsBefore)) {
        state.SkipWithError("no pairs started or ended: the scene does not exercise the step");
        return;
    }
    state.SetItemsProcessed(state.iterations() * colliders);
    state.counters["colliders"] = static_cast<double>(colliders);
    state.counters["pairs"] = contacts / steps;  // overlapping pairs after a step, on average
    state.counters["enters_per_step"] = static_cast<double>(scene.enters - entersBefore) / steps;
    state.counters["exits_per_step"] = static_cast<double>(scene.exits - exitsBefore) / steps;
}
BENCHMARK(BM_PhysicsStep);

void BM_MoveCollidersOnly(benchmark::State& state) {
    FallingNotes scene;
    for (auto _ : state) {
        scene.Move();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * (kNotes + kCats));
}
BENCHMARK(BM_MoveCollidersOnly);

}  // namespace
