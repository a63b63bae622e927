#include "platform/engine/component_service.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "support/frame_step.h"

namespace mivo {
namespace {

using test_support::kFrame;

// A manager as the game writes them: the first live one provides itself, a copy
// destroys its object.
class Manager : public Component {
public:
    static Manager* Instance() { return LiveService<Manager>(); }
    int generation = 0;
    bool refused = false;
    // Set at OnDestroy: whether it still held the place (what it may undo).
    bool* heldAtDestroy = nullptr;

protected:
    void Awake() override {
        if (!ProvideSelf(*this, m_provided)) {
            refused = true;
            GetGameObject().GetWorld().Destroy(GetGameObject());
        }
    }
    void OnDestroy() override {
        if (heldAtDestroy) *heldAtDestroy = HoldsService(*this);
        m_provided.Reset();
    }

private:
    Subscription m_provided;
};

class ComponentService : public testing::Test {
protected:
    Manager& Make(int generation) {
        Manager& made = engine->GetWorld().CreateObject("manager").AddComponent<Manager>();
        made.generation = generation;
        return made;
    }
    void Frame() { engine->RunFrame(kFrame); }
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
};

TEST_F(ComponentService, TheFirstLiveOneIsFoundAndACopyIsRefused) {
    Manager& first = Make(1);
    Manager& copy = Make(2);  // both wake at once: the scene is live
    EXPECT_EQ(Manager::Instance(), &first);
    EXPECT_FALSE(first.refused);
    EXPECT_TRUE(copy.refused);
    Frame();  // the copy goes
    EXPECT_EQ(Manager::Instance(), &first) << "the copy's going leaves the first in place";
}

TEST_F(ComponentService, AManagerOnItsWayOutIsNotHandedOutAndACopyWokenThatFrameTakesOver) {
    Manager& first = Make(1);
    bool firstHeldAtDestroy = true;
    first.heldAtDestroy = &firstHeldAtDestroy;
    Frame();
    engine->GetWorld().Destroy(first.GetGameObject());
    EXPECT_EQ(Manager::Instance(), nullptr) << "a dying manager is never handed out";
    Manager& fresh = Make(2);
    Frame();  // the copy wakes, then the first one's OnDestroy runs
    ASSERT_EQ(Manager::Instance(), &fresh);
    EXPECT_FALSE(fresh.refused);
    EXPECT_FALSE(firstHeldAtDestroy) << "the replaced one must not undo what its successor holds";
}

TEST_F(ComponentService, ATornDownEngineLeavesNothingForTheNext) {
    Make(1);
    Frame();
    ASSERT_NE(Manager::Instance(), nullptr);
    engine.reset();
    EXPECT_EQ(Manager::Instance(), nullptr) << "no engine, no manager";
    engine = std::make_unique<Engine>();
    EXPECT_EQ(Manager::Instance(), nullptr) << "nothing to reset by hand between tests";
    Manager& next = Make(7);
    Frame();
    EXPECT_EQ(Manager::Instance(), &next);
}

}  // namespace
}  // namespace mivo
