/*
 * Pins down how a setting's value is found and saved: a stored value of the asked type wins, and
 * otherwise the current default is converted to that type. Defaults start from a built-in table
 * and can be replaced at run time, while writes go to the installed store or delete the key when
 * they equal the default. The tests write through the settings calls and then look into the
 * in-memory store directly, because a read alone cannot tell a stored value from a default. Option
 * lists, change listeners, saving and running without a store are covered as well.
 */
#include "core/setting_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/game_system.h"
#include "platform/log/platform_log.h"
#include "platform/store/key_value_store.h"

namespace mivo {
namespace {

// Every test starts from the built-in defaults over an empty in-memory store.
class Settings : public testing::Test {
protected:
    // Defaults and the installed store are reached through static calls, so they outlive a single
    // test and are set afresh here. The store itself is new each time, since gtest builds a new
    // fixture object for each test.
    void SetUp() override {
        SettingManager::ResetDefaultsForTests();
        SettingManager::UseStore(store.get());
    }
    void TearDown() override {
        // The store is uninstalled while it is still alive: the fixture's members are destroyed
        // only after TearDown has returned.
        SettingManager::UseStore(nullptr);
        SettingManager::ResetDefaultsForTests();
        GameSystem::ResetForTests();
    }

    // What the store itself holds under key, as a tagged value; nullopt when absent.
    std::optional<SettingValue> Stored(const std::string& key) const {
        // The type is asked first and the matching getter used after it, so the result carries the
        // tag the store really holds. Integer 6 and float 6.0 therefore stay distinguishable.
        switch (store->TypeOf(key)) {
            case ValueType::None: return std::nullopt;
            case ValueType::Int: return SettingValue(store->GetInt(key));
            case ValueType::Float: return SettingValue(store->GetFloat(key));
            case ValueType::String: return SettingValue(store->GetString(key));
        }
        // Reached only for a value outside the enumerators above, each of which returns by itself.
        return std::nullopt;
    }
    // Writes straight to the store, past SettingManager, so a value equal to the default stays
    // stored instead of deleting the key. That lets a test set up a state the normal setters would
    // not leave behind.
    void Put(const std::string& key, const SettingValue& value) {
        switch (value.GetType()) {
            case SettingValue::Type::Int: store->SetInt(key, value.AsInt()); break;
            case SettingValue::Type::Float: store->SetFloat(key, value.AsFloat()); break;
            case SettingValue::Type::String: store->SetString(key, value.AsString()); break;
        }
    }

    std::unique_ptr<KeyValueStore> store = KeyValueStore::OpenInMemory();
};

// The type word is part of the text because ToText alone can be the same for two types: a float
// 8.0 and an integer 8 both print as "8", but here they become "float 8" and "int 8". Comparing
// these strings thus checks type and value together, and a failure prints both readably.
std::string Describe(const std::optional<SettingValue>& value) {
    if (!value) return "(absent)";
    const char* type = value->IsInt() ? "int " : value->IsFloat() ? "float " : "text ";
    return type + value->ToText();
}

// --- The built-in table ------------------------------------------------------------

struct DefaultRow {
    SettingName name;
    // Compared with the enumerator's own integer value, so inserting or reordering settings in the
    // enum makes the shifted rows fail.
    int number;
    const char* key;
    std::optional<SettingValue> value;  // nullopt: no default built in
};

TEST_F(Settings, EverySettingHasItsNumberKeyTypeAndBuiltInDefault) {
    const std::vector<DefaultRow> rows = {
        {SettingName::Sound, 0, "Sound", 1},
        {SettingName::Music, 1, "Music", 1},
        {SettingName::Vibration, 2, "Vibration", 1},
        {SettingName::StartDelay, 3, "StartDelay", 1.0f},
        {SettingName::Theme, 4, "Theme", 1},
        {SettingName::MoveSpeed, 5, "MoveSpeed", 6.5f},
        {SettingName::TimeStep, 6, "TimeStep", 0.25f},
        {SettingName::ScorePerStep, 7, "ScorePerStep", 3},
        {SettingName::LaneOffset, 8, "LaneOffset", 1.55f},
        {SettingName::NoteScale, 9, "NoteScale", 1.0f},
        {SettingName::Latency, 10, "Latency", 0},
        {SettingName::InvincibleTime, 11, "InvincibleTime", 0},
        {SettingName::CatHeightPercentage, 12, "CatHeightPercentage", 0.4f},
        {SettingName::LifeCount, 13, "LifeCount", 3},
        {SettingName::RewindTime, 14, "RewindTime", 1.0f},
        {SettingName::MaxCatScale, 15, "MaxCatScale", 1.2f},
        {SettingName::ScaleTimeout, 16, "ScaleTimeout", 0.5f},
        {SettingName::MaxScaleHitCount, 17, "MaxScaleHitCount", 5},
        {SettingName::TweenTime, 18, "TweenTime", 0.5f},
        {SettingName::ScaleCollider, 19, "ScaleCollider", 1},
        {SettingName::TestSync, 20, "TestSync", 0},
        {SettingName::StacksPerScoreStep, 21, "StacksPerScoreStep", 5},
        {SettingName::TouchSensitivity, 22, "TouchSensitivity", 3.5f},
        {SettingName::LeftObjectColor, 23, "LeftObjectColor", 0},
        {SettingName::RightObjectColor, 24, "RightObjectColor", 1},
        {SettingName::MissedNoteSpeedAccelerator, 25, "MissedNoteSpeedAccelerator", 4},
        {SettingName::AdminMode, 26, "AdminMode", 0},
        {SettingName::LeftCatSkin, 27, "LeftCatSkin", 0},
        {SettingName::RightCatSkin, 28, "RightCatSkin", 1},
        {SettingName::CandyThemeBase, 29, "CandyThemeBase", std::nullopt},
        {SettingName::EditorRequiredTouches, 30, "EditorRequiredTouches", 2},
        {SettingName::NativeFileBrowser, 31, "NativeFileBrowser", 0},
        {SettingName::TutorialPassed, 32, "TutorialPassed", 0},
        {SettingName::TutorialDuration, 33, "TutorialDuration", 10.0f},
        {SettingName::RemoveAds, 34, "RemoveAds", 0},
        {SettingName::ShowPerformanceStats, 35, "ShowPerformanceStats", 0},
        {SettingName::ContentDirection, 36, "ContentDirection", 2},
        {SettingName::ShowDebugLogs, 37, "ShowDebugLogs", 0},
        {SettingName::ShowSongTime, 38, "ShowSongTime", 0},
        {SettingName::LogLevel, 39, "LogLevel", 0},
        {SettingName::PrintDebug, 40, "PrintDebug", 0},
        {SettingName::SongSelectionUx, 41, "SongSelectionUx", 0},
        {SettingName::LeftCharacter, 42, "LeftCharacter", std::nullopt},
        {SettingName::RightCharacter, 43, "RightCharacter", std::nullopt},
        {SettingName::UnlockAllItems, 44, "UnlockAllItems", 0},
        {SettingName::UnlockAllSongs, 45, "UnlockAllSongs", 0},
        {SettingName::ShowGameUI, 46, "ShowGameUI", 1},
        {SettingName::WeddingTheme, 47, "WeddingTheme", 0},
        {SettingName::LagSimulator, 48, "LagSimulator", 0},
        {SettingName::Analytics, 49, "Analytics", 1},
        {SettingName::MusicVolume, 50, "MusicVolume", 1.0f},
        {SettingName::SoundVolume, 51, "SoundVolume", 1.0f},
    };
    // A setting added to the enum without a row here stops the test at this point, before the loop
    // could pass over the rows that do exist.
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(kSettingNameCount));
    for (const DefaultRow& row : rows) {
        SCOPED_TRACE(row.key);
        EXPECT_EQ(static_cast<int>(row.name), row.number);
        EXPECT_EQ(SettingNameText(row.name), row.key);
        if (row.value) {
            // Answers true only for a default equal in type AND value.
            EXPECT_TRUE(SettingManager::CheckDefaultValue(row.name, *row.value)) << Describe(row.value);
        } else {
            // Having no default differs from having a zero or empty one: none of the three probes
            // may count as equal. The getters below still have to return something, and they
            // answer 0 and empty text.
            for (const SettingValue& probe : {SettingValue(0), SettingValue(0.0f), SettingValue("")}) {
                EXPECT_FALSE(SettingManager::CheckDefaultValue(row.name, probe)) << Describe(probe);
            }
            EXPECT_EQ(SettingManager::GetIntDefault(row.name), 0);
            EXPECT_EQ(SettingManager::GetStringDefault(row.name), "");
        }
    }
}

// --- Writing: stored or deleted, then read back, then a new default ---------------

enum class Setter { Int, Float, String, Bool };

// One write followed through its stages: an optional new default, an optional value already
// stored, the write, and an optional second default. For example, MoveSpeed holds 7.0 and 6.5 is
// written: that equals the default, so the key is deleted and 6.5 is read. Once the default
// becomes 8.0, the read gives 8.0.
struct WriteCase {
    const char* label;
    SettingName key;
    std::optional<SettingValue> defaultBefore;  // SetDefault before the write
    // May have another type than the setter's: one Latency row holds float 0.0 before integer 0 is
    // written, and the write must still delete the key.
    std::optional<SettingValue> storedBefore;   // what the store held before the write
    Setter setter;
    SettingValue value;                         // Bool: the integer 1 or 0
    std::optional<SettingValue> storedAfter;    // nullopt: the key is deleted
    SettingValue readBack;                      // through the getter of the setter's type
    std::optional<SettingValue> defaultAfter;   // SetDefault after the write
    SettingValue readAfterDefault;
};

// Reads through the getter that belongs to the setter, with a bool turned into 1 or 0 so that the
// four kinds of result fit one type and can be compared as text.
SettingValue Read(Setter setter, SettingName key) {
    switch (setter) {
        case Setter::Int: return SettingManager::GetInt(key);
        case Setter::Float: return SettingManager::GetFloat(key);
        case Setter::String: return SettingManager::GetString(key);
        case Setter::Bool: return SettingManager::GetBool(key) ? 1 : 0;
    }
    return {};
}

// The value must carry the type its setter expects, as it is unpacked with the matching accessor.
// For Bool that is an integer, where 1 means on.
void Write(Setter setter, SettingName key, const SettingValue& value) {
    switch (setter) {
        case Setter::Int: SettingManager::SetInt(key, value.AsInt()); break;
        case Setter::Float: SettingManager::SetFloat(key, value.AsFloat()); break;
        case Setter::String: SettingManager::SetString(key, value.AsString()); break;
        case Setter::Bool: SettingManager::SetBool(key, value.AsInt() == 1); break;
    }
}

TEST_F(Settings, WriteStoresOrDeletesAndReadsFollowTheCurrentDefault) {
    using N = SettingName;
    using S = Setter;
    const std::optional<SettingValue> none;
    // Equality with the default covers the type too: Latency defaults to integer 0, so writing
    // float 0.0 is stored, while writing integer 0 deletes the key. Where the defaultAfter column
    // is none, no second default is set and the last column repeats readBack.
    const std::vector<WriteCase> cases = {
        {"float away from its float default is stored", N::MoveSpeed, none, none, S::Float, 7.0f, 7.0f, 7.0f, 8.0,
         7.0f},
        {"float equal to its default deletes the key; a new default is followed", N::MoveSpeed, none, 7.0f,
         S::Float, 6.5f, none, 6.5f, 8.0, 8.0f},
        {"float equal to a float default deletes", N::StartDelay, none, 2.0f, S::Float, 1.0f, none, 1.0f, 0.5,
         0.5f},
        {"float on an integer default is never equal: stored", N::Latency, none, none, S::Float, 0.0f, 0.0f, 0.0f,
         3, 0.0f},
        {"integer equal to an integer default deletes", N::Latency, none, 0.0f, S::Int, 0, none, 0, 3, 3},
        {"integer on a float default is stored under its own type", N::MoveSpeed, none, none, S::Int, 6, 6, 6,
         none, 6},
        {"integer away from its default is stored; the stored one wins over a new default", N::LifeCount, none,
         none, S::Int, 5, 5, 5, 2, 5},
        {"integer equal to its default deletes; a new default is followed", N::LifeCount, none, 5, S::Int, 3, none,
         3, 2, 2},
        {"an index beyond the option list is stored unchanged", N::Theme, none, none, S::Int, 7, 7, 7, none, 7},
        {"bool off on an on default is stored as integer 0", N::Sound, none, none, S::Bool, 0, 0, 0, none, 0},
        {"bool on over a stored off deletes the key", N::Sound, none, 0, S::Bool, 1, none, 1, 0, 0},
        {"bool on without a built-in default is stored as integer 1", N::CandyThemeBase, none, none, S::Bool, 1, 1,
         1, none, 1},
        {"bool off without a built-in default is stored too", N::CandyThemeBase, none, none, S::Bool, 0, 0, 0, 1,
         0},
        {"text without a default is stored", N::LeftCharacter, none, none, S::String, "cat_02", "cat_02", "cat_02",
         "cat_01", "cat_02"},
        {"empty text without a default is stored", N::LeftCharacter, none, none, S::String, "", "", "", "cat_01",
         ""},
        {"text equal to a default set at run time deletes", N::RightCharacter, "cat_01", "cat_02", S::String,
         "cat_01", none, "cat_01", "cat_03", "cat_03"},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.label);
        // SetUp runs once for the whole test, not once per row, so the defaults and the store
        // contents left by the previous row are cleared here. Without this, a default of 8.0 set
        // for MoveSpeed by the first row would change what the second row's 6.5 is compared with.
        SettingManager::ResetDefaultsForTests();
        SettingManager::UseStore(store.get());
        store->DeleteAll();
        const std::string key(SettingNameText(c.key));
        // The default has to be in place before the write, because the write decides between
        // storing and deleting by comparing with the default of that moment.
        if (c.defaultBefore) SettingManager::SetDefault(c.key, *c.defaultBefore);
        if (c.storedBefore) Put(key, *c.storedBefore);

        Write(c.setter, c.key, c.value);
        // The store is examined before the read: a key that was deleted and a key that still holds
        // the default value would read back the same.
        EXPECT_EQ(Describe(Stored(key)), Describe(c.storedAfter));
        EXPECT_EQ(Describe(Read(c.setter, c.key)), Describe(c.readBack));

        // Changing the default only now separates the two outcomes. A deleted key follows the new
        // default, so LifeCount goes from 3 to 2, whereas a stored 5 remains 5.
        if (c.defaultAfter) SettingManager::SetDefault(c.key, *c.defaultAfter);
        EXPECT_EQ(Describe(Stored(key)), Describe(c.storedAfter)) << "SetDefault never touches stored values";
        EXPECT_EQ(Describe(Read(c.setter, c.key)), Describe(c.readAfterDefault));
    }
}

// --- Reading ------------------------------------------------------------------------

struct ReadRow {
    SettingName key;
    int asInt;
    float asFloat;
    const char* asText;
    bool asBool;
};

TEST_F(Settings, AnEmptyStoreReadsEveryDefaultConvertedToTheAskedType) {
    // The 0.5 of ScaleTimeout is also a tie and goes to 0, while 1.55 simply rounds to 2. A bool
    // is true only where the value is 1, so LifeCount with 3 reads as false. Settings without a
    // default give 0, 0.0, empty text and false.
    const std::vector<ReadRow> rows = {
        {SettingName::MoveSpeed, 6, 6.5f, "6.5", false},  // 6.5 to the nearest even integer
        {SettingName::LaneOffset, 2, 1.55f, "1.55", false},
        {SettingName::CatHeightPercentage, 0, 0.4f, "0.4", false},
        {SettingName::ScaleTimeout, 0, 0.5f, "0.5", false},
        {SettingName::TutorialDuration, 10, 10.0f, "10", false},
        {SettingName::Sound, 1, 1.0f, "1", true},
        {SettingName::LifeCount, 3, 3.0f, "3", false},
        {SettingName::ContentDirection, 2, 2.0f, "2", false},
        {SettingName::CandyThemeBase, 0, 0.0f, "", false},
        {SettingName::LeftCharacter, 0, 0.0f, "", false},
    };
    for (const ReadRow& row : rows) {
        SCOPED_TRACE(std::string(SettingNameText(row.key)));
        EXPECT_EQ(SettingManager::GetInt(row.key), row.asInt);
        EXPECT_FLOAT_EQ(SettingManager::GetFloat(row.key), row.asFloat);
        EXPECT_EQ(SettingManager::GetString(row.key), row.asText);
        EXPECT_EQ(SettingManager::GetBool(row.key), row.asBool);
    }
}

TEST_F(Settings, StoredValuesOfAnotherTypeReadAsTheDefault) {
    // Both values go in directly with a type that differs from the setting's default. GetFloat
    // passes over the integer 9 and returns the default 6.5, while GetInt finds the 9. The text
    // "5" is not parsed, so LifeCount reads as its default 3.
    store->SetInt("MoveSpeed", 9);
    store->SetString("LifeCount", "5");
    EXPECT_FLOAT_EQ(SettingManager::GetFloat(SettingName::MoveSpeed), 6.5f);
    EXPECT_EQ(SettingManager::GetInt(SettingName::MoveSpeed), 9);
    EXPECT_EQ(SettingManager::GetInt(SettingName::LifeCount), 3);
}

TEST_F(Settings, OnlyAStoredOneReadsAsTrue) {
    // The test is for exactly 1, not for any non-zero number: 2 and -1 both read as off.
    const std::vector<std::pair<int, bool>> rows = {{1, true}, {0, false}, {2, false}, {-1, false}};
    for (const auto& [stored, expected] : rows) {
        store->SetInt("Sound", stored);
        EXPECT_EQ(SettingManager::GetBool(SettingName::Sound), expected) << stored;
    }
}

TEST_F(Settings, ATextDefaultReadAsANumberParsesItOrWarnsAndReadsZero) {
    // Text is parsed when it is the default, unlike stored text, which a numeric getter ignores in
    // favour of the default.
    SettingManager::SetDefault(SettingName::TutorialDuration, "12.5");
    EXPECT_FLOAT_EQ(SettingManager::GetFloat(SettingName::TutorialDuration), 12.5f);

    SettingManager::SetDefault(SettingName::LeftCharacter, "cat_01");
    // Capturing starts after SetDefault, which writes a log line of its own. Started earlier, the
    // capture would hold two lines instead of the single warning expected below.
    ScopedLogCapture log;
    EXPECT_EQ(SettingManager::GetInt(SettingName::LeftCharacter), 0);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("LeftCharacter"));
}

// --- Defaults at run time -----------------------------------------------------------

TEST_F(Settings, SetDefaultWritesItsLineWhateverTheGameLogLevel) {
    GameSystem::SetConfiguredLogLevel(LogLevel::None);  // the game log would drop Debug lines
    ScopedLogCapture log;
    SettingManager::SetDefault(SettingName::MoveSpeed, 8.0);
    SettingManager::SetDefault(SettingName::LaneOffset, 1.75f);
    SettingManager::SetDefault(SettingName::LogLevel, 2);
    SettingManager::SetDefault(SettingName::LeftCharacter, "cat_01");
    // The whole list is compared, so the lines must come in call order with nothing between them.
    // Whole floats print without a fraction: 8.0 gives "=8".
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"SetDefault:MoveSpeed=8", "SetDefault:LaneOffset=1.75",
                                                      "SetDefault:LogLevel=2", "SetDefault:LeftCharacter=cat_01"}));
    EXPECT_FLOAT_EQ(SettingManager::GetFloat(SettingName::MoveSpeed), 8.0f);
    EXPECT_EQ(SettingManager::GetString(SettingName::LeftCharacter), "cat_01");
}

TEST_F(Settings, ResetForTestsRestoresTheBuiltInTable) {
    SettingManager::SetDefault(SettingName::MoveSpeed, 8.0);
    SettingManager::ResetDefaultsForTests();
    EXPECT_FLOAT_EQ(SettingManager::GetFloat(SettingName::MoveSpeed), 6.5f);
}

// --- Option lists -------------------------------------------------------------------

TEST_F(Settings, DropDownsListTheOptionsOfIndexSettingsOnly) {
    using List = std::vector<std::string>;
    // The order matters as much as the names, since these settings hold a position in their list:
    // the Theme default of 1 means "Ice Cream".
    const List themes = {"Donut", "Ice Cream", "Candy", "Outline_Candy"};
    const List colors = {"Brown", "Pink"};
    // Skins are the one list here that is supplied at run time. The first argument is not what the
    // drop-down shows; the names in the second are, and the left and right cat share them.
    SettingManager::SetCharacterSkins({"mocha", "berry", "latte"}, {"Mocha", "Berry", "Latte"});
    const List skins = {"Mocha", "Berry", "Latte"};
    const List levels = {"None", "Debug", "Warning", "Error", "Verbose"};
    const std::vector<std::pair<SettingName, List>> rows = {
        {SettingName::Theme, themes},          {SettingName::LeftObjectColor, colors},
        {SettingName::RightObjectColor, colors}, {SettingName::LeftCatSkin, skins},
        {SettingName::RightCatSkin, skins},    {SettingName::LogLevel, levels},
        {SettingName::MoveSpeed, {}},          {SettingName::Sound, {}},
        {SettingName::LeftCharacter, {}},
    };
    // Settings that are not an index must give an empty list, even an on/off one such as Sound.
    for (const auto& [key, expected] : rows) {
        EXPECT_EQ(SettingManager::GetDropdownOptions(key), expected) << SettingNameText(key);
    }
    // The first entry is only required to be non-empty, and the other three are compared by name.
    // The size is asserted first because the code below indexes the list and steps past its first
    // element.
    const List& directions = SettingManager::GetDropdownOptions(SettingName::ContentDirection);
    ASSERT_EQ(directions.size(), 4u);
    EXPECT_FALSE(directions[0].empty());
    EXPECT_EQ(List(directions.begin() + 1, directions.end()), (List{"Single Cat", "Mivo Cats", "All Songs"}));
    // Compares addresses, not contents: a getter that returned an equal list from somewhere else
    // would fail.
    EXPECT_EQ(&SettingManager::GetDropdownOptions(SettingName::Theme), &SettingManager::themes)
        << "the shared list itself, not a copy";
}

// --- Saving and applying --------------------------------------------------------------

TEST_F(Settings, SaveAllCommitsEveryPendingWrite) {
    // Starts with nothing pending, so the pending state seen below can only come from the two
    // writes.
    store->Save();
    SettingManager::SetFloat(SettingName::MoveSpeed, 7.0f);
    SettingManager::SetBool(SettingName::Sound, false);
    EXPECT_TRUE(store->HasPendingChanges()) << "writes alone never reach the disk";
    SettingManager::SaveAll();
    EXPECT_FALSE(store->HasPendingChanges());
}

TEST_F(Settings, ApplySettingsTellsEveryListenerOnce) {
    int first = 0;
    int second = 0;
    // The counters are declared before the handles, so the variables the callbacks refer to are
    // destroyed after them.
    auto a = SettingManager::OnSettingsChanged.Subscribe([&] { ++first; });
    auto b = SettingManager::OnSettingsChanged.Subscribe([&] { ++second; });
    SettingManager::ApplySettings();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(Settings, WithoutAStoreReadsGiveDefaultsAndWritesStayInMemoryWithOneWarning) {
    // Uninstalls the fixture's store without destroying it, which lets the last line check that no
    // write reached it.
    SettingManager::UseStore(nullptr);
    ScopedLogCapture log;
    EXPECT_FLOAT_EQ(SettingManager::GetFloat(SettingName::MoveSpeed), 6.5f);
    EXPECT_TRUE(log.Lines().empty()) << "reading defaults needs no store";

    // Two writes and a save all happen without a store, yet only one warning may appear. The
    // written values must still win over the defaults 6.5 and on when they are read back.
    SettingManager::SetFloat(SettingName::MoveSpeed, 7.0f);
    SettingManager::SetBool(SettingName::Sound, false);
    SettingManager::SaveAll();
    EXPECT_FLOAT_EQ(SettingManager::GetFloat(SettingName::MoveSpeed), 7.0f);
    EXPECT_FALSE(SettingManager::GetBool(SettingName::Sound));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("no store"));
    EXPECT_FALSE(store->HasKey("MoveSpeed")) << "the uninstalled store is left alone";
}

}  // namespace
}  // namespace mivo
