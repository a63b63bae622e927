// Swept colliders: a fast box is tested with the space it covered since the last
// step, so a long frame cannot carry it through a thin trigger unseen; jumps and
// the first step after enabling are not swept.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/engine/engine.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_world.h"
#include "trigger_test_support.h"

namespace mivo {
namespace {

using testing_physics::Log;
using testing_physics::MakeBody;

struct SweepCase {
    const char* name;
    bool swept;
    Vec2 from;
    Vec2 to;
    bool meets;  // the falling box is reported entering the thin bar
};

class SweptCollider : public testing::TestWithParam<SweepCase> {};

TEST_P(SweptCollider, MeetsWhatItPassedThroughOnlyWhenSweptAndNotJumping) {
    const SweepCase& param = GetParam();
    Engine engine;
    Log log;
    MakeBody(engine.GetWorld(), log, "bar", {0, 0}, {4, 0.2f});
    auto falling = MakeBody(engine.GetWorld(), log, "note", param.from, {0.5f, 0.5f});
    falling.collider.SetSwept(param.swept);
    engine.Physics().Step();  // records where the note starts
    falling.object.GetTransform().SetPosition(param.to);
    engine.Physics().Step();
    const bool met = std::find(log.begin(), log.end(), "bar.Enter(note)") != log.end();
    EXPECT_EQ(met, param.meets) << param.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SweptCollider,
    testing::Values(SweepCase{"PlainBoxSkipsTheBar", false, {0, 1.5f}, {0, -1.5f}, false},
                    SweepCase{"SweptBoxMeetsTheBar", true, {0, 1.5f}, {0, -1.5f}, true},
                    SweepCase{"SweptBoxBesideTheBarStillMisses", true, {3, 1.5f}, {3, -1.5f}, false},
                    SweepCase{"AJumpIsNotSwept", true, {0, 4}, {0, -4}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SweptColliderLifetime, TheFirstStepAfterEnablingIsNotSwept) {
    Engine engine;
    Log log;
    MakeBody(engine.GetWorld(), log, "bar", {0, 0}, {4, 0.2f});
    auto note = MakeBody(engine.GetWorld(), log, "note", {0, 1.5f}, {0.5f, 0.5f});
    note.collider.SetSwept(true);
    engine.Physics().Step();
    // Parked and taken again elsewhere, as a pooled note is.
    note.collider.SetEnabled(false);
    note.object.GetTransform().SetPosition({0, -1.5f});
    note.collider.SetEnabled(true);
    engine.Physics().Step();
    EXPECT_TRUE(log.empty()) << log.front();
}

}  // namespace
}  // namespace mivo
