// The start-up scene: the order in which it brings up the services, its
// progress bar and the load of "Main" after the loading time, and the answer of
// the platform-services check, which may come on another thread and late.
#include "core/splash_scene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/application_manager.h"
#include "core/game_system.h"
#include "core/setting_manager.h"
#include "core/startup_services.h"
#include "core/states_manager.h"
#include "platform/engine/engine.h"
#include "platform/log/platform_log.h"
#include "platform/store/key_value_store.h"
#include "support/game_statics.h"

namespace mivo {
namespace {

// The length of one simulated frame in seconds; time advances only when a test runs a frame.
constexpr double kFrame = 1.0 / 60;

// Keeps each amount in order, so that a test can check the first value, the last one and that the
// bar never moves back.
class RecordedFill : public ProgressFill {
public:
    void SetFillAmount(float amount) override { amounts.push_back(amount); }
    std::vector<float> amounts;
};

// Answers when the test says so, from a thread of the test's own.
class ManualServicesCheck : public PlatformServicesCheck {
public:
    // Only stores the callback, which leaves the check unanswered for as long as the test wants.
    void CheckAndFixDependencies(Done done) override {
        ++checks;
        m_done = std::move(done);
    }
    // Usable only after a check was requested, since that is where m_done is set. The join means
    // the callback has finished on the other thread before this returns, so the caller can look at
    // its effects without a race.
    void AnswerFromAnotherThread(ServicesStatus status) {
        std::thread platform([this, status] { m_done(status); });
        platform.join();
    }
    int checks = 0;

private:
    Done m_done;
};

class Splash : public testing::Test {
protected:
    Splash() {
        test_support::ResetGameStatics(LogLevel::None);
        SettingManager::UseStore(store.get());
        World& world = engine->GetWorld();
        GameObject& bootstrap = world.CreateObject("GameSystem");
        bootstrap.AddComponent<GameSystem>();
        world.KeepAcrossLoads(bootstrap);
        services = &world.CreateObject("StartupServices").AddComponent<StartupServices>();
        auto owned = std::make_unique<ManualServicesCheck>();
        // Ownership moves to the services object on the next line, so the plain pointer is taken
        // first for the tests to use.
        check = owned.get();
        services->UseServicesCheck(std::move(owned));
        // Steps are provided first and in numeric order, so a step's number is also its index in
        // provided. Tests rely on this to drop a single step, and the event subscriptions must
        // therefore stay behind this loop.
        for (int i = 0; i < static_cast<int>(StartupStep::Count); ++i) {
            const auto step = static_cast<StartupStep>(i);
            provided.push_back(services->Provide(step, [this, step] {
                started.push_back(std::string(StartupStepName(step)));
                threads.push_back(std::this_thread::get_id());
            }));
        }
        // Events go into the same list as the steps, which makes their order relative to each
        // other testable.
        provided.push_back(
            StatesManager::OnFnEvent.Subscribe([this](std::string_view name) { started.push_back(std::string(name)); }));
        provided.push_back(StatesManager::OnAdsLocation.Subscribe(
            [this](std::string_view where) { started.push_back("ads location " + std::string(where)); }));
        // Runs when the scene is loaded, not here, so testMode is read late and a test may still
        // set it before StartSplash.
        engine->Scenes().Register(SplashScene::kSceneName, [this](World& w) {
            splash = &w.CreateObject("SplashScene").AddComponent<SplashScene>();
            splash->progressBar = &fill;
            splash->test = testMode;
        });
        engine->Scenes().Register("Main", [](World&) {});
    }
    ~Splash() override {
        // The handles go first and the engine next, while the store both of them were set up with
        // is still alive. Only then is the store uninstalled.
        provided.clear();
        engine.reset();
        SettingManager::UseStore(nullptr);
        test_support::ClearGameSeams();
    }

    void StartSplash() {
        engine->Scenes().LoadScene(SplashScene::kSceneName);
        Frame();  // the load happens at the end of this frame
    }
    void Frame() { engine->RunFrame(kFrame); }
    void RunSeconds(double seconds) {
        // Adding 0.5 rounds to the nearest whole frame: 0.9 seconds is 54 frames, even if the
        // division lands slightly below 54.
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) Frame();
    }
    const std::string& Scene() { return engine->Scenes().ActiveSceneName(); }

    std::unique_ptr<KeyValueStore> store = KeyValueStore::OpenInMemory();
    std::unique_ptr<Engine> engine = std::make_unique<Engine>(EngineServices{nullptr, nullptr, store.get()});
    StartupServices* services = nullptr;
    ManualServicesCheck* check = nullptr;
    std::vector<Subscription> provided;
    std::vector<std::string> started;
    std::vector<std::thread::id> threads;
    RecordedFill fill;
    SplashScene* splash = nullptr;
    bool testMode = false;
};

TEST_F(Splash, StartsTheServicesInTheirOrderAndTheRestWhenThePlatformAnswers) {
    // A rate other than the expected 60, so the check below proves that start-up set it.
    ApplicationManager::SetTargetFrameRate(30);
    StartSplash();
    Frame();  // the splash's Start
    EXPECT_TRUE(GameSystem::IsInitialized());
    EXPECT_EQ(ApplicationManager::TargetFrameRate(), 60);
    EXPECT_EQ(check->checks, 1);
    // These three steps do not wait for the platform; the rest need its answer.
    EXPECT_EQ(started, (std::vector<std::string>{"currency", "shop", "catalogue"}));

    // The answer has fully arrived when this returns, yet the list must still have three entries.
    // The next frame picks it up and starts the remaining steps on the test's thread.
    check->AnswerFromAnotherThread(ServicesStatus::Available);
    EXPECT_EQ(started.size(), 3u) << "nothing of the answer runs on the platform's thread";
    Frame();
    EXPECT_EQ(started, (std::vector<std::string>{"currency", "shop", "catalogue", "remote configuration", "analytics",
                                                  "ads location loading", "fn_loading_start", "ads"}));
    EXPECT_TRUE(splash->servicesAvailable);
    for (const std::thread::id id : threads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST_F(Splash, FillsItsBarOverTheLoadingTimeThenLoadsMain) {
    StartSplash();
    RunSeconds(1.0);
    ASSERT_FALSE(fill.amounts.empty());
    EXPECT_FLOAT_EQ(fill.amounts.front(), 0.0f);
    // Half the bar after one second matches a loading time of two seconds. Each frame then adds
    // about 0.0083, so the tolerance of 0.02 allows for two frames of offset.
    EXPECT_NEAR(fill.amounts.back(), 0.5f, 0.02f);
    for (std::size_t i = 1; i < fill.amounts.size(); ++i) EXPECT_GE(fill.amounts[i], fill.amounts[i - 1]);
    // Brings the total to 1.9 seconds, and the 0.2 further down to 2.1, so the load is bracketed
    // closely from both sides.
    RunSeconds(0.9);
    EXPECT_EQ(Scene(), SplashScene::kSceneName) << "still loading at 1.9 s";
    RunSeconds(0.2);
    EXPECT_EQ(Scene(), "Main");
    EXPECT_FLOAT_EQ(fill.amounts.back(), 1.0f);
    EXPECT_EQ(std::count(started.begin(), started.end(), "fn_loading_end"), 1);
}

TEST_F(Splash, InTestModeTheBarFillsAndTheStartUpSceneStays) {
    testMode = true;
    StartSplash();
    // Twice the loading time, so staying on the scene is not just a matter of being early.
    RunSeconds(4.0);
    EXPECT_EQ(Scene(), SplashScene::kSceneName);
    EXPECT_FLOAT_EQ(fill.amounts.back(), 1.0f);
    EXPECT_EQ(std::count(started.begin(), started.end(), "fn_loading_end"), 0);
}

TEST_F(Splash, ASlowPlatformAnswersAfterMainLoadedAndItsServicesStillStart) {
    StartSplash();
    RunSeconds(2.5);
    ASSERT_EQ(Scene(), "Main");
    check->AnswerFromAnotherThread(ServicesStatus::Available);
    Frame();
    // A name that was not sent gives the size of the list, which would satisfy the first
    // comparison below as well. The second one therefore checks that fn_loading_start is really
    // there.
    const auto at = [&](const char* name) { return std::find(started.begin(), started.end(), name) - started.begin(); };
    EXPECT_LT(at("fn_loading_end"), at("fn_loading_start")) << "the loading end is sent first";
    EXPECT_LT(at("fn_loading_start"), static_cast<long>(started.size()));
    EXPECT_EQ(started.back(), "ads");
    for (const std::thread::id id : threads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST_F(Splash, AnUnusablePlatformIsLoggedAndNeitherRemoteConfigAnalyticsNorAdsStart) {
    StartSplash();
    Frame();
    // Captures from here on, so the lines of the start-up frame are left out.
    ScopedLogCapture log;
    check->AnswerFromAnotherThread(ServicesStatus::UnavailableUpdateRequired);
    Frame();
    EXPECT_EQ(started, (std::vector<std::string>{"currency", "shop", "catalogue"}));
    EXPECT_FALSE(splash->servicesAvailable);
    EXPECT_TRUE(log.Contains("UnavailableUpdateRequired")) << "the error names the status";
    RunSeconds(2.0);
    EXPECT_EQ(Scene(), "Main") << "the game goes on without them";
}

TEST_F(Splash, AStepNobodyProvidesIsSkippedAndASecondProviderIsRefused) {
    // Frees the Shop step through its index in provided; start-up must pass over it and go on to
    // the catalogue.
    provided[static_cast<int>(StartupStep::Shop)].Reset();
    ScopedLogCapture log;
    // Currency was already provided by the fixture, so this handle comes back inactive and the
    // first provider remains the one that runs.
    Subscription second = services->Provide(StartupStep::Currency, [this] { started.push_back("second currency"); });
    EXPECT_FALSE(second.Active());
    EXPECT_TRUE(log.Contains("currency")) << "the refusal names the step";
    StartSplash();
    Frame();
    EXPECT_EQ(started, (std::vector<std::string>{"currency", "catalogue"}));
}

TEST_F(Splash, WithoutALoadingTimeTheNextSceneComesAfterTheFirstFrame) {
    engine->Scenes().Register("Quick", [this](World& w) {
        splash = &w.CreateObject("SplashScene").AddComponent<SplashScene>();
        splash->progressBar = &fill;
        // With no time to spread the filling over, the bar must still end at 1.0 and
        // fn_loading_end must still be sent.
        splash->loadingTimeout = 0;
    });
    engine->Scenes().LoadScene("Quick");
    Frame();  // the start-up scene is built
    Frame();  // its first frame: the services start, Main is asked for
    EXPECT_EQ(Scene(), "Main");
    EXPECT_EQ(started, (std::vector<std::string>{"currency", "shop", "catalogue", "fn_loading_end"}));
    EXPECT_FLOAT_EQ(fill.amounts.back(), 1.0f);
}

TEST_F(Splash, AStepProvidedForAnObjectGoesWithIt) {
    // The fixture's provider has to go first, because a step that already has one refuses a
    // second.
    provided[static_cast<int>(StartupStep::Catalogue)].Reset();
    GameObject& catalogue = engine->GetWorld().CreateObject("Catalogue");
    services->ProvideFor(StartupStep::Catalogue, catalogue, [this] { started.push_back("own catalogue"); });
    EXPECT_TRUE(services->Has(StartupStep::Catalogue));
    // From here nothing provides the catalogue: the step is tied to this object, not to a handle
    // the test keeps, so start-up skips it.
    engine->GetWorld().Destroy(catalogue);
    Frame();
    EXPECT_FALSE(services->Has(StartupStep::Catalogue)) << "its object is gone";
    StartSplash();
    Frame();
    EXPECT_EQ(started, (std::vector<std::string>{"currency", "shop"}));
}

}  // namespace
}  // namespace mivo
