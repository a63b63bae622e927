/*
 * Decides whether an interstitial may follow a song, from three waiting times in seconds. Read
 * builds the limits through a lookup the caller passes in, replacing unusable values by the
 * defaults. InterstitialRefusal then compares one moment with those limits and returns the first
 * rule that refuses, or nothing. It keeps no state, so the caller supplies the clock and the last
 * ad times.
 */
#include "services/ads/interstitial_cappings.h"

#include <cmath>

#include "core/game_system.h"
#include "playback/log_number.h"

namespace mivo {

std::optional<float> InterstitialCappings::DefaultOf(std::string_view key) {
    // A default-constructed object, so the member initialisers in the header are the one place
    // where the defaults are set.
    const InterstitialCappings defaults;
    if (key == kFromLastRewarded) return defaults.fromLastRewarded;
    if (key == kFromLastInterstitial) return defaults.fromLastInterstitial;
    if (key == kFromSongStart) return defaults.fromSongStart;
    return std::nullopt;
}

InterstitialCappings InterstitialCappings::Read(const std::function<float(std::string_view key)>& read) {
    auto value = [&](const char* key) {
        // Dereferenced without a test because the calls below pass just the three keys that
        // DefaultOf knows.
        const float fallback = *DefaultOf(key);
        if (!read) return fallback;
        const float seconds = read(key);
        // A NaN capping would let every comparison pass: an interstitial after every song.
        if (!std::isfinite(seconds) || seconds < 0) {
            GameSystem::Log(std::string("Ads capping ") + key + " = " + LogNumber(seconds) +
                                " is not a number of seconds; using " + LogNumber(fallback),
                            LogLevel::Warning);
            return fallback;
        }
        return seconds;
    };
    InterstitialCappings cappings;
    cappings.fromLastRewarded = value(kFromLastRewarded);
    cappings.fromLastInterstitial = value(kFromLastInterstitial);
    cappings.fromSongStart = value(kFromSongStart);
    return cappings;
}

std::optional<std::string> InterstitialRefusal(const InterstitialMoment& moment, const InterstitialCappings& cappings) {
    if (moment.removeAds) return std::string("Skip Interstitial due to RemoveAds");
    const double fromRewarded = moment.now - moment.lastRewardedVideo;
    // The comparison is strict: with a capping of 10, 9.5 s is refused and exactly 10 s passes.
    // With both last times at 0, a `now` of 12 passes here but is refused by the 15 s rule below.
    if (fromRewarded < cappings.fromLastRewarded) {
        return "Skip Interstitial due to timeFromLastRw = " + LogNumber(fromRewarded) + "/" +
               LogNumber(cappings.fromLastRewarded);
    }
    const double fromInterstitial = moment.now - moment.lastInterstitial;
    if (fromInterstitial < cappings.fromLastInterstitial) {
        return "Skip Interstitial due to timeFromLastFs = " + LogNumber(fromInterstitial) + "/" +
               LogNumber(cappings.fromLastInterstitial);
    }
    if (moment.songPlayedSeconds < cappings.fromSongStart) {
        return "Skip Interstitial due to timeFromSongStart = " + LogNumber(moment.songPlayedSeconds) + "/" +
               LogNumber(cappings.fromSongStart);
    }
    return std::nullopt;
}

}  // namespace mivo
