#pragma once
// When an interstitial may follow a song: three time cappings, each a number of
// seconds from the remote configuration (which range-checks them; a value that
// still is no number of seconds falls back to the default below), checked in
// this order after RemoveAds:
//   fs_capping_from_last_rw     since the last rewarded video was rewarded or closed (10)
//   fs_capping_from_last_fs     since the last interstitial closed                    (15)
//   fs_capping_from_song_start  seconds played of the current song                   (10)
// Both "last" times start at 0 (the app's start), so with the defaults no
// interstitial shows in the first 15 s of a run.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "services/remote_config.h"

namespace mivo {

struct InterstitialCappings {
    static constexpr const char* kFromLastRewarded = RemoteConfig::FS_CAPPING_LAST_RW;
    static constexpr const char* kFromLastInterstitial = RemoteConfig::FS_CAPPING_LAST_FS;
    static constexpr const char* kFromSongStart = RemoteConfig::FS_CAPPING_SONG_START;

    float fromLastRewarded = 10;
    float fromLastInterstitial = 15;
    float fromSongStart = 10;

    // The key's default, or nullopt for a key that is not a capping.
    static std::optional<float> DefaultOf(std::string_view key);
    // The three values from `read` (a remote-configuration lookup by key).
    static InterstitialCappings Read(const std::function<float(std::string_view key)>& read);
};

struct InterstitialMoment {
    bool removeAds = false;
    double now = 0;                  // seconds since the app started
    double lastRewardedVideo = 0;    // same clock
    double lastInterstitial = 0;     // same clock
    float songPlayedSeconds = 0;
};

// Nullopt when an interstitial may show; otherwise the Debug line saying which
// rule refused it ("Skip Interstitial due to ...").
std::optional<std::string> InterstitialRefusal(const InterstitialMoment& moment, const InterstitialCappings& cappings);

}  // namespace mivo
