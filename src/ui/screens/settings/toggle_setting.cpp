/*
 * Ties a switch to a truth setting and to the two nodes that name its state. The player's change
 * arrives through Changed, which swaps the nodes and writes the store; Reload shows the stored
 * state without raising a change.
 */
#include "ui/screens/settings/toggle_setting.h"

#include "core/setting_manager.h"
#include "platform/ui/ui_node.h"
#include "platform/ui/ui_toggle.h"

namespace mivo {

ToggleSetting::ToggleSetting(UiNode& node, AdvancedVisibility visibility, float height, SettingName keyIn,
                             UiText* labelIn, UiToggle& toggleIn, UiNode* groupOnIn, UiNode* groupOffIn)
    : SettingBase(node, visibility, height, keyIn, labelIn), toggle(&toggleIn), groupOn(groupOnIn),
      groupOff(groupOffIn) {
    m_changes = toggle->OnValueChanged.Subscribe([this](bool isOn) { Changed(isOn); });
    Reload();
}

void ToggleSetting::Changed(bool isOn) {
    ShowGroup(isOn);
    SettingManager::SetBool(key, isOn);
}

void ToggleSetting::Reload() {
    const bool isOn = SettingManager::GetBool(key);
    // Being quiet, this does not reach Changed, so the words have to be swapped by hand on the
    // next line.
    toggle->SetIsOn(isOn, false);
    ShowGroup(isOn);
}

void ToggleSetting::ResetDefault() {
    if (retainOnReset) return;
    // The default is kept as an integer; anything but 1 means off.
    const bool isOn = SettingManager::GetIntDefault(key) == 1;
    if (toggle->IsOn() == isOn) {
        // No change to raise: the store is put right all the same.
        Changed(isOn);
        return;
    }
    // A real change goes through the event, so Changed stores it and other listeners of the switch
    // hear of it too.
    toggle->SetIsOn(isOn);
}

void ToggleSetting::ShowGroup(bool isOn) {
    if (groupOn) groupOn->SetActive(isOn);
    if (groupOff) groupOff->SetActive(!isOn);
}

}  // namespace mivo
