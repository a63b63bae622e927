#pragma once
// A row of the settings column bound to one setting of the store. Edits are
// written to the store at once (a value equal to the default removes the stored
// one, so the rows never special-case defaults); nothing here saves the store.
//
// The row's label is its setting's name split into words (LabelOfSetting), set
// each time the row shows.

#include <string>
#include <string_view>

#include "core/setting_name.h"
#include "ui/screens/settings/setting_item.h"

namespace mivo {

class UiText;

// A space before every capital that does not follow a space, the first character
// excepted: "TouchSensitivity" -> "Touch Sensitivity"; "" -> "".
std::string LabelOfSetting(std::string_view name);

class SettingBase : public SettingItem {
public:
    SettingBase(UiNode& node, AdvancedVisibility visibility, float height, SettingName key, UiText* label);

    SettingName key;
    UiText* label;
    // Reset leaves this row as it is.
    bool retainOnReset = false;

    // Back to the setting's default (unless retainOnReset).
    virtual void ResetDefault() = 0;
    // Shows what the store holds now.
    virtual void Reload() = 0;

    // Each time the row shows: the label.
    void OnEnable();
};

}  // namespace mivo
