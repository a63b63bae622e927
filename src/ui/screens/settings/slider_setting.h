#pragma once
// A row with a slider for a float setting. A move to v stores floor(v x 100) /
// 100 (cut on the decimal the player reads: 0.29 stays 0.29) and shows it in the
// row's format ("0", "0.0", "0.00").

#include <string>

#include "platform/engine/event.h"
#include "ui/screens/settings/setting_base.h"

namespace mivo {

class UiSlider;

class SliderSetting : public SettingBase {
public:
    SliderSetting(UiNode& node, AdvancedVisibility visibility, float height, SettingName key, UiText* label,
                  UiSlider& slider, UiText& value, std::string format);

    UiSlider* slider;
    UiText* value;
    std::string format;

    void ResetDefault() override;
    void Reload() override;
    virtual void OnValueChanged(float v);

private:
    void Show(float v);

    Subscription m_changes;
};

}  // namespace mivo
