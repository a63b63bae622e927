// The tuning object in its scene: one live instance, the first-frame placement of
// the screen-proportional objects, the sync bar, and OnFinishReadingValues.

#include <vector>

#include "chart/screen_percentage_position.h"
#include "tuning_fixture.h"

namespace mivo {
namespace {

// Keeps each percentage it is handed, in order, so one comparison checks both the value and the
// number of calls: exactly {0.3f} means placed once, and an empty vector means not placed at all.
class PercentageProbe : public Component, public IScreenPercentagePosition {
public:
    void SetPosition(float percentage) override { calls.push_back(percentage); }
    std::vector<float> calls;
};

class TuningLifecycleTest : public TuningFixture {
protected:
    PercentageProbe& CreateProbe(const char* name) {
        return engine.GetWorld().CreateObject(name).AddComponent<PercentageProbe>();
    }
};

TEST_F(TuningLifecycleTest, TheFirstFramePlacesEveryActiveScreenPercentageObjectOnce) {
    SettingManager::SetFloat(SettingName::CatHeightPercentage, 0.3f);
    PercentageProbe& before = CreateProbe("Shelf");
    CreateTuning();
    // Built after the tuning object, as a scene builder may do.
    PercentageProbe& after = CreateProbe("Floor");
    PercentageProbe& hidden = CreateProbe("HiddenLayer");
    // Switched off before the first frame runs, so the placement has to pass this object over even
    // though it carries the same interface as the other two.
    hidden.GetGameObject().SetActive(false);
    EXPECT_TRUE(before.calls.empty()) << "placement waits for the first frame";

    engine.RunFrame(kFrame);
    // The second frame catches a placement that repeats: done per frame, it would leave {0.3f,
    // 0.3f} in the probes.
    engine.RunFrame(kFrame);

    EXPECT_EQ(before.calls, std::vector<float>{0.3f});
    EXPECT_EQ(after.calls, std::vector<float>{0.3f});
    EXPECT_TRUE(hidden.calls.empty());
}

TEST_F(TuningLifecycleTest, FinishReadingValuesIsRaisedOncePerObjectEvenWhenDisabledAndEnabledAgain) {
    int raised = 0;
    Subscription s = Tuning::OnFinishReadingValues.Subscribe([&] { ++raised; });
    Tuning& first = CreateTuning();
    EXPECT_EQ(raised, 0);
    engine.RunFrame(kFrame);
    EXPECT_EQ(raised, 1);
    // Two ways of switching off are tried: the component alone with a frame in between, then the
    // whole game object within a single frame. Neither may count as a new first frame.
    first.SetEnabled(false);
    engine.RunFrame(kFrame);
    first.SetEnabled(true);
    first.GetGameObject().SetActive(false);
    first.GetGameObject().SetActive(true);
    engine.RunFrame(kFrame);
    engine.RunFrame(kFrame);
    EXPECT_EQ(raised, 1);

    // The copy of a reloaded scene raises it once more, for its own listeners.
    engine.GetWorld().Destroy(first.GetGameObject());
    // The old object needs this frame to give up its place. A copy made while it is still live
    // would be the surplus one, which removes itself and raises nothing.
    engine.RunFrame(kFrame);
    CreateTuning("ReloadedTuning");
    engine.RunFrame(kFrame);
    engine.RunFrame(kFrame);
    EXPECT_EQ(raised, 2);
}

TEST_F(TuningLifecycleTest, ASecondObjectRemovesItselfAndADestroyedOneGivesUpItsPlace) {
    Tuning& first = CreateTuning();
    EXPECT_EQ(Tuning::Instance(), &first);
    int raised = 0;
    Subscription s = Tuning::OnFinishReadingValues.Subscribe([&] { ++raised; });
    // The returned reference is deliberately not kept: this object is expected to be gone after
    // the next frame.
    CreateTuning("SecondTuning");
    engine.RunFrame(kFrame);
    EXPECT_EQ(Tuning::Instance(), &first);
    EXPECT_EQ(engine.GetWorld().FindByName("SecondTuning"), nullptr);
    EXPECT_EQ(raised, 1) << "only the live object tells the scene";

    engine.GetWorld().Destroy(first.GetGameObject());
    engine.RunFrame(kFrame);
    EXPECT_EQ(Tuning::Instance(), nullptr);
    Tuning& reloaded = CreateTuning("ReloadedTuning");
    // No frame runs before this check, so the place is taken when the component is created and not
    // on its first frame.
    EXPECT_EQ(Tuning::Instance(), &reloaded);
}

TEST_F(TuningLifecycleTest, TheSyncBarIsFoundByItsTagOnTheFirstFrame) {
    GameObject& bar = engine.GetWorld().CreateObject("SyncBar");
    bar.SetTag("SyncBar");
    bar.GetTransform().SetPosition({0.0f, -2.25f});
    Tuning& tuning = CreateTuning();
    engine.RunFrame(kFrame);
    EXPECT_FLOAT_EQ(tuning.GetSyncPositionY(), -2.25f);
    // The bar moves on both axes, and only its y may come back.
    bar.GetTransform().SetPosition({1.0f, -2.0f});
    EXPECT_FLOAT_EQ(tuning.GetSyncPositionY(), -2.0f) << "read at each call";

    engine.GetWorld().Destroy(bar);
    engine.RunFrame(kFrame);
    // Opened after the frame, so the expected line has to come from the call to GetSyncPositionY
    // itself and not from the search on the first frame.
    ScopedLogCapture log;
    EXPECT_FLOAT_EQ(tuning.GetSyncPositionY(), -1.0f);
    EXPECT_TRUE(HasLine(log, "Missing reference bar in Tuning"));
}

TEST_F(TuningLifecycleTest, WithoutASyncBarThePositionIsMinusOneWithOneLine) {
    // A name other than the fixture's default shows that the log line ends with the name of the
    // object that carries the component.
    Tuning& tuning = CreateTuning("GameplayTuning");
    engine.RunFrame(kFrame);
    ScopedLogCapture log;
    EXPECT_FLOAT_EQ(tuning.GetSyncPositionY(), -1.0f);
    EXPECT_TRUE(HasLine(log, "Missing reference bar in GameplayTuning"));
}

}  // namespace
}  // namespace mivo
