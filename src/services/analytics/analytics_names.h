#pragma once
// The analytics vocabulary. Each value's name is the text the events carry
// ("song_start", "fullads_show", "fn_song_ap", "result"): the servers and the
// dashboards read these names, so never rename one; the numbers are kept too.

#include <cstdint>
#include <optional>
#include <string_view>

namespace mivo {

enum class SongEvent : std::int32_t {
    song_start = 0, song_end = 1, song_result = 2, song_fail = 3, song_revive = 4, me_start = 5,
    me_result = 6, song_revive_impression = 7, song_click = 8, song_ap = 9, song_unlock = 10,
};

enum class AdsEvent : std::int32_t {
    fullads_request = 0, fullads_request_failed = 1, fullads_request_success = 2, fullads_show_ready = 3,
    fullads_show_notready = 4, fullads_show = 5, fullads_show_failed = 6, fullads_finish = 7,
    fullads_click = 8, videoads_show_ready = 9, videoads_show_notready = 10, videoads_show = 11,
    videoads_show_failed = 12, videoads_finish = 13, videoads_click = 14,
    bannerads_click = 15,  // the game shows no banners: never sent
};

enum class FnEvent : std::int32_t {
    fn_loading_start = 0, fn_loading_end = 1, fn_song_start_tutorial = 2, fn_song_end_tutorial = 3,
    fn_song_ap = 4, fn_song_revive = 5, fn_song_revive_impression = 6, fn_song_result = 7,
    fn_song_15s = 8, fn_song_30s = 9, fn_song_45s = 10, fn_song_fail = 11, fn_song_unlock_1 = 12,
    fn_song_unlock_2 = 13,
};

// Only the first three are sent; the others name moments of screens to come.
enum class GeneralEvent : std::int32_t {
    character_tap = 0, character_swipe = 1, character_select = 2, progression_item_show = 3,
    progression_item_unlock = 4, shop_item_ad_click = 5, shop_item_unlock = 6,
};

enum class AdsLocation : std::int32_t {
    home = 0, discover = 1, result = 2, loading = 3, gameplay = 4, revive = 5, setting = 6, login = 7,
    leaderboard = 8, shop = 9,
};

enum class SongLocation : std::int32_t { home = 0, result = 1, others = 2 };

enum class PlayType : std::int32_t { home = 0, replay = 1, tutorial = 2, recommended_result = 3 };

std::string_view Name(SongEvent value);
std::string_view Name(AdsEvent value);
std::string_view Name(FnEvent value);
std::string_view Name(GeneralEvent value);
std::string_view Name(AdsLocation value);
std::string_view Name(SongLocation value);
std::string_view Name(PlayType value);

// The value whose name is `text`; none for any other text. The state machine
// and the splash name their locations and funnel steps as text.
std::optional<FnEvent> FnEventNamed(std::string_view text);
std::optional<AdsLocation> AdsLocationNamed(std::string_view text);
std::optional<SongLocation> SongLocationNamed(std::string_view text);
std::optional<PlayType> PlayTypeNamed(std::string_view text);

}  // namespace mivo
