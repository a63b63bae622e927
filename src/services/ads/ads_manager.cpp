/*
 * Drives interstitials and rewarded videos as two sets of flags, moved on by the game's calls from
 * one side and by relayed provider callbacks from the other. Nothing is loaded or shown until
 * OnInitialized has run. An interstitial goes from LoadInterstitial through OnInterstitialReady
 * and ShowInterstitial to OnInterstitialClosed, which loads the next; a failure goes through
 * m_backoff, and Update makes the new attempt. A rewarded show keeps its action past the close,
 * until a reward, a failed show or the next show takes it away. Both flows write the last-shown
 * times that CheckInterstitialCondition reads.
 */
#include "services/ads/ads_manager.h"

#include "core/game_system.h"
#include "core/setting_manager.h"
#include "platform/engine/component_service.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "playback/mivo_song_player.h"
#include "services/remote_config.h"
#include "ui/popup_manager.h"

namespace mivo {
namespace {

bool RemoveAds() { return SettingManager::GetBool(SettingName::RemoveAds); }

float RemoteFloat(std::string_view key) { return RemoteConfig::GetFloatConfig(key); }

float LiveSongPlayedSeconds() {
    const Mivo_SongPlayer* player = Mivo_SongPlayer::Instance();
    return player ? player->GetPlayedTime() : 0.0f;
}

}  // namespace

// clock stays empty here, and Now() then falls back to the engine's real time; the other two
// sources get their defaults at once.
AdsManager::AdsManager() : remoteFloat(RemoteFloat), songPlayedSeconds(LiveSongPlayedSeconds) {}

AdsManager::~AdsManager() = default;

AdsManager* AdsManager::Instance() { return LiveService<AdsManager>(); }

void AdsManager::Awake() {
    // The first manager claims the service and m_provided holds the claim. One that is refused
    // stays without a provider start, because Initialize returns at its IsLive check.
    if (!ProvideSelf(*this, m_provided)) {
        GameSystem::Log("AdsManager: another one is live; this one stays idle", LogLevel::Debug);
    }
}

void AdsManager::OnDestroy() {
    // Callbacks still on their way to the main thread find the manager gone.
    *m_alive = false;
    m_provided.Reset();
}

bool AdsManager::IsLive() const { return HoldsService(*this); }

// Takes ownership; a second call before the start replaces, and so destroys, the provider handed
// in earlier.
void AdsManager::UseProvider(std::unique_ptr<AdProvider> provider) {
    if (m_initializeAsked) {
        GameSystem::Log("AdsManager: the provider cannot change once started", LogLevel::Error);
        return;
    }
    m_provider = std::move(provider);
}

// Retry times and both last-shown times come from this one clock, so they can be compared and a
// fake clock moves them together.
double AdsManager::Now() const { return clock ? clock() : GetEngine().GetTime().RealtimeSinceStartup(); }

void AdsManager::Initialize() {
    if (!IsLive()) return;
    if (m_initializeAsked) {
        GameSystem::Log("AdsManager: already initialised", LogLevel::Debug);
        return;
    }
    // Set ahead of the provider check, so a run without a provider uses up the single start too,
    // and UseProvider is refused from here on.
    m_initializeAsked = true;
#if defined(__APPLE__) && defined(MIVO_PHONE_BUILD)
    m_appKey = iosAppKey;
#else
    m_appKey = androidAppKey;
#endif
    if (!m_provider) {
        GameSystem::Log("AdsManager: no ad provider; no ads this run", LogLevel::Warning);
        return;
    }
    // Asked is not yet ready: m_initialized stays false until the provider's answer has come back
    // through the main thread.
    m_provider->Initialize(m_appKey, MainThreadCallbacks());
}

AdProviderCallbacks AdsManager::MainThreadCallbacks() {
    // Each callback is posted to the main thread and dropped there when the
    // manager is gone by then.
    const MainThreadPoster poster = GetEngine().MainThread().Poster();
    // Held weakly, so the provider's copies do not keep the flag alive. After OnDestroy the flag
    // reads false, and after the destructor lock() fails; either way the handler is skipped.
    const std::weak_ptr<bool> alive = m_alive;
    auto relay = [this, poster, alive](auto handler) {
        return [this, poster, alive, handler](auto... args) {
            // The arguments are copied into the posted job, because an error text or impression
            // passed by reference may be gone when the main thread gets to it.
            poster.Post([this, alive, handler, args...] {
                // The manager is touched only after this check. Check and handler run on the main
                // thread, where OnDestroy runs too, so the manager cannot be torn down between
                // them.
                if (const auto live = alive.lock(); live && *live) (this->*handler)(args...);
            });
        };
    };
    AdProviderCallbacks callbacks;
    callbacks.initialized = relay(&AdsManager::OnInitialized);
    callbacks.interstitialReady = relay(&AdsManager::OnInterstitialReady);
    callbacks.interstitialLoadFailed = relay(&AdsManager::OnInterstitialLoadFailed);
    callbacks.interstitialOpened = relay(&AdsManager::OnInterstitialOpened);
    callbacks.interstitialShowSucceeded = relay(&AdsManager::OnInterstitialShowSucceeded);
    callbacks.interstitialShowFailed = relay(&AdsManager::OnInterstitialShowFailed);
    callbacks.interstitialClicked = relay(&AdsManager::OnInterstitialClicked);
    callbacks.interstitialClosed = relay(&AdsManager::OnInterstitialClosed);
    callbacks.rewardedOpened = relay(&AdsManager::OnRewardedOpened);
    callbacks.rewardedClosed = relay(&AdsManager::OnRewardedClosed);
    callbacks.rewardedAvailable = relay(&AdsManager::OnRewardedAvailable);
    callbacks.rewardedUnavailable = relay(&AdsManager::OnRewardedUnavailable);
    callbacks.rewardedShowFailed = relay(&AdsManager::OnRewardedShowFailed);
    callbacks.rewarded = relay(&AdsManager::OnRewarded);
    callbacks.rewardedClicked = relay(&AdsManager::OnRewardedClicked);
    callbacks.impression = relay(&AdsManager::OnImpression);
    return callbacks;
}

void AdsManager::Update() {
    // A failed interstitial is tried again once its back-off has passed.
    if (m_retryAt && Now() >= *m_retryAt) {
        // Cleared before loading: a due time left in the past would ask for a load again on each
        // later frame.
        m_retryAt.reset();
        LoadInterstitial();
    }
}

// --- Interstitials ----------------------------------------------------------------------------------

void AdsManager::LoadInterstitial() {
    if (!m_initialized || !m_provider) return;
    if (RemoveAds()) {
        GameSystem::Log("Skip LoadInterstitial due to RemoveAds", LogLevel::Debug);
        return;
    }
    // One request at a time, and none while an ad is on screen. A retry that falls due meanwhile
    // can be dropped here, since the end of that load or show carries the chain on.
    if (m_interstitialLoading || m_interstitialShowing) return;
    GameSystem::Log("LoadInterstitial", LogLevel::Debug);
    // Set before the event and the provider call, so a listener that leads back here finds the
    // load already running.
    m_interstitialLoading = true;
    AdsEvents::FsAdRequest.Raise();
    m_provider->LoadInterstitial();
}

// Keeps a single due time, and a later failure overwrites it. With a delay of 8 s at clock 100 it
// becomes 108, and the first Update at or after 108 loads. The log drops the fraction: 2.7 reads
// as 2 s.
void AdsManager::ScheduleInterstitialRetry(const char* what) {
    const double delay = m_backoff.NextDelay();
    m_retryAt = Now() + delay;
    GameSystem::Log(std::string("Interstitial ") + what + "; next load in " + std::to_string(static_cast<int>(delay)) +
                        " s",
                    LogLevel::Debug);
}

// The order matters: the provider is asked only when there is one and it has reported itself
// initialised.
bool AdsManager::IsInterstitialLoaded() const { return m_provider && m_initialized && m_provider->IsInterstitialReady(); }

// Gathers the current state and leaves the decision to InterstitialRefusal, which gives a reason
// or nothing. The cappings are read anew on each call, so changed remote values count from the
// next check. Both last-shown times are 0 until an ad has set them.
bool AdsManager::CheckInterstitialCondition() const {
    InterstitialMoment moment;
    moment.removeAds = RemoveAds();
    moment.now = Now();
    moment.lastRewardedVideo = m_lastRewardVideoImpression;
    moment.lastInterstitial = m_lastInterstitialImpression;
    moment.songPlayedSeconds = songPlayedSeconds ? songPlayedSeconds() : 0.0f;
    const std::optional<std::string> refusal = InterstitialRefusal(moment, InterstitialCappings::Read(remoteFloat));
    if (refusal) GameSystem::Log(*refusal, LogLevel::Debug);
    return !refusal;
}

void AdsManager::ShowInterstitial(Action onStart, Action onFinished, bool ignoreCappings) {
    // A request during a running show is answered like one with nothing loaded: the callbacks of
    // the running show stay untouched, and the new caller's onFinished runs at once without its
    // onStart.
    if (m_interstitialShowing || !IsInterstitialLoaded()) {
        AdsEvents::FsAdShowNotReady.Raise();
        if (onFinished) onFinished();
        return;
    }
    // ignoreCappings skips the capping check, but RemoveAds still refuses. A refusal raises no
    // event, unlike the not-ready case above.
    if (ignoreCappings ? RemoveAds() : !CheckInterstitialCondition()) {
        if (onFinished) onFinished();
        return;
    }
    // The actions and the flag are in place before FsAdShowReady is raised, so a listener that
    // asks for another interstitial is turned away at the top and cannot replace them.
    m_fsStartedCallback = std::move(onStart);
    m_fsFinishedCallback = std::move(onFinished);
    m_interstitialShowing = true;
    AdsEvents::FsAdShowReady.Raise();
    m_provider->ShowInterstitial();
}

void AdsManager::OnInitialized() {
    // Must come before the load, which returns at once while this is false. No rewarded video is
    // requested here; the manager asks for one when ShowRewardVideo finds none.
    m_initialized = true;
    GameSystem::Log("Ads provider " + std::string(m_provider->NetworkName()) + " initialised", LogLevel::Debug);
    LoadInterstitial();
}

void AdsManager::OnInterstitialReady() {
    GameSystem::Log("InterstitialAdReadyEvent", LogLevel::Debug);
    m_interstitialLoading = false;
    // A loaded ad ends the row of failures, so the next failure starts the back-off afresh.
    m_backoff.Reset();
    AdsEvents::FsAdRequestSuccess.Raise();
}

void AdsManager::OnInterstitialLoadFailed(const std::string& error) {
    // Routine for any network (no fill, a dropped connection): it is tried again.
    GameSystem::Log("InterstitialAdLoadFailedEvent: " + error, LogLevel::Warning);
    // Without this the retry would stop at the one-load-at-a-time guard in LoadInterstitial.
    m_interstitialLoading = false;
    AdsEvents::FsAdRequestFailed.Raise();
    ScheduleInterstitialRetry("load failed");
}

void AdsManager::OnInterstitialOpened() { GameSystem::Log("InterstitialAdOpenedEvent", LogLevel::Debug); }

void AdsManager::OnInterstitialShowSucceeded() {
    GameSystem::Log("InterstitialAdShowSucceededEvent", LogLevel::Debug);
    AdsEvents::FsAdShowSuccess.Raise();
    // Taken out before it runs, so a repeated "show succeeded" finds no action left to run.
    if (Action started = std::exchange(m_fsStartedCallback, {})) started();
}

void AdsManager::OnInterstitialShowFailed(const std::string& error) {
    GameSystem::Log("InterstitialAdShowFailedEvent: " + error, LogLevel::Error);
    // No last-shown time is written, so a show that failed does not hold back the next
    // interstitial.
    m_interstitialShowing = false;
    m_fsStartedCallback = {};
    // The finish action is not run: the result screen's own time-out moves on.
    m_fsFinishedCallback = {};
    // Raised once the flag and both actions are cleared, so listeners already find no interstitial
    // showing.
    AdsEvents::FsAdShowFailed.Raise();
    // The ad that failed is spent; a fresh one is loaded after the back-off.
    ScheduleInterstitialRetry("show failed");
}

void AdsManager::OnInterstitialClicked() {
    GameSystem::Log("InterstitialAdClickedEvent", LogLevel::Debug);
    AdsEvents::FsAdClick.Raise();
}

void AdsManager::OnInterstitialClosed() {
    GameSystem::Log("InterstitialAdClosedEvent", LogLevel::Debug);
    // A repeated close, or one after a failed show, would otherwise move the last-shown time and
    // lengthen the wait for the next ad.
    if (!m_interstitialShowing) {
        GameSystem::Log("InterstitialAdClosedEvent without a shown interstitial; ignored", LogLevel::Warning);
        return;
    }
    m_interstitialShowing = false;
    // Counts from the close, not the opening: an ad opened at 100 s and closed at 130 s is
    // remembered as 130.
    m_lastInterstitialImpression = Now();
    AdsEvents::FsAdFinish.Raise();
    // Drops an onStart that never ran because no "show succeeded" came before the close.
    m_fsStartedCallback = {};
    // Listeners of FsAdFinish come first, then the caller's action, and only then the next load.
    if (Action finished = std::exchange(m_fsFinishedCallback, {})) finished();
    LoadInterstitial();
}

// --- Rewarded videos ---------------------------------------------------------------------------------

bool AdsManager::CheckRewardVideoCondition() const { return !RemoveAds(); }

bool AdsManager::IsRewardedVideoAvailable() const {
    return m_provider && m_initialized && m_provider->IsRewardedVideoAvailable();
}

bool AdsManager::ShowRewardVideo(RewardType rewardType, Action reward) {
    // Known before anything is raised, so every event of this request carries it.
    m_currentReward = rewardType;
    if (!CheckRewardVideoCondition()) {
        // The reward runs inside this call, before it returns true. No event is raised and no
        // last-shown time changes.
        if (reward) reward();
        return true;
    }
    // The video on screen keeps its pending action, and no popup opens over it.
    if (m_videoShowing) {
        GameSystem::Log("RewardedVideo requested while one is showing; refused", LogLevel::Warning);
        return false;
    }
    if (!IsRewardedVideoAvailable()) {
        AdsEvents::VideoAdShowNotReady.Raise();
        if (PopupManager* popups = PopupManager::Instance()) {
            popups->ShowError(kSorryTitle, kSorryMessage, {});
        } else {
            GameSystem::Log("RewardedVideo is not available and there is no popup to say so", LogLevel::Warning);
        }
        // Of several requests in a row only the first asks the provider; the others just log until
        // an available or unavailable answer clears the flag.
        if (m_rewardVideoIsLoading) {
            GameSystem::Log("RewardedVideo is not available: Still waiting for reloaded", LogLevel::Warning);
        } else if (m_provider && m_initialized) {
            m_rewardVideoIsLoading = true;
            m_provider->LoadRewardedVideo();
            GameSystem::Log("RewardedVideo is not available: Start Reloading", LogLevel::Warning);
        } else {
            // Nothing to ask yet; a request once the ads have started asks again.
            GameSystem::Log("RewardedVideo is not available: ads not started", LogLevel::Warning);
        }
        return false;
    }
    // A video closed without a reward leaves its action here, since "rewarded" may still come; the
    // next show replaces it.
    m_rewardVideoCallback = std::move(reward);
    // Kept apart from the action because the action may be empty: such a show still counts as one
    // reward and raises VideoAdFinish.
    m_rewardPending = true;
    m_rewardVideoIsLoading = false;
    m_videoShowing = true;
    AdsEvents::VideoAdShowReady.Raise();
    m_provider->ShowRewardedVideo(std::string(RewardTypeName(rewardType)));
    return true;
}

void AdsManager::OnRewardedOpened() {
    GameSystem::Log("RewardedVideoOnAdOpenedEvent", LogLevel::Debug);
    AdsEvents::VideoAdShowSuccess.Raise();
}

void AdsManager::OnRewarded(const std::string& placement) {
    GameSystem::Log("RewardedVideoOnAdRewardedEvent " + placement, LogLevel::Debug);
    // One reward per show: the action is taken out as it runs, so a second
    // "rewarded" for the same show finds nothing.
    if (!std::exchange(m_rewardPending, false)) {
        GameSystem::Log("RewardedVideoOnAdRewardedEvent with no reward waiting; nothing granted", LogLevel::Warning);
        return;
    }
    // Moved to a local first: a listener or the reward itself may start another show, and clearing
    // the member afterwards would lose that show's action.
    Action reward = std::exchange(m_rewardVideoCallback, {});
    m_lastRewardVideoImpression = Now();
    AdsEvents::VideoAdFinish.Raise();
    if (reward) reward();
}

void AdsManager::OnRewardedClosed() {
    GameSystem::Log("RewardedVideoOnAdClosedEvent", LogLevel::Debug);
    if (!m_videoShowing) {
        GameSystem::Log("RewardedVideoOnAdClosedEvent without a shown video; ignored", LogLevel::Warning);
        return;
    }
    // The pending reward is left alone on purpose, so a "rewarded" that follows the close still
    // pays.
    m_videoShowing = false;
    AdsEvents::VideoAdClosed.Raise();
    // Replaces the time set by OnRewarded, and counts a video closed early as well. Rewarded at 50
    // s and closed at 58 s leaves 58 for the interstitial check.
    m_lastRewardVideoImpression = Now();
}

void AdsManager::OnRewardedShowFailed(const std::string& error) {
    GameSystem::Log("RewardedVideoOnAdShowFailedEvent: " + error, LogLevel::Error);
    m_videoShowing = false;
    // Unlike a close, a failed show drops the action, so a later "rewarded" finds nothing pending.
    m_rewardVideoCallback = {};
    m_rewardPending = false;
    AdsEvents::VideoAdShowFailed.Raise();
}

void AdsManager::OnRewardedClicked(const std::string& placement) {
    GameSystem::Log("RewardedVideoOnAdClickedEvent " + placement, LogLevel::Debug);
    AdsEvents::VideoAdClick.Raise();
}

void AdsManager::OnRewardedAvailable() {
    m_rewardVideoIsLoading = false;
    GameSystem::Log("RewardedVideoOnAdAvailable", LogLevel::Debug);
}

void AdsManager::OnRewardedUnavailable() {
    // Having no video also ends the reload. There is no timed retry as for interstitials; the next
    // request that finds none asks again.
    m_rewardVideoIsLoading = false;
    GameSystem::Log("RewardedVideoOnAdUnavailable", LogLevel::Warning);
}

void AdsManager::OnImpression(const AdImpression& impression) { AdsEvents::OnImpression.Raise(impression); }

}  // namespace mivo
