/*
 * Moves 120 boxes at random for 60 frames and checks after each frame that the trigger messages
 * match a brute-force overlap test over all pairs. PairProbe components turn the callbacks into
 * counts per pair and kind of message. The expected counts come from two sets of overlapping
 * pairs, the previous frame's and this frame's. The second is taken after the moves and before
 * RunFrame, so that it sees the same positions as the step.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_world.h"

namespace mivo {
namespace {

enum class Heard { Enter, Stay, Exit };
using PairId = std::pair<int, int>;  // lower id first

// Reports each message with this object's id and the other's.
class PairProbe : public Component {
public:
    using Sink = std::function<void(int self, int other, Heard)>;
    PairProbe(int id, Sink sink) : id(id), m_sink(std::move(sink)) {}
    const int id;

protected:
    void OnTriggerEnter2D(Collider2D& other) override { Report(other, Heard::Enter); }
    void OnTriggerStay2D(Collider2D& other) override { Report(other, Heard::Stay); }
    void OnTriggerExit2D(Collider2D& other) override { Report(other, Heard::Exit); }

private:
    void Report(Collider2D& other, Heard heard) { m_sink(id, other.GetGameObject().GetComponent<PairProbe>()->id, heard); }
    Sink m_sink;
};

// The field's shape decides the sweep axis; both must agree with the plain check.
struct FieldCase {
    const char* name;
    float width;
    float height;
};

class TriggerSweep : public testing::TestWithParam<FieldCase> {};

// The sweep against the obvious all-pairs test, over random moves, teleports and
// toggles: every pair must hear exactly what the was/is overlap says, from both sides.
TEST_P(TriggerSweep, AgreesWithCheckingEveryPair) {
    constexpr int kCount = 120;
    constexpr int kFrames = 60;
    std::mt19937 rng(20240611);
    std::uniform_real_distribution<float> fieldX(0, GetParam().width);
    std::uniform_real_distribution<float> fieldY(0, GetParam().height);
    std::uniform_real_distribution<float> extent(0.2f, 2.5f);
    std::uniform_real_distribution<float> step(-1.5f, 1.5f);
    std::uniform_real_distribution<float> chance(0, 1);

    // Both sides of a pair count into the same entry, because the key puts the lower id first.
    // Declared before the engine and so destroyed after it, which keeps the sinks' reference valid
    // through teardown.
    std::map<std::pair<PairId, Heard>, int> heard;
    Engine engine;
    PhysicsWorld& physics = engine.Physics();
    physics.SetLayersCollide(1, 1, false);
    std::vector<Collider2D*> colliders;
    for (int i = 0; i < kCount; ++i) {
        GameObject& o = engine.GetWorld().CreateObject("b" + std::to_string(i));
        // A braced list evaluates left to right, so x is drawn before y. As plain function
        // arguments the two draws would have no fixed order, and one seed could give different
        // scenes.
        o.GetTransform().SetPosition({fieldX(rng), fieldY(rng)});
        Collider2D& c = o.AddComponent<Collider2D>(Vec2{extent(rng), extent(rng)});
        // Ids 0, 3, 6 and so on, 40 of the 120, share layer 1, which does not meet itself. Their
        // overlaps with each other must stay silent.
        c.SetLayer(i % 3 == 0 ? 1 : 0);
        o.AddComponent<PairProbe>(i, [&heard](int self, int other, Heard h) {
            ++heard[{{std::min(self, other), std::max(self, other)}, h}];
        });
        colliders.push_back(&c);
    }

    std::set<PairId> before;
    int enters = 0;
    int exits = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
        for (Collider2D* c : colliders) {
            Transform& t = c->GetTransform();
            const float roll = chance(rng);
            // About 5% toggle, 7% teleport and 88% drift by up to 1.5 per axis. A disabled box
            // keeps rolling, so it can come back on somewhere else.
            if (roll < 0.05f) {
                c->SetEnabled(!c->Enabled());
            } else if (roll < 0.12f) {
                t.SetPosition({fieldX(rng), fieldY(rng)});
            } else {
                t.Translate({step(rng), step(rng)});
            }
        }
        std::set<PairId> now;
        for (int i = 0; i < kCount; ++i) {
            for (int j = i + 1; j < kCount; ++j) {
                const Collider2D& a = *colliders[i];
                const Collider2D& b = *colliders[j];
                if (!a.Enabled() || !b.Enabled()) continue;
                if (!physics.LayersCollide(a.Layer(), b.Layer())) continue;
                if (a.WorldBounds().Overlaps(b.WorldBounds())) now.insert({i, j});
            }
        }

        heard.clear();
        engine.RunFrame(1.0 / 60);

        std::map<std::pair<PairId, Heard>, int> expected;
        // One message per side makes 2. A pair in both sets stays; a pair only in the new one
        // enters.
        for (const PairId& p : now) expected[{p, before.contains(p) ? Heard::Stay : Heard::Enter}] = 2;
        // Covers pairs ended by a toggle as well as by a move: only the collider is disabled, so
        // both probes still hear the exit.
        for (const PairId& p : before) {
            if (!now.contains(p)) expected[{p, Heard::Exit}] = 2;
        }
        ASSERT_EQ(heard, expected) << "frame " << frame;
        for (const auto& [key, count] : expected) {
            enters += key.second == Heard::Enter;
            exits += key.second == Heard::Exit;
        }
        before = std::move(now);
    }
    EXPECT_EQ(physics.ContactCount(), before.size());
    // The walk must actually have made and broken pairs for the comparison to mean anything.
    EXPECT_GT(enters, 100);
    EXPECT_GT(exits, 100);
}

// Each field has an area of 400, so the boxes start equally dense and only the shape differs.
INSTANTIATE_TEST_SUITE_P(Fields, TriggerSweep,
                         testing::Values(FieldCase{"Wide", 40, 10}, FieldCase{"Tall", 10, 40},
                                         FieldCase{"Square", 20, 20}),
                         [](const testing::TestParamInfo<FieldCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mivo
