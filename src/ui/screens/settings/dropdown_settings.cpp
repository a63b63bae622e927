/*
 * Keeps an index setting and its drop-down in step. A pick from the list, or a Left or Right press
 * on the closed field, changes the drop-down, whose change event runs Changed: the store is
 * written first, then the listener is told. Reload and ResetDefault set the drop-down quietly, so
 * showing a stored value does not write it back.
 */
#include "ui/screens/settings/dropdown_settings.h"

#include <algorithm>

#include "core/setting_manager.h"

namespace mivo {

bool SteppingDropdown::OnMove(UiMove move) {
    if (IsOpen() || (move != UiMove::Left && move != UiMove::Right)) return false;
    const int count = static_cast<int>(Options().size());
    if (count == 0) return false;
    // Stops at the ends instead of wrapping: with three options and index 2, Right gives clamp(3,
    // 0, 2) = 2, and the method still returns true.
    const int next = std::clamp(Value() + (move == UiMove::Right ? 1 : -1), 0, count - 1);
    SetValue(next);
    return true;
}

DropdownSettings::DropdownSettings(UiNode& node, AdvancedVisibility visibility, float height, SettingName keyIn,
                                   UiText* labelIn, UiDropdown& dropdownIn, float itemSizeIn, float marginIn)
    : SettingBase(node, visibility, height, keyIn, labelIn), dropdown(&dropdownIn), itemSize(itemSizeIn),
      margin(marginIn) {
    dropdown->itemHeight = itemSize;
    dropdown->listPadding = margin;
    dropdown->minListItems = 2;
    // The options go in before Reload, so the stored index is applied to this setting's own list.
    dropdown->SetOptions(SettingManager::GetDropdownOptions(key));
    m_changes = dropdown->OnValueChanged.Subscribe([this](int index) { Changed(index); });
    Reload();
}

float DropdownSettings::ListHeight() const {
    const int count = static_cast<int>(dropdown->Options().size());
    // With the default sizes a single option still gives 80 x 2 + 30 x 2 = 220.
    return itemSize * static_cast<float>(std::max(2, count)) + margin * 2;
}

int DropdownSettings::GetValue() const { return SettingManager::GetInt(key); }

void DropdownSettings::Changed(int index) {
    SettingManager::SetInt(key, index);
    if (onSettingChanged) onSettingChanged(index);
}

void DropdownSettings::Reload() { dropdown->SetValue(SettingManager::GetInt(key), false); }

void DropdownSettings::ResetDefault() {
    if (retainOnReset) return;
    const int index = SettingManager::GetIntDefault(key);
    // A quiet set and a direct call make the store write and the listener run once, even when the
    // default was already chosen.
    dropdown->SetValue(index, false);
    Changed(index);
}

}  // namespace mivo
