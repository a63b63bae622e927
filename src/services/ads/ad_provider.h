#pragma once
// What the ads manager needs of an ad provider: start it, keep an interstitial
// loaded and show it, keep rewarded videos available and show one, and be told
// what happened through the callbacks below.
//
// The provider may call back on any thread (a network's own, a timer's), at any
// time after Initialize, also from inside one of its own calls. The manager
// carries every callback to the main thread before the game hears of it, so a
// provider never needs to know about the game's thread rules. The queries
// (IsInterstitialReady, IsRewardedVideoAvailable) are asked on the main thread.
//
// Providers: HouseAdProvider (our own cards, house_ad_provider.h); the tests'
// scripted provider that injects every failure.

#include <functional>
#include <string>
#include <string_view>

#include "services/ads/ads_events.h"

namespace mivo {

struct AdProviderCallbacks {
    std::function<void()> initialized;

    std::function<void()> interstitialReady;
    std::function<void(const std::string& error)> interstitialLoadFailed;
    std::function<void()> interstitialOpened;
    std::function<void()> interstitialShowSucceeded;
    std::function<void(const std::string& error)> interstitialShowFailed;
    std::function<void()> interstitialClicked;
    std::function<void()> interstitialClosed;

    std::function<void()> rewardedOpened;
    std::function<void()> rewardedClosed;
    std::function<void()> rewardedAvailable;
    std::function<void()> rewardedUnavailable;
    std::function<void(const std::string& error)> rewardedShowFailed;
    std::function<void(const std::string& placement)> rewarded;
    std::function<void(const std::string& placement)> rewardedClicked;

    std::function<void(const AdImpression& impression)> impression;
};

class AdProvider {
public:
    virtual ~AdProvider() = default;

    // Starts the provider; `initialized` follows when it is ready to load. Called
    // once: the callbacks handed here are the only ones the provider ever gets.
    virtual void Initialize(const std::string& appKey, AdProviderCallbacks callbacks) = 0;

    // Answered by interstitialReady or interstitialLoadFailed (a failed load,
    // or no ad to fill it).
    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialReady() const = 0;
    // Answered by opened + showSucceeded ... closed, or by showFailed.
    virtual void ShowInterstitial() = 0;

    // Answered by rewardedAvailable or rewardedUnavailable.
    virtual void LoadRewardedVideo() = 0;
    virtual bool IsRewardedVideoAvailable() const = 0;
    // Answered by opened, rewarded (when earned) and closed, or by showFailed.
    // `placement` says what the reward is for (RewardTypeName).
    virtual void ShowRewardedVideo(const std::string& placement) = 0;

    // The network that fills the ads, for impressions and logs.
    virtual std::string_view NetworkName() const = 0;
};

}  // namespace mivo
