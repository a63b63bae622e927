#pragma once
// The game's persisted settings: player options, gameplay tuning values, admin
// flags and the two chosen cats, each addressed by a SettingName and stored in
// the key-value store under the name's text ("MoveSpeed").
//
// Every setting has a default held in memory. The one rule: a value equal to the
// setting's CURRENT default (same type and same value) is never stored; writing it
// deletes the stored key instead. Defaults are replaced while the game runs (log
// level at start-up, shop ids, remote configuration), so a player who never moved
// a setting away from its default always follows the newest default.
//
// Process-wide, all static, main thread only. Types are strict as in the store:
// GetFloat on a key that holds an integer returns the default.
//
// Nothing in the write path reaches the disk: SaveAll() does, in one committed
// transaction (the tuning panel's and the gameplay menu's save actions, the end of
// the tutorial).

#include <string>
#include <vector>

#include "core/setting_name.h"
#include "core/setting_value.h"
#include "platform/engine/event.h"

namespace mivo {

class KeyValueStore;

class SettingManager {
public:
    SettingManager() = delete;

    // Which store backs the settings. The app installs the engine's store at
    // start-up, tests an in-memory one; null uninstalls. With none installed,
    // reads give defaults and writes are kept in a private in-memory store, with
    // one Warning line the first time (nothing then persists). The store must
    // outlive its installation.
    static void UseStore(KeyValueStore* store);
    // The installed store, or the in-memory stand-in described above. For the app
    // services that keep their own keys beside the settings (the version check).
    static KeyValueStore& Store();

    // Reads: the stored value of the key's type, else the matching default.
    static int GetInt(SettingName key);
    static float GetFloat(SettingName key);
    static std::string GetString(SettingName key);
    // True exactly when the stored integer (else the integer default) is 1.
    static bool GetBool(SettingName key);

    // Writes: delete the key when the value equals the default in type and value,
    // store it otherwise. SetBool writes the integer 1 or 0.
    static void SetInt(SettingName key, int value);
    static void SetFloat(SettingName key, float value);
    static void SetString(SettingName key, const std::string& value);
    static void SetBool(SettingName key, bool isOn);

    // The current default converted (see SettingValue): 0, 0 or "" without one.
    static int GetIntDefault(SettingName key);
    static float GetFloatDefault(SettingName key);
    static std::string GetStringDefault(SettingName key);

    // Replaces (or adds) the default of key; stored values are not touched. Writes
    // "SetDefault:<name>=<value>" to the platform log directly, whatever the game's
    // log level. Called by the app bootstrap, the shop and the remote configuration.
    static void SetDefault(SettingName key, SettingValue value);

    // The step every Set... runs first: when key has a default equal to value in
    // type and value, deletes the stored key and answers true (nothing more is
    // written); otherwise answers false and changes nothing.
    static bool CheckDefaultValue(SettingName key, const SettingValue& value);

    // The option labels of an index-valued setting, for the settings screen's
    // drop-downs: themes (Theme), objectColors (Left/RightObjectColor),
    // CharacterSkinNames() (Left/RightCatSkin), contentDirections (ContentDirection), the
    // LogLevel names in value order (LogLevel); an empty list for any other key.
    // Shared lists: callers must not keep them beyond the process or change them.
    static const std::vector<std::string>& GetDropdownOptions(SettingName key);

    // Commits every pending change of the store to disk now (one transaction).
    static void SaveAll();
    // Raises OnSettingsChanged (the save actions call it after SaveAll, before
    // reloading the scene). Raising with no listener does nothing.
    static void ApplySettings();
    // The app bootstrap listens and reloads its log level.
    static inline Event<> OnSettingsChanged;

    // Back to the built-in defaults table, no character skins, and the in-memory
    // stand-in store (with its one-time warning) dropped. For tests: defaults changed by SetDefault
    // otherwise live until the process ends.
    static void ResetDefaultsForTests();

    // Option lists, in index order. The label of content direction 0 (the first
    // song-list variant) is ours to choose.
    static inline const std::vector<std::string> contentDirections = {"Classic Songs", "Single Cat", "Mivo Cats",
                                                                      "All Songs"};
    static inline const std::vector<std::string> objectColors = {"Brown", "Pink"};
    static inline const std::vector<std::string> themes = {"Donut", "Ice Cream", "Candy", "Outline_Candy"};
    // The cat characters for LeftCatSkin / RightCatSkin, in the character list's
    // order: their names (the drop-downs' labels) and their ids (the skins' names).
    // The shop fills both when it loads the list, so the options are the
    // characters there are; empty until then.
    static void SetCharacterSkins(std::vector<std::string> ids, std::vector<std::string> names);
    static const std::vector<std::string>& CharacterSkinIds();
    static const std::vector<std::string>& CharacterSkinNames();
};

}  // namespace mivo
