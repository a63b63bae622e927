/*
 * Checks scene loading, tag lookup and frame time through their observable results. LoadScene only
 * queues a request; RunFrame then replaces the scene's objects through the registered builder and
 * announces the load. The fixture's Main builder counts its runs and stamps that number on the
 * manager it makes, so a test can tell a rebuilt manager from a surviving one. The Time tests need
 * no engine and feed frame lengths in directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/log/platform_log.h"
#include "support/frame_step.h"

namespace mivo {
namespace {

using test_support::kFrame;

// A scene-scoped manager that keeps the first live copy, as the game's managers do.
class SceneSingleton : public Component {
public:
    static SceneSingleton* instance;
    int generation = 0;

protected:
    void Awake() override {
        // On a reload the old manager's OnDestroy has to clear the pointer before the new one
        // wakes; otherwise the new copy would find it set and destroy itself.
        if (instance && instance != this) {
            GetGameObject().GetWorld().Destroy(GetGameObject());
            return;
        }
        instance = this;
    }
    void OnDestroy() override {
        // A refused copy is destroyed too, and must not clear the pointer of the one that stayed.
        if (instance == this) instance = nullptr;
    }
};
SceneSingleton* SceneSingleton::instance = nullptr;

class Scenes : public testing::Test {
protected:
    void SetUp() override {
        // The pointer is static, so it would otherwise carry over from test to test.
        SceneSingleton::instance = nullptr;
        // Registration order fixes the index: Splash is 0 and Main is 1.
        engine.Scenes().Register("Splash", [](World& w) { w.CreateObject("splash-thing"); });
        engine.Scenes().Register("Main", [this](World& w) {
            ++builds;
            GameObject& o = w.CreateObject("manager");
            o.AddComponent<SceneSingleton>().generation = builds;
            w.CreateObject("cat").SetTag("Cat");
        });
    }
    Engine engine;
    World& world = engine.GetWorld();
    int builds = 0;
};

TEST_F(Scenes, LoadHappensAtTheEndOfTheFrameAndIsAnnounced) {
    std::vector<std::string> loaded;
    auto sub = engine.Scenes().SceneLoaded.Subscribe([&](const std::string& name) {
        loaded.push_back(name);
        EXPECT_NE(world.FindWithTag("Cat"), nullptr) << "scene objects exist when the load is announced";
    });
    ASSERT_TRUE(engine.Scenes().LoadScene("Main"));
    EXPECT_EQ(builds, 0);
    engine.RunFrame(kFrame);
    EXPECT_EQ(loaded, (std::vector<std::string>{"Main"}));
    EXPECT_EQ(engine.Scenes().ActiveSceneName(), "Main");
    EXPECT_EQ(engine.Scenes().ActiveSceneIndex(), 1);
}

TEST_F(Scenes, KeptObjectsSurviveWhileSceneObjectsAndSingletonsAreReplaced) {
    GameObject& kept = world.CreateObject("kept");
    world.CreateObject("kept-child", &kept);
    // Only the parent is marked; its child survives with it.
    world.KeepAcrossLoads(kept);
    engine.Scenes().LoadScene("Main");
    engine.RunFrame(kFrame);
    SceneSingleton* first = SceneSingleton::instance;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->generation, 1);

    engine.Scenes().LoadScene("Main");  // reload, as saving settings does
    engine.RunFrame(kFrame);
    ASSERT_NE(SceneSingleton::instance, nullptr) << "the fresh copy took over";
    EXPECT_EQ(SceneSingleton::instance->generation, 2);
    EXPECT_EQ(world.FindAllWithTag("Cat").size(), 1u);
    EXPECT_NE(world.FindByName("kept"), nullptr);
    EXPECT_NE(world.FindByName("kept-child"), nullptr);
}

TEST_F(Scenes, UnknownSceneIsRefusedWithALogLine) {
    ScopedLogCapture capture;
    EXPECT_FALSE(engine.Scenes().LoadScene("Nowhere"));
    // Two scenes are registered, so index 7 is out of range, and neither refused call leaves a
    // load pending.
    EXPECT_FALSE(engine.Scenes().LoadScene(7));
    EXPECT_TRUE(capture.Contains("Nowhere"));
    EXPECT_FALSE(engine.Scenes().LoadPending());
}

TEST_F(Scenes, FindByTagSkipsInactiveAndDestroyedObjects) {
    GameObject& a = world.CreateObject("a");
    GameObject& b = world.CreateObject("b");
    GameObject& c = world.CreateObject("c");
    for (GameObject* o : {&a, &b, &c}) o->SetTag("Eatable");
    b.SetActive(false);
    // No frame runs after this, so c still awaits its teardown, yet lookups already leave it out.
    world.Destroy(c);
    EXPECT_EQ(world.FindAllWithTag("Eatable"), (std::vector<GameObject*>{&a}));
    EXPECT_EQ(world.FindWithTag("Eatable"), &a);
    EXPECT_EQ(world.FindWithTag("SyncBar"), nullptr);
}

TEST(Time, ScaleZeroStopsGameTimeButNotRealTime) {
    Time time;
    time.SetTimeScale(0);
    // The 60 frames add up to one real second, while game time and the scaled delta stay at 0.
    for (int i = 0; i < 60; ++i) time.BeginFrame(kFrame);
    EXPECT_DOUBLE_EQ(time.GameTime(), 0);
    EXPECT_NEAR(time.RealtimeSinceStartup(), 1.0, 1e-9);
    EXPECT_FLOAT_EQ(time.DeltaTime(), 0);
    EXPECT_FLOAT_EQ(time.UnscaledDeltaTime(), static_cast<float>(kFrame));
}

// The cap limits only the frame's delta: the real clock still advances the full 2.0 seconds. The
// step of -0.5 then counts as 0, so the clock stays at 2.0.
TEST(Time, HitchesAreCappedAndBackwardStepsIgnored) {
    Time time;
    time.BeginFrame(2.0);
    EXPECT_DOUBLE_EQ(time.DeltaTimeExact(), Time::kMaximumDeltaTime);
    EXPECT_DOUBLE_EQ(time.RealtimeSinceStartup(), 2.0);
    time.BeginFrame(-0.5);
    EXPECT_DOUBLE_EQ(time.DeltaTimeExact(), 0);
    EXPECT_DOUBLE_EQ(time.RealtimeSinceStartup(), 2.0);
}

}  // namespace
}  // namespace mivo
