#pragma once
// The game's only door to advertising. It starts the ad provider, keeps one
// interstitial loaded, shows it after a song when the cappings allow it, shows
// rewarded videos for the game's three rewards, and turns every provider
// callback into one of the sixteen game events (ads_events.h).
//
// Interstitials. Loaded once the provider is ready and again after each one
// closes; a failed load or show is tried again after a back-off (retry_backoff.h).
// Players who bought RemoveAds load none. ShowInterstitial(onStart, onFinished):
// none ready -> FsAdShowNotReady, then onFinished at once; refused by the
// cappings (interstitial_cappings.h) -> onFinished at once; else FsAdShowReady
// and the provider shows it: onStart runs when it started, onFinished when it
// closed. A failed show runs neither (the caller guards with its own time-out).
//
// Rewarded videos. ShowRewardVideo(type, reward) -> true when a video is being
// shown or the reward was granted at once (RemoveAds), false when none is
// available: then the "Sorry" popup and one reload request at a time. The
// reward runs only on the provider's "rewarded", at most once per show: the
// stored action is cleared as it runs, so a second "rewarded" grants nothing
// (and raises no second VideoAdFinish). A
// "rewarded" that arrives after its video closed (providers send it late) still
// grants, once; a video closed early with no "rewarded" grants nothing. CurrentReward() is the type of the request in
// hand from its first line on, so listeners of FsAdShowNotReady and friends see
// the reward that was asked for.
//
// Every provider callback reaches the game on the main thread, at the start of
// the frame after it arrived, whatever thread the provider called from. The
// callbacks are handed to the provider once, at Initialize.
//
// The song player freezes game time on FsAdShowSuccess / VideoAdShowSuccess and
// restores it on FsAdFinish / VideoAdClosed; an ad's own screen runs on real time.
//
// One live manager per engine (Instance()), on an object kept across scene
// loads; a second one stays idle. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "services/ads/ad_provider.h"
#include "services/ads/ads_events.h"
#include "services/ads/interstitial_cappings.h"
#include "services/ads/retry_backoff.h"

namespace mivo {

class AdsManager : public Component {
public:
    using Action = std::function<void()>;

    static constexpr const char* kSorryTitle = "Sorry";
    static constexpr const char* kSorryMessage = "Video ad is not available. Please try again later!";

    AdsManager();
    ~AdsManager() override;

    static AdsManager* Instance();

    // Scene values, set before Initialize.
    std::string androidAppKey = "mivo-cats-android";
    std::string iosAppKey = "mivo-cats-ios";
    // The provider the manager starts; without one no ad is ever ready.
    void UseProvider(std::unique_ptr<AdProvider> provider);
    AdProvider* Provider() const { return m_provider.get(); }

    // Seams with the game's own sources as defaults; tests hand in fakes.
    // Seconds since the app started (default: the engine's real time).
    std::function<double()> clock;
    // A remote value by key (default: RemoteConfig::GetFloatConfig, which answers
    // the registered defaults before the remote values came, or without any).
    std::function<float(std::string_view key)> remoteFloat;
    // Seconds played of the current song (default: the live song player's, 0 without one).
    std::function<float()> songPlayedSeconds;

    // Starts the provider with the app key of this platform. The splash calls it
    // once the platform services answered; a second call does nothing.
    void Initialize();
    bool IsInitialized() const { return m_initialized; }
    const std::string& AppKey() const { return m_appKey; }

    // `ignoreCappings` is for the developer pages that show an ad on demand; the
    // game's screens leave it false.
    void ShowInterstitial(Action onStart = {}, Action onFinished = {}, bool ignoreCappings = false);
    bool ShowRewardVideo(RewardType rewardType, Action reward = {});
    RewardType CurrentReward() const { return m_currentReward; }

    bool IsInterstitialLoaded() const;
    // True when an interstitial may be shown now; logs the refusal (Debug) otherwise.
    bool CheckInterstitialCondition() const;
    // False when rewards are granted without a video (RemoveAds).
    bool CheckRewardVideoCondition() const;
    bool IsRewardedVideoAvailable() const;

    // --- For diagnostics and tests ---------------------------------------------------
    double LastRewardVideoImpression() const { return m_lastRewardVideoImpression; }
    double LastInterstitialImpression() const { return m_lastInterstitialImpression; }
    bool RewardVideoIsLoading() const { return m_rewardVideoIsLoading; }
    bool InterstitialIsLoading() const { return m_interstitialLoading; }
    // When the next interstitial load is due after a failure (clock seconds);
    // nullopt while none is waiting.
    std::optional<double> InterstitialRetryAt() const { return m_retryAt; }
    int InterstitialFailuresInARow() const { return m_backoff.Failures(); }
    bool IsShowingAd() const { return m_interstitialShowing || m_videoShowing; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    double Now() const;
    bool IsLive() const;
    void LoadInterstitial();
    void ScheduleInterstitialRetry(const char* what);
    AdProviderCallbacks MainThreadCallbacks();

    // Provider callbacks, on the main thread.
    void OnInitialized();
    void OnInterstitialReady();
    void OnInterstitialLoadFailed(const std::string& error);
    void OnInterstitialOpened();
    void OnInterstitialShowSucceeded();
    void OnInterstitialShowFailed(const std::string& error);
    void OnInterstitialClicked();
    void OnInterstitialClosed();
    void OnRewardedOpened();
    void OnRewardedClosed();
    void OnRewardedAvailable();
    void OnRewardedUnavailable();
    void OnRewardedShowFailed(const std::string& error);
    void OnRewarded(const std::string& placement);
    void OnRewardedClicked(const std::string& placement);
    void OnImpression(const AdImpression& impression);

    std::unique_ptr<AdProvider> m_provider;
    std::string m_appKey;
    bool m_initializeAsked = false;
    bool m_initialized = false;

    Action m_fsStartedCallback;
    Action m_fsFinishedCallback;
    bool m_interstitialShowing = false;
    bool m_interstitialLoading = false;
    std::optional<double> m_retryAt;
    RetryBackoff m_backoff;

    Action m_rewardVideoCallback;
    bool m_rewardPending = false;  // this show has not been rewarded yet
    bool m_videoShowing = false;
    bool m_rewardVideoIsLoading = false;
    RewardType m_currentReward = RewardType::revive;

    double m_lastRewardVideoImpression = 0;
    double m_lastInterstitialImpression = 0;

    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    Subscription m_provided;
};

}  // namespace mivo
