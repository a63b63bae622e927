#pragma once
// An ad provider that does what the test says, with every failure a real
// network has: loads that fail or find no ad, shows that fail, "rewarded" twice
// or after the video closed, callbacks late by seconds (on the test's fake
// clock) or from another thread. The test keeps the Script; the manager owns the
// provider.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "services/ads/ad_provider.h"

namespace mivo::test_support {

class ScriptedAdProvider : public AdProvider {
public:
    enum class Load { Fill, Fail, NoFill };

    struct Script {
        // --- What the provider does -------------------------------------------------
        std::deque<Load> interstitialLoads;  // one per load; Fill once they run out
        bool interstitialShowFails = false;
        bool rewardedShowFails = false;
        bool rewardedAvailable = true;
        bool initializeAnswers = true;
        double delaySeconds = 0;  // every callback waits this long on the fake clock
        bool fromAnotherThread = false;

        // --- What it was asked --------------------------------------------------------
        int initializeCalls = 0;
        int interstitialLoadCalls = 0;
        int interstitialShowCalls = 0;
        int rewardedLoadCalls = 0;
        int rewardedShowCalls = 0;
        std::string lastPlacement;
        std::string appKey;
        bool interstitialReady = false;

        AdProviderCallbacks callbacks;
        double now = 0;

        // Sends `callback` as the provider would: after the delay, on the chosen thread.
        void Send(std::function<void()> callback) {
            pending.push_back({now + delaySeconds, std::move(callback)});
            Flush();
        }
        // Moves the fake clock on and sends what has come due.
        void Advance(double seconds) {
            now += seconds;
            Flush();
        }
        std::size_t PendingCount() const { return pending.size(); }

        // --- The player in front of the ad --------------------------------------------
        void ClickInterstitial() { Send([this] { callbacks.interstitialClicked(); }); }
        void CloseInterstitial() { Send([this] { callbacks.interstitialClosed(); }); }
        void Reward() { Send([this] { callbacks.rewarded(lastPlacement); }); }
        void CloseVideo() { Send([this] { callbacks.rewardedClosed(); }); }
        void ClickVideo() { Send([this] { callbacks.rewardedClicked(lastPlacement); }); }
        void Impression(double revenue) {
            Send([this, revenue] { callbacks.impression(AdImpression{"rewarded_video", lastPlacement, "scripted", revenue}); });
        }

    private:
        void Flush() {
            std::vector<std::function<void()>> due;
            for (auto it = pending.begin(); it != pending.end();) {
                if (it->first <= now) {
                    due.push_back(std::move(it->second));
                    it = pending.erase(it);
                } else {
                    ++it;
                }
            }
            for (auto& callback : due) {
                if (fromAnotherThread) {
                    std::thread(callback).join();
                } else {
                    callback();
                }
            }
        }
        std::vector<std::pair<double, std::function<void()>>> pending;
    };

    explicit ScriptedAdProvider(std::shared_ptr<Script> script) : m_script(std::move(script)) {}

    void Initialize(const std::string& appKey, AdProviderCallbacks callbacks) override {
        Script& s = *m_script;
        ++s.initializeCalls;
        s.appKey = appKey;
        s.callbacks = std::move(callbacks);
        if (s.initializeAnswers) s.Send([&s] { s.callbacks.initialized(); });
    }
    void LoadInterstitial() override {
        Script& s = *m_script;
        ++s.interstitialLoadCalls;
        Load outcome = Load::Fill;
        if (!s.interstitialLoads.empty()) {
            outcome = s.interstitialLoads.front();
            s.interstitialLoads.pop_front();
        }
        switch (outcome) {
            case Load::Fill:
                s.Send([&s] {
                    s.interstitialReady = true;
                    s.callbacks.interstitialReady();
                });
                break;
            case Load::Fail: s.Send([&s] { s.callbacks.interstitialLoadFailed("network unreachable"); }); break;
            case Load::NoFill: s.Send([&s] { s.callbacks.interstitialLoadFailed("no fill"); }); break;
        }
    }
    bool IsInterstitialReady() const override { return m_script->interstitialReady; }
    void ShowInterstitial() override {
        Script& s = *m_script;
        ++s.interstitialShowCalls;
        s.interstitialReady = false;
        if (s.interstitialShowFails) {
            s.Send([&s] { s.callbacks.interstitialShowFailed("the ad could not be shown"); });
            return;
        }
        s.Send([&s] {
            s.callbacks.interstitialOpened();
            s.callbacks.interstitialShowSucceeded();
        });
    }
    void LoadRewardedVideo() override {
        Script& s = *m_script;
        ++s.rewardedLoadCalls;
        s.Send([&s] { s.rewardedAvailable ? s.callbacks.rewardedAvailable() : s.callbacks.rewardedUnavailable(); });
    }
    bool IsRewardedVideoAvailable() const override { return m_script->rewardedAvailable; }
    void ShowRewardedVideo(const std::string& placement) override {
        Script& s = *m_script;
        ++s.rewardedShowCalls;
        s.lastPlacement = placement;
        if (s.rewardedShowFails) {
            s.Send([&s] { s.callbacks.rewardedShowFailed("the video could not be shown"); });
            return;
        }
        s.Send([&s] { s.callbacks.rewardedOpened(); });
    }
    std::string_view NetworkName() const override { return "scripted"; }

private:
    std::shared_ptr<Script> m_script;
};

}  // namespace mivo::test_support
