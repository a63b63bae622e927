// Provider callbacks and the game's thread; the callbacks handed over once.
#include <thread>

#include "ads_fixture.h"
#include "platform/engine/world.h"

namespace mivo::test_support {
namespace {

using AdsThreads = AdsTest;

// Feeds AdsManager provider callbacks that come from another thread, repeat across restarts or
// arrive after the manager is gone, and checks what reaches the game. A test makes the provider
// act through the shared script and then runs Frame(), because the manager's handlers hear nothing
// until a frame runs. Expectations placed before a Frame() therefore prove that nothing ran early,
// and those after it prove what was delivered.
TEST_F(AdsThreads, CallbacksFromAnotherThreadReachTheGameOnTheMainThreadAtTheNextFrame) {
    script->fromAnotherThread = true;
    const std::thread::id main = std::this_thread::get_id();
    std::vector<std::thread::id> heardOn;
    std::vector<Subscription> listening;
    for (Event<>* event : {&AdsEvents::FsAdRequest, &AdsEvents::FsAdRequestSuccess, &AdsEvents::VideoAdShowSuccess,
                           &AdsEvents::VideoAdFinish, &AdsEvents::VideoAdClosed}) {
        listening.push_back(event->Subscribe([&] { heardOn.push_back(std::this_thread::get_id()); }));
    }
    ads->Initialize();
    EXPECT_FALSE(ads->IsInitialized()) << "nothing runs on the provider's thread";
    Frame();
    Frame();
    // A default-constructed id stands for no thread, so while rewardedOn still equals one the
    // reward has not run.
    std::thread::id rewardedOn;
    ads->ShowRewardVideo(RewardType::revive, [&] { rewardedOn = std::this_thread::get_id(); });
    script->Reward();
    script->CloseVideo();
    EXPECT_EQ(rewardedOn, std::thread::id()) << "the reward waits for the frame";
    Frame();
    EXPECT_EQ(rewardedOn, main);
    // The two frames after Initialize() account for FsAdRequest and FsAdRequestSuccess, the frame
    // after CloseVideo() for the three video events.
    ASSERT_EQ(heardOn.size(), 5u);
    for (const std::thread::id& id : heardOn) EXPECT_EQ(id, main);
}

TEST_F(AdsThreads, TheProviderIsStartedOnceHoweverOftenTheManagerIsEnabledOrInitialised) {
    ads->Initialize();
    // Each turn goes through disabling, enabling and a repeated Initialize(), which makes four
    // Initialize() calls in all against one start of the provider.
    for (int i = 0; i < 3; ++i) {
        ads->GetGameObject().SetActive(false);
        Frame();
        ads->GetGameObject().SetActive(true);
        ads->Initialize();
        Frame();
    }
    EXPECT_EQ(script->initializeCalls, 1);
    events.Take();
    ads->ShowRewardVideo(RewardType::revive, {});
    // If enabling again had added a handler each time, this single reward would raise
    // VideoAdFinish more than once.
    script->Reward();
    Frame();
    const std::vector<std::string> seen = events.Take();
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "VideoAdFinish"), 1) << "one handler per callback: " << testing::PrintToString(seen);
}

TEST_F(AdsThreads, CallbacksArrivingAfterTheManagerIsGoneAreDropped) {
    ads->Initialize();
    Frame();
    ads->ShowRewardVideo(RewardType::revive, [] { ADD_FAILURE() << "the manager is gone"; });
    engine->GetWorld().Destroy(ads->GetGameObject());
    Frame();
    // The fixture shares ownership of the script, so it can still send a reward after the manager
    // is destroyed. From here on ads must not be used.
    script->Reward();
    Frame();
    EXPECT_EQ(AdsManager::Instance(), nullptr);
}

TEST_F(AdsThreads, ASecondManagerStaysIdle) {
    GameObject& other = engine->GetWorld().CreateObject("AdsManager2");
    AdsManager& second = other.AddComponent<AdsManager>();
    // A script of its own keeps the second provider's start count apart from the first one's.
    auto secondScript = std::make_shared<ScriptedAdProvider::Script>();
    second.UseProvider(std::make_unique<ScriptedAdProvider>(secondScript));
    second.Initialize();
    EXPECT_EQ(secondScript->initializeCalls, 0);
    EXPECT_EQ(AdsManager::Instance(), ads);
}

}  // namespace
}  // namespace mivo::test_support
