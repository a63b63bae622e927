#pragma once
// An engine with the ads manager on a scripted provider, a fake clock shared by
// the manager and the provider, and a record of the game events in order.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/game_system.h"
#include "core/setting_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/log/platform_log.h"
#include "platform/store/key_value_store.h"
#include "services/ads/ads_manager.h"
#include "support/scripted_ad_provider.h"

namespace mivo::test_support {

class AdsEventRecord {
public:
    AdsEventRecord() {
        Add(AdsEvents::FsAdRequest, "FsAdRequest");
        Add(AdsEvents::FsAdRequestSuccess, "FsAdRequestSuccess");
        Add(AdsEvents::FsAdRequestFailed, "FsAdRequestFailed");
        Add(AdsEvents::FsAdShowReady, "FsAdShowReady");
        Add(AdsEvents::FsAdShowNotReady, "FsAdShowNotReady");
        Add(AdsEvents::FsAdShowSuccess, "FsAdShowSuccess");
        Add(AdsEvents::FsAdShowFailed, "FsAdShowFailed");
        Add(AdsEvents::FsAdClick, "FsAdClick");
        Add(AdsEvents::FsAdFinish, "FsAdFinish");
        Add(AdsEvents::VideoAdShowReady, "VideoAdShowReady");
        Add(AdsEvents::VideoAdShowNotReady, "VideoAdShowNotReady");
        Add(AdsEvents::VideoAdShowSuccess, "VideoAdShowSuccess");
        Add(AdsEvents::VideoAdShowFailed, "VideoAdShowFailed");
        Add(AdsEvents::VideoAdClick, "VideoAdClick");
        Add(AdsEvents::VideoAdFinish, "VideoAdFinish");
        Add(AdsEvents::VideoAdClosed, "VideoAdClosed");
    }
    // The events since the last call, in order.
    std::vector<std::string> Take() { return std::exchange(m_seen, {}); }
    // Records `note` among the events (a reward or an action running).
    void Note(const std::string& note) { m_seen.push_back(note); }

private:
    void Add(Event<>& event, const char* name) {
        m_subscriptions.push_back(event.Subscribe([this, name] { m_seen.push_back(name); }));
    }
    std::vector<std::string> m_seen;
    std::vector<Subscription> m_subscriptions;
};

class AdsTest : public testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60;

    AdsTest() {
        SettingManager::UseStore(store.get());
        GameSystem::SetConfiguredLogLevel(LogLevel::Verbose);
        GameObject& object = engine->GetWorld().CreateObject("AdsManager");
        ads = &object.AddComponent<AdsManager>();
        ads->UseProvider(std::make_unique<ScriptedAdProvider>(script));
        ads->clock = [script = script] { return script->now; };
        ads->songPlayedSeconds = [this] { return songPlayed; };
    }
    ~AdsTest() override {
        engine.reset();
        SettingManager::UseStore(nullptr);
        SettingManager::ResetDefaultsForTests();
        GameSystem::ResetForTests();
    }

    // One frame: what the provider sent so far reaches the manager.
    void Frame() { engine->RunFrame(kFrame); }
    // Moves the fake clock on, then runs a frame.
    void Pass(double seconds) {
        script->Advance(seconds);
        Frame();
    }
    // Initialised, one interstitial loaded, well past every capping.
    void StartWithInterstitialLoaded() {
        ads->Initialize();
        Frame();  // initialised: the first load goes out
        Frame();  // ready
        script->Advance(60);
        songPlayed = 60;
        ASSERT_TRUE(ads->IsInterstitialLoaded());
        events.Take();
    }

    std::unique_ptr<KeyValueStore> store = KeyValueStore::OpenInMemory();
    std::unique_ptr<Engine> engine = std::make_unique<Engine>(EngineServices{nullptr, nullptr, store.get()});
    std::shared_ptr<ScriptedAdProvider::Script> script = std::make_shared<ScriptedAdProvider::Script>();
    AdsManager* ads = nullptr;
    float songPlayed = 0;
    AdsEventRecord events;
    ScopedLogCapture log;
};

}  // namespace mivo::test_support
