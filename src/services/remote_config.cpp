/*
 * Merges a remote JSON document over the built-in defaults, hands the result to the settings store
 * and answers typed reads of it. Initialize copies the defaults into both m_defaults and m_active,
 * then takes one route: no source, a local file, a recent cached document or a fetch. Each route
 * leads to Activate, which overlays the values that pass their rule, applies them, marks the
 * object ready and raises OnReady. The static getters share Lookup and ReadAs, and
 * ApplyRemoteConfig reads through them too. Awake has to run before Initialize, because it
 * supplies the clock and the hand-over.
 */
#include "services/remote_config.h"

#include <cmath>
#include <limits>
#include <utility>

#include <nlohmann/json.hpp>

#include "catalogue/song_manager.h"
#include "core/setting_manager.h"
#include "platform/engine/component_service.h"
#include "platform/store/key_value_store.h"
#include "platform/log/platform_log.h"
#include "platform/services/wall_clock.h"
#include "services/remote_config_fetch.h"
#include "services/remote_value_rules.h"
#include "services/song_tuning_hand_over.h"

namespace mivo {

namespace {

using DefaultList = std::vector<std::pair<std::string, RemoteValue>>;

// In the order of registration; the first seven follow the settings store's
// defaults of the moment.
DefaultList BuildDefaults() {
    const auto whole = [](SettingName setting) { return RemoteValue(std::int64_t{SettingManager::GetIntDefault(setting)}); };
    // Through the float's shortest text, so 1.55f registers as 1.55, not 1.5499999523.
    const auto number = [](SettingName setting) {
        return RemoteValue(std::stod(SettingValue(SettingManager::GetFloatDefault(setting)).ToText()));
    };
    return {
        {RemoteConfig::OBJECT_THEME, whole(SettingName::Theme)},
        {RemoteConfig::CONTENT_DIRECTION, whole(SettingName::ContentDirection)},
        {RemoteConfig::GAME_SPEED, number(SettingName::MoveSpeed)},
        {RemoteConfig::MAX_LIFE, whole(SettingName::LifeCount)},
        {RemoteConfig::TOUCH_SENSITIVITY, number(SettingName::TouchSensitivity)},
        {RemoteConfig::LANE_OFF_SET, number(SettingName::LaneOffset)},
        {RemoteConfig::CHARACTER_POSITION, number(SettingName::CatHeightPercentage)},
        {RemoteConfig::SONG_CONTROL, RemoteValue(std::string("[]"))},
        {RemoteConfig::FS_CAPPING_LAST_FS, RemoteValue(std::int64_t{15})},
        {RemoteConfig::FS_CAPPING_LAST_RW, RemoteValue(std::int64_t{10})},
        {RemoteConfig::FS_CAPPING_SONG_START, RemoteValue(std::int64_t{10})},
    };
}

// A long text (the song control list can be most of a megabyte) is logged by its start.
std::string Shown(std::string text) {
    constexpr std::size_t kLoggedLength = 200;
    if (text.size() <= kLoggedLength) return text;
    return text.substr(0, kLoggedLength) + "... (" + std::to_string(text.size()) + " characters)";
}

std::string Quoted(std::string_view key) { return "\"" + std::string(key) + "\""; }

// Each unit is used until two of the next one are reached, and the division drops the remainder:
// 119 gives "119 s", 120 gives "2 min", 7199 gives "119 min" and 172800 gives "2 days". So the
// text never has to say "1 days".
std::string AgeText(std::int64_t seconds) {
    if (seconds < 120) return std::to_string(seconds) + " s";
    if (seconds < 2 * 3600) return std::to_string(seconds / 60) + " min";
    if (seconds < 2 * 86400) return std::to_string(seconds / 3600) + " h";
    return std::to_string(seconds / 86400) + " days";
}

// The conversions of a typed remote-configuration service; nullopt when the
// value cannot be read as the asked type.
std::optional<std::int64_t> AsWhole(const RemoteValue& value) {
    if (const auto* whole = std::get_if<std::int64_t>(&value)) return *whole;
    if (const auto* number = std::get_if<double>(&value)) {
        // llround has no defined result outside the 64-bit range, so NaN, infinities and anything
        // beyond 9.0e18 (just under the limit of about 9.22e18) are refused first.
        if (!std::isfinite(*number) || std::abs(*number) > 9.0e18) return std::nullopt;
        // Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3.
        return static_cast<std::int64_t>(std::llround(*number));
    }
    if (const auto* truth = std::get_if<bool>(&value)) return *truth ? 1 : 0;
    const std::string& text = std::get<std::string>(value);
    std::int64_t parsed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // The whole text must be one number: "12" is read, while "12px", "1.5", " 12" and the empty
    // text give nullopt.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return parsed;
}

// Unlike AsWhole, this reads the text "1.5". stod reports text without a number, or one out of
// range, by throwing, which becomes nullopt here so that ReadAs can fall back.
std::optional<double> AsNumber(const RemoteValue& value) {
    if (const auto* number = std::get_if<double>(&value)) return *number;
    if (const auto* whole = std::get_if<std::int64_t>(&value)) return static_cast<double>(*whole);
    if (const auto* truth = std::get_if<bool>(&value)) return *truth ? 1.0 : 0.0;
    try {
        std::size_t used = 0;
        const std::string& text = std::get<std::string>(value);
        const double parsed = std::stod(text, &used);
        // stod stops quietly at the first character it cannot use; comparing the count refuses
        // "1.5x" instead of reading it as 1.5.
        if (used != text.size()) return std::nullopt;
        return parsed;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Cannot fail, so a text read falls back only when the key itself is unknown.
std::string AsText(const RemoteValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    return RemoteValueText(value);
}

// The texts are matched exactly, so "True" or "yes" is not a truth value.
std::optional<bool> AsTruth(const RemoteValue& value) {
    if (const auto* truth = std::get_if<bool>(&value)) return *truth;
    if (const auto* whole = std::get_if<std::int64_t>(&value)) return *whole != 0;
    if (const auto* text = std::get_if<std::string>(&value)) {
        if (*text == "true" || *text == "1") return true;
        if (*text == "false" || *text == "0") return false;
        return std::nullopt;
    }
    // Only a double gets here; it has no reading as a truth value, not even 0.0 or 1.0.
    return std::nullopt;
}

// The result points into the given list and is valid only while that list is unchanged; null means
// the key is not in it.
const RemoteValue* FindIn(const DefaultList& values, std::string_view key) {
    for (const auto& [name, value] : values) {
        if (name == key) return &value;
    }
    return nullptr;
}

// With no live instance: the defaults as an empty store would register them.
const DefaultList& StandInDefaults() {
    // Static because Lookup returns a pointer into the list, and per thread so that two threads do
    // not overwrite each other's copy. Each call rebuilds it, which ends the life of pointers
    // taken from the previous call on the same thread.
    static thread_local DefaultList defaults;
    defaults = BuildDefaults();
    return defaults;
}


}  // namespace

// Both are defined here, not in the header, because the unique_ptr to SongTuningHandOver needs the
// complete type, which the header only forward-declares.
RemoteConfig::RemoteConfig() = default;
RemoteConfig::~RemoteConfig() = default;

RemoteConfig* RemoteConfig::Instance() { return LiveService<RemoteConfig>(); }

void RemoteConfig::Awake() {
    // A refused copy returns before it gets a clock or a hand-over, so nothing may be initialized
    // on it.
    if (!ProvideSelf(*this, m_provided)) {
        PlatformLog::Warning("RemoteConfig: a second copy destroys itself");
        GetGameObject().GetWorld().Destroy(GetGameObject());
        return;
    }
    // Overwrites whatever clock was set before, so UseWallClock takes effect only when called
    // after Awake.
    m_now = WallClockSeconds;
    m_handOver = std::make_unique<SongTuningHandOver>();
}

void RemoteConfig::OnDestroy() {
    m_fetch.reset();  // cancels a transfer under way and joins its thread
    // Released after the fetch: once that is gone no outcome can reach ApplyRemoteConfig, which
    // uses the hand-over.
    m_handOver.reset();
    m_provided.Reset();
}

void RemoteConfig::UseSource(std::string source) { m_source = std::move(source); }

void RemoteConfig::UseWallClock(std::function<std::int64_t()> nowSeconds) {
    // An empty function is ignored, so the clock in place stays callable.
    if (nowSeconds) m_now = std::move(nowSeconds);
}

// Initialize copies these options into the fetch, so a later change does not reach a transfer
// already started. The fetch also replaces the cancel pointer with its own flag.
void RemoteConfig::UseHttpOptions(HttpOptions options) { m_httpOptions = options; }

// --- Reads ---------------------------------------------------------------------

const RemoteValue* RemoteConfig::Active(std::string_view key) const {
    const auto found = m_active.find(key);
    return found != m_active.end() ? &found->second : nullptr;
}

const RemoteValue* RemoteConfig::Lookup(std::string_view key) {
    // An instance counts only once Initialize has begun; until then m_active is empty and would
    // make every key look unknown.
    if (const RemoteConfig* config = Instance(); config && config->m_initialized) return config->Active(key);
    return FindIn(StandInDefaults(), key);
}

namespace {

// Tries the active value, then the registered default, then `fallback`, and logs an error as soon
// as the first step fails. GetIntConfig on "song_control" with its default "[]" shows the full
// path: "[]" is no whole number, the error is logged, the registered default is the same "[]", and
// the caller gets 0.
template <class T, class Convert>
T ReadAs(std::string_view key, const RemoteValue* value, const char* getter, const char* kind, Convert convert,
         T fallback) {
    if (value) {
        if (const auto converted = convert(*value)) return static_cast<T>(*converted);
    }
    std::string error = value ? "the value " + Shown(RemoteValueText(*value)) + " cannot be read as " + kind : "no such key";
    PlatformLog::Error(std::string("RemoteConfig ") + getter + " Exception:" + std::string(key) + " error=" + error);
    // `value` must not be used from here on: without an initialized instance GetDefault rebuilds
    // the list it points into. That is why the error text is composed first.
    if (const std::optional<RemoteValue> registered = RemoteConfig::GetDefault(key)) {
        if (const auto converted = convert(*registered)) return static_cast<T>(*converted);
    }
    return fallback;
}

}  // namespace

int RemoteConfig::GetIntConfig(std::string_view key) {
    // Adds the 32-bit limit to AsWhole, so 3000000000 counts as unreadable and ReadAs moves on to
    // the registered default.
    const auto narrowed = [](const RemoteValue& value) -> std::optional<std::int64_t> {
        const std::optional<std::int64_t> whole = AsWhole(value);
        // Active values are range-checked; anything else that does not fit is an error, not a wrap.
        if (!whole || *whole < std::numeric_limits<int>::lowest() || *whole > std::numeric_limits<int>::max()) {
            return std::nullopt;
        }
        return whole;
    };
    return ReadAs<int>(key, Lookup(key), "GetInt", "a 32-bit whole number", narrowed, 0);
}

float RemoteConfig::GetFloatConfig(std::string_view key) {
    return ReadAs<float>(key, Lookup(key), "GetFloat", "a number", AsNumber, 0.0f);
}

std::string RemoteConfig::GetStringConfig(std::string_view key) {
    return ReadAs<std::string>(
        key, Lookup(key), "GetString", "a text", [](const RemoteValue& value) { return std::optional(AsText(value)); },
        std::string());
}

bool RemoteConfig::GetBoolConfig(std::string_view key) {
    return ReadAs<bool>(key, Lookup(key), "GetBool", "a truth value", AsTruth, false);
}

std::optional<RemoteValue> RemoteConfig::GetDefault(std::string_view key) {
    const RemoteConfig* config = Instance();
    const DefaultList& defaults = config && config->m_initialized ? config->m_defaults : StandInDefaults();
    if (const RemoteValue* value = FindIn(defaults, key)) return *value;
    return std::nullopt;
}

bool RemoteConfig::IsReady() {
    const RemoteConfig* config = Instance();
    return config && config->m_ready;
}

// --- The sequence -------------------------------------------------------------------

void RemoteConfig::Initialize() {
    if (m_initialized) {
        PlatformLog::Warning("RemoteConfig: Initialize runs once per start; this call is ignored");
        return;
    }
    // Set before any route is taken: the file and cache routes activate inside this very call, and
    // ApplyRemoteConfig reads through the static getters, which look at m_active only when this is
    // true.
    m_initialized = true;
    // Taken once, before ApplyRemoteConfig changes the settings' defaults; a list built later
    // could present remote values as the registered ones.
    m_defaults = BuildDefaults();
    m_active.clear();
    // Every key starts at its default, so activation only has to overwrite the keys whose remote
    // value is accepted.
    for (const auto& [key, value] : m_defaults) m_active.emplace(key, value);

    if (m_source.empty()) {
        PlatformLog::Info("RemoteConfig: no source is set; the built-in defaults stay");
        // Activation still runs without a document, so that the defaults are applied and listeners
        // of OnReady are called.
        Activate(std::nullopt);
        return;
    }
    // The file route also passes through OnFetched, so a good file is cached and a later
    // unreadable one falls back to it.
    if (!IsRemoteAddress(m_source)) {
        // A local document is read at once, on every start, so a person editing it
        // sees each change; it is small (capped) and the start-up screen is showing.
        OnFetched(ReadRemoteFile(m_source, m_httpOptions.maxBodyBytes));
        return;
    }
    // A cached document goes straight to Activate, not through OnFetched, which would stamp it
    // with a new fetch time and keep it from ever expiring. One that no longer parses falls
    // through to the fetch.
    if (const std::optional<std::string> fresh = FreshCachedDocument()) {
        RemoteFetchOutcome cached = ParseRemoteDocument(*fresh);
        if (cached.document) {
            Activate(std::move(cached.document));
            return;
        }
    }
    PlatformLog::Info("RemoteConfig: fetching " + m_source);
    // The callback holds a bare `this` and runs in a later frame, so it checks this token before
    // touching the object.
    std::weak_ptr<const bool> alive = GetGameObject().AliveToken();
    m_fetch = std::make_unique<RemoteConfigFetch>(m_source, m_httpOptions, GetEngine().MainThread().Poster(),
                                                  [this, alive](RemoteFetchOutcome outcome) {
                                                      if (!alive.expired()) OnFetched(std::move(outcome));
                                                  });
}

void RemoteConfig::OnFetched(RemoteFetchOutcome outcome) {
    if (outcome.document) {
        PlatformLog::Info("RemoteConfig: fetched " + m_source);
        // Keeps the text as fetched, not the checked values, so the rules are applied again
        // whenever it is read back. It must come before Activate, whose Save commits it.
        WriteCache(outcome.text);
        Activate(std::move(outcome.document));
        return;
    }
    // Asks for the cached document of any age: when the fetch has failed, a month-old one is still
    // preferred to the defaults.
    std::optional<CachedDocumentText> cached = CachedDocument();
    std::optional<nlohmann::json> fallback;
    if (cached) fallback = ParseRemoteDocument(cached->text).document;
    if (fallback) {
        PlatformLog::Warning("RemoteConfig: " + outcome.problem + "; using the document cached " +
                             AgeText(m_now() - cached->fetchedAt) + " ago");
    } else {
        PlatformLog::Warning("RemoteConfig: " + outcome.problem + "; no document is cached, the defaults stay");
    }
    Activate(std::move(fallback));
}

void RemoteConfig::Activate(std::optional<nlohmann::json> document) {
    if (document) {
        for (const auto& [key, value] : document->items()) {
            const RemoteValueRule* rule = FindRemoteValueRule(key);
            if (!rule) {
                PlatformLog::Warning("RemoteConfig: " + Quoted(key) + " is not one of the game's keys; ignored");
                continue;
            }
            RemoteValueCheck check = CheckRemoteValue(*rule, value);
            if (!check.value) {
                // The default is dereferenced without a test, so every key that has a rule must
                // also be registered in BuildDefaults.
                PlatformLog::Warning("RemoteConfig: " + Quoted(key) + " = " + Shown(value.dump()) + " " + check.problem +
                                     "; it keeps " + RemoteValueText(*FindIn(m_defaults, key)));
                continue;
            }
            m_active[key] = std::move(*check.value);
        }
    }
    // The order matters to listeners: when OnReady is raised the settings are already applied and
    // IsReady() answers true. The song is loaded last, after the song list and the listeners have
    // had their turn.
    ApplyRemoteConfig();
    m_ready = true;
    OnReady.Raise();
    if (SongManager* songs = SongManager::Instance()) songs->LoadCurrentSong();
}

void RemoteConfig::ApplyRemoteConfig() {
    PlatformLog::Info("ApplyRemoteConfig");
    for (const auto& [key, unused] : m_defaults) PlatformLog::Info(key + "=" + Shown(GetStringConfig(key)));

    m_handOver->SetDefault(SettingName::MoveSpeed, GetFloatConfig(GAME_SPEED));
    m_handOver->SetDefault(SettingName::LifeCount, GetIntConfig(MAX_LIFE));
    m_handOver->SetDefault(SettingName::TouchSensitivity, GetFloatConfig(TOUCH_SENSITIVITY));
    m_handOver->SetDefault(SettingName::LaneOffset, GetFloatConfig(LANE_OFF_SET));
    m_handOver->SetDefault(SettingName::CatHeightPercentage, GetFloatConfig(CHARACTER_POSITION));

    KeyValueStore& store = SettingManager::Store();
    const int direction = GetIntConfig(CONTENT_DIRECTION);
    // The raw value is stored even when the check below refuses it as a song list.
    store.SetInt(REMOTE_CONTENT_DIRECTION, direction);
    store.Save();
    // The last direction (every song at once) is the player's own choice only.
    const int directions = static_cast<int>(SettingManager::contentDirections.size());
    // With four directions, for example, 0 to 2 are accepted and 3, the last, is refused.
    if (direction >= 0 && direction <= directions - 2) {
        SettingManager::SetDefault(SettingName::ContentDirection, direction);
    } else {
        PlatformLog::Warning("RemoteConfig: " + Quoted(CONTENT_DIRECTION) + " = " + std::to_string(direction) +
                             " is not a song list a remote value may choose (0 to " + std::to_string(directions - 2) +
                             "); the song list stays");
    }
    const int theme = GetIntConfig(OBJECT_THEME);
    // A theme outside the list leaves the current default in place.
    if (theme >= 0 && theme < static_cast<int>(SettingManager::themes.size())) {
        SettingManager::SetDefault(SettingName::Theme, theme);
    }
}

// --- The cache ---------------------------------------------------------------------

std::optional<RemoteConfig::CachedDocumentText> RemoteConfig::CachedDocument() const {
    KeyValueStore& store = SettingManager::Store();
    if (!store.HasKey(CACHE_KEY)) return std::nullopt;
    try {
        const nlohmann::json cache = nlohmann::json::parse(store.GetString(CACHE_KEY));
        // A missing field or one of the wrong type throws like malformed JSON does, so the handler
        // below covers all three and the entry counts as absent.
        CachedDocumentText cached{cache.at("source").get<std::string>(), cache.at("fetched_at").get<std::int64_t>(),
                                  cache.at("document").get<std::string>()};
        // A document of another source is not this source's last word.
        if (cached.source != m_source) return std::nullopt;
        return cached;
    } catch (const nlohmann::json::exception& error) {
        PlatformLog::Warning(std::string("RemoteConfig: the cached document cannot be read (") + error.what() +
                             "); it is ignored");
        return std::nullopt;
    }
}

std::optional<std::string> RemoteConfig::FreshCachedDocument() const {
    std::optional<CachedDocumentText> cached = CachedDocument();
    if (!cached) return std::nullopt;
    const std::int64_t age = m_now() - cached->fetchedAt;
    // A clock set back before the fetch cannot vouch for the document's age.
    if (age < 0 || age >= kCacheExpirySeconds) {
        PlatformLog::Info("RemoteConfig: the cached document is " + (age < 0 ? std::string("from the future")
                                                                             : AgeText(age) + " old") +
                          "; fetching again");
        return std::nullopt;
    }
    PlatformLog::Info("RemoteConfig: using the document fetched " + AgeText(age) + " ago from " + m_source);
    return std::move(cached->text);
}

void RemoteConfig::WriteCache(const std::string& document) {
    // The document is stored as a string inside the JSON, so reading it back takes two parses:
    // CachedDocument opens the wrapper and ParseRemoteDocument the text within.
    const nlohmann::json cache = {{"source", m_source}, {"fetched_at", m_now()}, {"document", document}};
    // Saved with the content direction when the values are applied, in the same frame:
    // one commit, not two.
    SettingManager::Store().SetString(CACHE_KEY, cache.dump());
}

}  // namespace mivo
