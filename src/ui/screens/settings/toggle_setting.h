#pragma once
// A row with an on / off switch for a truth setting (the integer 1 or 0).
// `groupOn` / `groupOff` (either may be null) are shown for the two states: the
// row's own "On" / "Off" words.

#include "platform/engine/event.h"
#include "ui/screens/settings/setting_base.h"

namespace mivo {

class UiToggle;

class ToggleSetting : public SettingBase {
public:
    ToggleSetting(UiNode& node, AdvancedVisibility visibility, float height, SettingName key, UiText* label,
                  UiToggle& toggle, UiNode* groupOn, UiNode* groupOff);

    UiToggle* toggle;
    UiNode* groupOn;
    UiNode* groupOff;

    void ResetDefault() override;
    void Reload() override;

private:
    void Changed(bool isOn);
    void ShowGroup(bool isOn);

    Subscription m_changes;
};

}  // namespace mivo
