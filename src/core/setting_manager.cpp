#include "core/setting_manager.h"

#include <array>
#include <cassert>
#include <map>
#include <memory>

#include "core/log_level.h"
#include "platform/log/platform_log.h"
#include "platform/store/key_value_store.h"

namespace mivo {
namespace {

using DefaultsTable = std::map<SettingName, SettingValue>;

// The built-in defaults. Booleans are the integers 1 / 0. CandyThemeBase has no
// default (reads as off); LeftCharacter and RightCharacter get theirs from the
// shop at run time.
//
// Filled in place rather than move-assigned from a fresh table: built with GCC
// 12.2 at -O2, that assignment (then an array of optional tagged values) lost the
// Music entry; it did not with -fno-strict-aliasing or under the sanitizers.
void FillBuiltInDefaults(DefaultsTable& table) {
    // A default added at run time for a name with no entry below, such as LeftCharacter, would
    // survive a refill without this, since the assignments replace just the names they list.
    table.clear();
    // The literal's type becomes the default's tag, so the suffix matters: StartDelay is the float
    // 1.0, and SetInt(StartDelay, 1) does not match it and is stored.
    auto set = [&table](SettingName name, SettingValue value) { table.insert_or_assign(name, std::move(value)); };
    set(SettingName::Sound, 1);
    set(SettingName::Music, 1);
    set(SettingName::Vibration, 1);
    set(SettingName::StartDelay, 1.0f);
    set(SettingName::Theme, 1);
    set(SettingName::MoveSpeed, 6.5f);
    set(SettingName::TimeStep, 0.25f);
    set(SettingName::ScorePerStep, 3);
    set(SettingName::LaneOffset, 1.55f);
    set(SettingName::NoteScale, 1.0f);
    set(SettingName::Latency, 0);
    set(SettingName::InvincibleTime, 0);
    set(SettingName::CatHeightPercentage, 0.4f);
    // Three lives: a miss costs one and the song goes on; a first miss that ends the
    // song at once would leave a new player no room to learn.
    set(SettingName::LifeCount, 3);
    set(SettingName::RewindTime, 1.0f);
    set(SettingName::MaxCatScale, 1.2f);
    set(SettingName::ScaleTimeout, 0.5f);
    set(SettingName::MaxScaleHitCount, 5);
    set(SettingName::TweenTime, 0.5f);
    set(SettingName::ScaleCollider, 1);
    set(SettingName::TestSync, 0);
    set(SettingName::StacksPerScoreStep, 5);
    set(SettingName::TouchSensitivity, 3.5f);
    set(SettingName::LeftObjectColor, 0);
    set(SettingName::RightObjectColor, 1);
    set(SettingName::MissedNoteSpeedAccelerator, 4);
    set(SettingName::AdminMode, 0);
    set(SettingName::LeftCatSkin, 0);
    set(SettingName::RightCatSkin, 1);
    set(SettingName::EditorRequiredTouches, 2);
    set(SettingName::NativeFileBrowser, 0);
    set(SettingName::TutorialPassed, 0);
    set(SettingName::TutorialDuration, 10.0f);
    set(SettingName::RemoveAds, 0);
    set(SettingName::ShowPerformanceStats, 0);
    set(SettingName::ContentDirection, 2);
    set(SettingName::ShowDebugLogs, 0);
    set(SettingName::ShowSongTime, 0);
    set(SettingName::LogLevel, static_cast<int>(LogLevel::None));
    set(SettingName::PrintDebug, 0);
    set(SettingName::SongSelectionUx, 0);
    set(SettingName::UnlockAllItems, 0);
    set(SettingName::UnlockAllSongs, 0);
    set(SettingName::ShowGameUI, 1);
    set(SettingName::WeddingTheme, 0);
    set(SettingName::LagSimulator, 0);
    set(SettingName::Analytics, 1);
    set(SettingName::MusicVolume, 1.0f);
    set(SettingName::SoundVolume, 1.0f);
}

// Built on first use, lives until the process ends.
DefaultsTable& Defaults() {
    static DefaultsTable table = [] {
        DefaultsTable built;
        FillBuiltInDefaults(built);
        return built;
    }();
    return table;
}

// Indexes the array without a range check, so callers must have passed CheckKnown with the same
// name first.
const std::string& StorageKey(SettingName name) {
    static const std::array<std::string, kSettingNameCount> keys = [] {
        std::array<std::string, kSettingNameCount> out;
        // Slot i holds the text of the enumerator whose value is i. This relies on the enumeration
        // running from 0 without gaps; a gap would put "?" in its slot.
        for (int i = 0; i < kSettingNameCount; ++i) out[i] = std::string(SettingNameText(static_cast<SettingName>(i)));
        return out;
    }();
    return keys[static_cast<std::size_t>(name)];
}

// A SettingName outside the enumeration is a caller's bug: it would otherwise
// read or write a key no one else uses.
bool CheckKnown(SettingName name, const char* operation) {
    if (IsKnownSettingName(name)) return true;
    PlatformLog::Error(std::string("SettingManager::") + operation + ": unknown setting " +
                       std::to_string(static_cast<int>(name)));
    // Stops a debug build at the bad call. With NDEBUG the assert vanishes, and the caller gets
    // false and falls back to a neutral result or does nothing.
    assert(false && "SettingName outside the enumeration");
    return false;
}

// Null when the setting has no default.
const SettingValue* DefaultOf(SettingName name) {
    // The pointer returned below aims into the live table: replacing that setting's default
    // changes the value it points to, and clearing the table leaves it dangling. Use it at once,
    // don't keep it.
    const DefaultsTable& table = Defaults();
    const auto it = table.find(name);
    return it == table.end() ? nullptr : &it->second;
}

// Not owned: nothing here deletes it.
KeyValueStore* g_store = nullptr;
std::unique_ptr<KeyValueStore> g_memoryStandIn;

}  // namespace

void SettingManager::UseStore(KeyValueStore* store) { g_store = store; }

KeyValueStore& SettingManager::Store() {
    if (g_store) return *g_store;
    if (!g_memoryStandIn) {
        PlatformLog::Warning("SettingManager: no store installed; settings are kept in memory and will not persist");
        g_memoryStandIn = KeyValueStore::OpenInMemory();
    }
    return *g_memoryStandIn;
}

int SettingManager::GetInt(SettingName key) {
    if (!CheckKnown(key, "GetInt")) return 0;
    // The default may be of another type: GetInt(MoveSpeed) with the default 6.5 gets the fallback
    // 6, as a tie rounds to the even number.
    const int fallback = GetIntDefault(key);
    if (!g_store && !g_memoryStandIn) return fallback;  // nothing was ever written
    return Store().GetInt(StorageKey(key), fallback);
}

float SettingManager::GetFloat(SettingName key) {
    if (!CheckKnown(key, "GetFloat")) return 0.0f;
    const float fallback = GetFloatDefault(key);
    if (!g_store && !g_memoryStandIn) return fallback;
    return Store().GetFloat(StorageKey(key), fallback);
}

std::string SettingManager::GetString(SettingName key) {
    if (!CheckKnown(key, "GetString")) return {};
    std::string fallback = GetStringDefault(key);
    if (!g_store && !g_memoryStandIn) return fallback;
    return Store().GetString(StorageKey(key), fallback);
}

// Any other integer reads as off, including 2. A float default is rounded first, so TimeStep's
// 0.25 becomes 0 and reads as off.
bool SettingManager::GetBool(SettingName key) { return GetInt(key) == 1; }

void SettingManager::SetInt(SettingName key, int value) {
    if (!CheckKnown(key, "SetInt")) return;
    // True means the key has just been deleted, so storing now would pin the player to today's
    // default. With the default 3, SetInt(LifeCount, 3) removes the key and SetInt(LifeCount, 5)
    // stores 5.
    if (CheckDefaultValue(key, SettingValue(value))) return;
    Store().SetInt(StorageKey(key), value);
}

void SettingManager::SetFloat(SettingName key, float value) {
    if (!CheckKnown(key, "SetFloat")) return;
    // The comparison is exact, with no tolerance: a value a hair away from 6.5 is stored for
    // MoveSpeed, and NaN never matches.
    if (CheckDefaultValue(key, SettingValue(value))) return;
    Store().SetFloat(StorageKey(key), value);
}

void SettingManager::SetString(SettingName key, const std::string& value) {
    if (!CheckKnown(key, "SetString")) return;
    // Text matches only a text default: "3" for LifeCount differs from the integer 3 and is
    // stored.
    if (CheckDefaultValue(key, SettingValue(value))) return;
    Store().SetString(StorageKey(key), value);
}

void SettingManager::SetBool(SettingName key, bool isOn) { SetInt(key, isOn ? 1 : 0); }

int SettingManager::GetIntDefault(SettingName key) {
    if (!CheckKnown(key, "GetIntDefault")) return 0;
    const SettingValue* value = DefaultOf(key);
    if (!value) return 0;
    bool ok = true;
    const int converted = value->ToInt(&ok);
    // Only text can fail to convert, which is why the message can use AsString(). The text "6.5"
    // fails because parsing stops at the point, while the float 6.5 rounds to 6 without a warning.
    if (!ok) {
        PlatformLog::Warning("SettingManager: default of " + StorageKey(key) + " (\"" + value->AsString() +
                             "\") is not a whole number; read as 0");
    }
    return converted;
}

float SettingManager::GetFloatDefault(SettingName key) {
    if (!CheckKnown(key, "GetFloatDefault")) return 0.0f;
    const SettingValue* value = DefaultOf(key);
    if (!value) return 0.0f;
    bool ok = true;
    const float converted = value->ToFloat(&ok);
    if (!ok) {
        PlatformLog::Warning("SettingManager: default of " + StorageKey(key) + " (\"" + value->AsString() +
                             "\") is not a number; read as 0");
    }
    return converted;
}

std::string SettingManager::GetStringDefault(SettingName key) {
    if (!CheckKnown(key, "GetStringDefault")) return {};
    const SettingValue* value = DefaultOf(key);
    return value ? value->ToText() : std::string();
}

void SettingManager::SetDefault(SettingName key, SettingValue value) {
    if (!CheckKnown(key, "SetDefault")) return;
    // Straight to the platform log: this line must show whatever the game's log
    // level is, since the log level itself is one of the defaults set here.
    PlatformLog::Info("SetDefault:" + StorageKey(key) + "=" + value.ToText());
    // Must come after the log line, because the value is moved from here. Listeners of
    // OnSettingsChanged are not told.
    Defaults().insert_or_assign(key, std::move(value));
}

bool SettingManager::CheckDefaultValue(SettingName key, const SettingValue& value) {
    if (!CheckKnown(key, "CheckDefaultValue")) return false;
    const SettingValue* current = DefaultOf(key);
    // Type is compared along with value, so a float 3.0 does not match the integer default 3.
    if (!current || !(*current == value)) return false;
    Store().DeleteKey(StorageKey(key));
    return true;
}

const std::vector<std::string>& SettingManager::GetDropdownOptions(SettingName key) {
    static const std::vector<std::string> none;
    // Position i is the label of level i, so a stored LogLevel can index the list directly.
    static const std::vector<std::string> logLevels = [] {
        std::vector<std::string> names;
        for (int i = 0; i < kLogLevelCount; ++i) names.emplace_back(LogLevelName(static_cast<LogLevel>(i)));
        return names;
    }();
    // No name check is needed: a value outside the enumeration falls to the empty list. The labels
    // line up with the stored index, so Theme's default 1 shows "Ice Cream".
    switch (key) {
        case SettingName::Theme: return themes;
        case SettingName::LeftObjectColor:
        case SettingName::RightObjectColor: return objectColors;
        case SettingName::LeftCatSkin:
        case SettingName::RightCatSkin: return CharacterSkinNames();
        case SettingName::ContentDirection: return contentDirections;
        case SettingName::LogLevel: return logLevels;
        default: return none;
    }
}

void SettingManager::SaveAll() {
    // Save() logs its own Error line on failure and keeps the changes pending.
    Store().Save();
}

// The event carries no data, so listeners must read the settings again. The setters don't raise it
// themselves.
void SettingManager::ApplySettings() { OnSettingsChanged.Raise(); }

namespace {

// Parallel lists: the same index in both means the same cat. Nothing checks that their lengths
// agree.
struct CharacterSkins {
    std::vector<std::string> ids;
    std::vector<std::string> names;
};

CharacterSkins& Skins() {
    static CharacterSkins skins;
    return skins;
}

}  // namespace

void SettingManager::SetCharacterSkins(std::vector<std::string> ids, std::vector<std::string> names) {
    // Replaces the contents of the same two vectors, so references from the getters stay valid and
    // show the new lists, but iterators and element references taken earlier do not. Stored skin
    // indexes are left as they are.
    Skins() = CharacterSkins{std::move(ids), std::move(names)};
}
const std::vector<std::string>& SettingManager::CharacterSkinIds() { return Skins().ids; }
const std::vector<std::string>& SettingManager::CharacterSkinNames() { return Skins().names; }

// An installed store, its stored values and the event's listeners are left untouched, so a test
// must reset those itself.
void SettingManager::ResetDefaultsForTests() {
    FillBuiltInDefaults(Defaults());
    Skins() = {};
    g_memoryStandIn.reset();
}

}  // namespace mivo
