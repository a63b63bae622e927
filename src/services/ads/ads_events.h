#pragma once
// The ads manager's game events and the rewards a video can pay.
//
// Fs names the full-screen interstitial, Video the rewarded video. Each event is
// raised on the main thread by AdsManager, after the provider's callback has been
// carried there, so listeners (analytics, the song player) may touch game state.
// Listeners keep the Subscription; the events are static so a listener may
// subscribe before the manager exists (analytics starts before ads do).

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/event.h"

namespace mivo {

enum class RewardType : std::int32_t { revive = 0, song_unlock = 1, character_unlock = 2, none = 3 };

std::string_view RewardTypeName(RewardType type);

// One paid impression as a provider reports it. Revenue is a number (in the
// provider's currency unit), never text, so analytics can sum it.
struct AdImpression {
    std::string adUnit;     // "interstitial" or "rewarded_video"
    std::string placement;  // what the ad was shown for; empty for interstitials
    std::string network;    // the provider that filled the ad
    double revenue = 0.0;
};

struct AdsEvents {
    // The mediation network named to analytics: the house provider is ours.
    static constexpr std::string_view MEDIATION_NETWORK = "mivo_house";

    static inline Event<> FsAdRequest;         // an interstitial load is requested
    static inline Event<> FsAdRequestSuccess;  // an interstitial has loaded
    static inline Event<> FsAdRequestFailed;   // an interstitial failed to load
    static inline Event<> FsAdShowReady;       // an interstitial is about to be shown
    static inline Event<> FsAdShowNotReady;    // an interstitial was wanted but none is loaded
    static inline Event<> FsAdShowSuccess;     // the interstitial started showing
    static inline Event<> FsAdShowFailed;      // the interstitial failed to show
    static inline Event<> FsAdClick;           // the interstitial was clicked
    static inline Event<> FsAdFinish;          // the interstitial closed

    static inline Event<> VideoAdShowReady;     // a rewarded video is about to be shown
    static inline Event<> VideoAdShowNotReady;  // a rewarded video was wanted but none is available
    static inline Event<> VideoAdShowSuccess;   // the rewarded video opened
    static inline Event<> VideoAdShowFailed;    // the rewarded video failed to show
    static inline Event<> VideoAdClick;         // the rewarded video was clicked
    static inline Event<> VideoAdFinish;        // the reward was granted
    static inline Event<> VideoAdClosed;        // the rewarded video closed

    // Every paid impression, interstitial or rewarded.
    static inline Event<const AdImpression&> OnImpression;
};

}  // namespace mivo
