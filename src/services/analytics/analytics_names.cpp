/*
 * Turns analytics enum values into the text that events carry and, for four of the enums, text
 * back into values. Each enum has one table in which the position of a name is the number of its
 * value, so both directions read the same data. The public overloads only pick the table: NameIn
 * indexes it and Named searches it.
 */
#include "services/analytics/analytics_names.h"

#include <array>
#include <cstddef>

namespace mivo {
namespace {

// Entries must stand in the order of the enum's numbers, which nothing here checks. A surplus name
// does not compile, but a missing one leaves an empty view at the end, and a swapped pair reports
// one event under the other's name.
constexpr std::array<std::string_view, 11> kSongEvents = {
    "song_start", "song_end",  "song_result", "song_fail",  "song_revive", "me_start",
    "me_result",  "song_revive_impression",   "song_click", "song_ap",     "song_unlock"};
constexpr std::array<std::string_view, 16> kAdsEvents = {
    "fullads_request",       "fullads_request_failed", "fullads_request_success", "fullads_show_ready",
    "fullads_show_notready", "fullads_show",           "fullads_show_failed",     "fullads_finish",
    "fullads_click",         "videoads_show_ready",    "videoads_show_notready",  "videoads_show",
    "videoads_show_failed",  "videoads_finish",        "videoads_click",          "bannerads_click"};
constexpr std::array<std::string_view, 14> kFnEvents = {
    "fn_loading_start",    "fn_loading_end", "fn_song_start_tutorial", "fn_song_end_tutorial",
    "fn_song_ap",          "fn_song_revive", "fn_song_revive_impression", "fn_song_result",
    "fn_song_15s",         "fn_song_30s",    "fn_song_45s",            "fn_song_fail",
    "fn_song_unlock_1",    "fn_song_unlock_2"};
constexpr std::array<std::string_view, 7> kGeneralEvents = {
    "character_tap",          "character_swipe",    "character_select", "progression_item_show",
    "progression_item_unlock", "shop_item_ad_click", "shop_item_unlock"};
constexpr std::array<std::string_view, 10> kAdsLocations = {"home",    "discover", "result",      "loading", "gameplay",
                                                             "revive", "setting",  "login",       "leaderboard", "shop"};
constexpr std::array<std::string_view, 3> kSongLocations = {"home", "result", "others"};
constexpr std::array<std::string_view, 4> kPlayTypes = {"home", "replay", "tutorial", "recommended_result"};

template <std::size_t N, class E>
std::string_view NameIn(const std::array<std::string_view, N>& names, E value) {
    // A negative value becomes a huge unsigned index, so the one comparison covers both ends:
    // SongLocation 3 and -1 both give "?".
    const auto index = static_cast<std::size_t>(value);
    return index < N ? names[index] : std::string_view("?");
}

// E comes first because it cannot be deduced from the arguments; callers name it and N follows
// from the table.
template <class E, std::size_t N>
std::optional<E> Named(const std::array<std::string_view, N>& names, std::string_view text) {
    // The match is exact and case-sensitive, and its position is the value: "result" gives 2 in
    // kAdsLocations but 1 in kSongLocations.
    for (std::size_t i = 0; i < N; ++i) {
        if (names[i] == text) return static_cast<E>(i);
    }
    return std::nullopt;
}

}  // namespace

std::string_view Name(SongEvent value) { return NameIn(kSongEvents, value); }
std::string_view Name(AdsEvent value) { return NameIn(kAdsEvents, value); }
std::string_view Name(FnEvent value) { return NameIn(kFnEvents, value); }
std::string_view Name(GeneralEvent value) { return NameIn(kGeneralEvents, value); }
std::string_view Name(AdsLocation value) { return NameIn(kAdsLocations, value); }
std::string_view Name(SongLocation value) { return NameIn(kSongLocations, value); }
std::string_view Name(PlayType value) { return NameIn(kPlayTypes, value); }

std::optional<FnEvent> FnEventNamed(std::string_view text) { return Named<FnEvent>(kFnEvents, text); }
std::optional<AdsLocation> AdsLocationNamed(std::string_view text) { return Named<AdsLocation>(kAdsLocations, text); }
std::optional<SongLocation> SongLocationNamed(std::string_view text) {
    return Named<SongLocation>(kSongLocations, text);
}
std::optional<PlayType> PlayTypeNamed(std::string_view text) { return Named<PlayType>(kPlayTypes, text); }

}  // namespace mivo
