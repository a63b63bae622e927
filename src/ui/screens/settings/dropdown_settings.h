#pragma once
// A row with a drop-down for an index-valued setting; its options are the
// store's option texts for the key (SettingManager::GetDropdownOptions). The list
// is always at least two items high: itemSize x max(2, options) + margin x 2.
//
// SteppingDropdown is the row's field: besides opening its list it takes Left /
// Right while focused to choose the previous or next option in place.

#include <functional>

#include "platform/engine/event.h"
#include "platform/ui/ui_dropdown.h"
#include "ui/screens/settings/setting_base.h"

namespace mivo {

class SteppingDropdown : public UiDropdown {
public:
    using UiDropdown::UiDropdown;
    bool OnMove(UiMove move) override;
};

class DropdownSettings : public SettingBase {
public:
    static constexpr float kDefaultItemSize = 80;
    static constexpr float kDefaultMargin = 30;

    DropdownSettings(UiNode& node, AdvancedVisibility visibility, float height, SettingName key, UiText* label,
                     UiDropdown& dropdown, float itemSize = kDefaultItemSize, float margin = kDefaultMargin);

    UiDropdown* dropdown;
    float itemSize;
    float margin;
    // Told the chosen index after the store (may be empty).
    std::function<void(int)> onSettingChanged;

    // The height the list opens with (before it is shortened to fit the screen).
    float ListHeight() const;

    // The setting's int.
    int GetValue() const;
    void SetListener(std::function<void(int)> listener) { onSettingChanged = std::move(listener); }

    void ResetDefault() override;
    void Reload() override;

private:
    void Changed(int index);

    Subscription m_changes;
};

}  // namespace mivo
