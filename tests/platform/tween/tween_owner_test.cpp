// Tweens of scene objects, driven by a real engine frame loop.

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "platform/engine/engine.h"
#include "platform/tween/tween_manager.h"
#include "support/frame_step.h"

namespace mivo {
namespace {

using test_support::kFrame;

// A component with a float for tweens to write and a hook called in its update, so a test can act
// in the middle of an engine frame. An empty hook is skipped, since calling an empty std::function
// throws.
class Glow : public Component {
public:
    float level = 0;
    std::function<void()> onUpdate;

protected:
    void Update() override {
        if (onUpdate) onUpdate();
    }
};

class OwnedTweens : public testing::Test {
protected:
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine.RunFrame(kFrame);
    }

    // Declared first: the two references below are bound to parts of it.
    Engine engine;
    World& world = engine.GetWorld();
    TweenManager& tweens = engine.Tweens();
};

TEST_F(OwnedTweens, TransformTweensEndExactlyOnTheirTargets) {
    GameObject& parent = world.CreateObject("parent");
    parent.GetTransform().SetPosition({10, 0});
    GameObject& a = world.CreateObject("a", &parent);
    GameObject& b = world.CreateObject("b", &parent);
    // MoveTo sets a world position, so under a parent at x = 10 the local x ends near 2.3. That
    // detour costs rounding, hence the near checks below, while the local tweens must match
    // exactly.
    tweens.MoveTo(a.GetTransform(), {12.3f, 4.1f}, 0.5f);
    tweens.MoveLocalTo(b.GetTransform(), {-0.7f, 0.9f}, 0.5f).SetEase(Ease::OutBack);
    tweens.ScaleTo(b.GetTransform(), 1.3f, 0.25f).SetEase(Ease::OutElastic);
    Frames(15);
    EXPECT_EQ(b.GetTransform().LocalScale(), (Vec2{1.3f, 1.3f}));
    EXPECT_NE(a.GetTransform().Position(), (Vec2{12.3f, 4.1f}));
    Frames(15);
    EXPECT_NEAR(a.GetTransform().Position().x, 12.3f, 1e-5f);  // through the parent's offset
    EXPECT_NEAR(a.GetTransform().Position().y, 4.1f, 1e-5f);
    EXPECT_EQ(b.GetTransform().LocalPosition(), (Vec2{-0.7f, 0.9f}));
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(OwnedTweens, ATweenOfADestroyedObjectEndsSilently) {
    GameObject& parent = world.CreateObject("parent");
    GameObject& child = world.CreateObject("child", &parent);
    Glow& glow = parent.AddComponent<Glow>();
    int completions = 0;
    auto count = [&] { ++completions; };
    // Four ways to tie a tween to an object: by its transform, through a child of the destroyed
    // object, by an owner reference and by an owner pointer. Destroying the parent must end all
    // four.
    tweens.MoveTo(parent.GetTransform(), {5, 5}, 1).OnComplete(count);
    tweens.ScaleTo(child.GetTransform(), 2, 1).OnComplete(count);
    tweens.FloatTo(glow.level, 1, 1, parent).OnComplete(count);
    TweenHandle colour = tweens
                             .TweenColor([] { return Color::White(); }, [&glow](Color c) { glow.level = c.a; },
                                         Color::Clear(), 1, &parent)
                             .OnComplete(count);
    Frames(10);
    EXPECT_GT(glow.level, 0);
    world.Destroy(parent);
    Frames(1);  // the objects go at the end of this frame
    EXPECT_FALSE(colour.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0u);
    tweens.Kill(0, true);  // nothing named: nothing happens
    colour.Kill(true);     // gone owner: no write, no callback
    Frames(120);           // under AddressSanitizer, any write would land in freed memory
    EXPECT_EQ(completions, 0);
}

TEST_F(OwnedTweens, KillTargetEndsTheTweensOfThatObjectOnly) {
    GameObject& a = world.CreateObject("a");
    GameObject& b = world.CreateObject("b");
    int aDone = 0;
    tweens.MoveTo(a.GetTransform(), {1, 0}, 1).OnComplete([&] { ++aDone; });
    tweens.ScaleTo(a.GetTransform(), 3, 1).OnComplete([&] { ++aDone; });
    tweens.MoveTo(b.GetTransform(), {0, 1}, 1);
    Frames(30);
    // Completing writes the targets and runs both callbacks at once, without another frame; b's
    // tween stays active.
    tweens.KillTarget(a, true);
    EXPECT_EQ(aDone, 2);
    EXPECT_EQ(a.GetTransform().Position(), (Vec2{1, 0}));
    EXPECT_EQ(a.GetTransform().LocalScale(), (Vec2{3, 3}));
    EXPECT_EQ(tweens.ActiveCount(), 1u);
    // Without complete the tween just stops, so b must stay where it was half way.
    tweens.KillTarget(b);
    const Vec2 held = b.GetTransform().Position();
    Frames(60);
    EXPECT_EQ(b.GetTransform().Position(), held);
}

TEST_F(OwnedTweens, ATweenCreatedInAComponentsUpdateFirstMovesInTheNextFrame) {
    GameObject& o = world.CreateObject("o");
    Glow& glow = o.AddComponent<Glow>();
    bool created = false;
    glow.onUpdate = [&] {
        // exchange returns the old flag, so only the first update creates a tween.
        if (std::exchange(created, true)) return;
        tweens.FloatTo(glow.level, 1, 0.5f, o).SetEase(Ease::Linear);
    };
    Frames(1);
    ASSERT_TRUE(created);
    EXPECT_EQ(glow.level, 0);
    // Frame 1 created the tween without advancing it, so its 30 frames are frames 2 to 31.
    Frames(29);
    EXPECT_LT(glow.level, 1);
    Frames(1);
    EXPECT_EQ(glow.level, 1);
}

TEST(TweenTeardown, TheEngineGoingDownWithTweensRunningFreesThemAll) {
    auto token = std::make_shared<int>(0);
    {
        Engine engine;
        GameObject& o = engine.GetWorld().CreateObject("o");
        engine.Tweens().MoveTo(o.GetTransform(), {1, 1}, 1).OnComplete([token] {});
        // This tween has no owner, so only the engine's own teardown can release its closure. The
        // engine lives in an inner block so that the count is read after it is gone.
        engine.Tweens().FloatTo([] { return 0.0f; }, [token](float) {}, 1, 1);
        engine.RunFrame(kFrame);
    }
    EXPECT_EQ(token.use_count(), 1);
}

}  // namespace
}  // namespace mivo
