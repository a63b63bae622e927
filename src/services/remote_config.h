#pragma once
// Remote configuration: values the operators of the game change without a new
// release. They are the defaults of seven settings (a player's own stored value
// always wins over them) and the ads manager's three interstitial cappings.
//
// Once per start (Initialize, the splash's start-up step):
//   1. the defaults are registered: the settings store's current defaults for the
//      seven settings, the table's own values for the rest;
//   2. the document (a JSON object of the keys, e.g. {"max_life": 3,
//      "gameplay_speed": 7.0}) is fetched from the source's http(s) address on a
//      worker thread; a document fetched from the same address less than 7 days
//      ago is served from the store instead. A file source is read at once, on
//      the main thread, on every start (a person testing a document edits it
//      between runs). No source (the default build) fetches nothing and reads no
//      cache;
//   3. activation: the fetched document, else the last good one of the same
//      source from the store (even an old one), else the registered defaults;
//   4. the values are applied as the settings' new defaults, IsReady() becomes
//      true, OnReady is raised and the catalogue chooses its song again.
// A fetch from an address never holds a frame; steps 3 and 4 run on the main
// thread at the start of the frame after it finished.
//
// Every value is checked against its key's range before it is used (see
// remote_value_rules.h): a bad one is ignored with a Warning naming the key, and
// the key keeps its registered default.
//
// The tuning values the note field and the cats read (note speed, lives, touch
// sensitivity, lane offset, cat height) never change during a song: values that
// arrive mid-song are handed to the settings store once that song is over, so
// they apply from the next one (see song_tuning_hand_over.h).
//
// One per engine, on an app-wide object kept across scene loads; Instance()
// finds it. The static getters answer from it, or from the registered defaults
// of an empty store when there is none (tests, tools), so callers such as the ads
// manager need no null check. Main thread only, except where said.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "services/http/http_client.h"
#include "services/remote_config_fetch.h"
#include "services/remote_value.h"

namespace mivo {

class SongTuningHandOver;

class RemoteConfig : public Component {
public:
    // --- Keys -----------------------------------------------------------------
    static constexpr const char* OBJECT_THEME = "object_theme";
    static constexpr const char* CONTENT_DIRECTION = "content_direction";
    static constexpr const char* GAME_SPEED = "gameplay_speed";
    static constexpr const char* MAX_LIFE = "max_life";
    static constexpr const char* TOUCH_SENSITIVITY = "touch_sensitivity";
    static constexpr const char* LANE_OFF_SET = "lane_offset";
    static constexpr const char* CHARACTER_POSITION = "character_position";
    static constexpr const char* SONG_CONTROL = "song_control";
    static constexpr const char* FS_CAPPING_LAST_FS = "fs_capping_from_last_fs";
    static constexpr const char* FS_CAPPING_LAST_RW = "fs_capping_from_last_rw";
    static constexpr const char* FS_CAPPING_SONG_START = "fs_capping_from_song_start";
    // Named for the operators' tools; neither registered nor read.
    static constexpr const char* LEFT_CHARACTER_SKIN = "left_character_skin";
    static constexpr const char* RIGHT_CHARACTER_SKIN = "right_character_skin";
    static constexpr const char* LEFT_OBJECT_COLOR = "left_object_color";
    static constexpr const char* RIGHT_OBJECT_COLOR = "right_object_color";

    // The raw remote "content_direction", written on every application.
    static constexpr const char* REMOTE_CONTENT_DIRECTION = "remote_content_direction";
    // The last good document with its source and fetch time (one JSON text).
    static constexpr const char* CACHE_KEY = "remote_config_cache";
    static constexpr std::int64_t kCacheExpirySeconds = 7 * 24 * 60 * 60;

    RemoteConfig();
    ~RemoteConfig() override;

    // The live one of the running engine, or null.
    static RemoteConfig* Instance();

    // --- Reads (any time; see above for "no instance") --------------------------
    // The active value as a 64-bit integer, narrowed to 32 bits. Active values
    // are range-checked, so the narrowing never wraps.
    static int GetIntConfig(std::string_view key);
    static float GetFloatConfig(std::string_view key);
    static std::string GetStringConfig(std::string_view key);
    static bool GetBoolConfig(std::string_view key);
    // The registered default, or nullopt for a key that is not registered.
    static std::optional<RemoteValue> GetDefault(std::string_view key);
    // True once the values of this start have been activated and applied.
    static bool IsReady();

    // Raised on the main thread when IsReady() becomes true.
    static inline Event<> OnReady;

    // --- Set-up, before Initialize ----------------------------------------------
    // An http:// or https:// address, or a file path; empty: nothing is fetched
    // and the registered defaults stay (the game plays as it always did).
    void UseSource(std::string source);
    const std::string& Source() const { return m_source; }
    // Seconds since 1970 for the cache's age (tests pass a fake clock).
    void UseWallClock(std::function<std::int64_t()> nowSeconds);
    // The HTTP limits of the fetch (tests shorten the timeout).
    void UseHttpOptions(HttpOptions options);

    // Registers, fetches, activates and applies, as described above. Once per
    // start: a second call logs a Warning and does nothing.
    void Initialize();

    // A fetch's thread is still at work (its outcome comes in a later frame).
    bool Fetching() const { return m_fetch && !m_fetch->Finished(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct CachedDocumentText {
        std::string source;
        std::int64_t fetchedAt = 0;
        std::string text;
    };
    void OnFetched(RemoteFetchOutcome outcome);
    void Activate(std::optional<nlohmann::json> document);
    void ApplyRemoteConfig();
    std::optional<CachedDocumentText> CachedDocument() const;
    std::optional<std::string> FreshCachedDocument() const;
    void WriteCache(const std::string& document);
    const RemoteValue* Active(std::string_view key) const;
    static const RemoteValue* Lookup(std::string_view key);

    Subscription m_provided;
    std::string m_source;
    std::function<std::int64_t()> m_now;
    HttpOptions m_httpOptions;
    bool m_initialized = false;
    bool m_ready = false;
    std::vector<std::pair<std::string, RemoteValue>> m_defaults;
    std::map<std::string, RemoteValue, std::less<>> m_active;
    std::unique_ptr<RemoteConfigFetch> m_fetch;
    std::unique_ptr<SongTuningHandOver> m_handOver;
};

}  // namespace mivo
