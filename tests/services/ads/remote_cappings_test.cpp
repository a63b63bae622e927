// The cappings as the operators set them: the manager reads the remote
// configuration, not its own copy of the defaults.
#include <fstream>
#include <thread>

#include "ads_fixture.h"
#include "services/remote_config.h"
#include "support/temp_folder.h"

namespace mivo::test_support {
namespace {

using RemoteCappings = AdsTest;

TEST_F(RemoteCappings, ARemoteCappingLongerThanTheDefaultKeepsTheInterstitialAway) {
    TempFolder folder;
    const std::string document = folder.File("remote.json");
    std::ofstream(document) << R"({"fs_capping_from_last_rw": 30})";
    GameObject& object = engine->GetWorld().CreateObject("RemoteConfig");
    RemoteConfig& remote = object.AddComponent<RemoteConfig>();
    remote.UseSource(document);
    remote.Initialize();
    // The document is read on a worker; its values apply at the start of a frame.
    for (int frame = 0; frame < 100000 && !RemoteConfig::IsReady(); ++frame) {
        Frame();
        std::this_thread::yield();
    }
    ASSERT_TRUE(RemoteConfig::IsReady());

    ASSERT_NO_FATAL_FAILURE(StartWithInterstitialLoaded());
    ads->ShowRewardVideo(RewardType::revive, {});
    Frame();
    script->Reward();
    script->CloseVideo();
    Frame();
    // 20 s after the reward: the default 10 s would allow it, the remote 30 s do not.
    Pass(20);
    ads->ShowInterstitial({}, {});
    EXPECT_EQ(script->interstitialShowCalls, 0);
    EXPECT_TRUE(log.Contains("Skip Interstitial due to timeFromLastRw = 20/30"));
    Pass(10);
    ads->ShowInterstitial({}, {});
    EXPECT_EQ(script->interstitialShowCalls, 1);
}

}  // namespace
}  // namespace mivo::test_support
