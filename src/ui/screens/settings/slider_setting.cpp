/*
 * Ties a slider to a float setting and its shown number. A move is cut to hundredths, stored and
 * shown; Reload goes the other way, from the store to the slider, without raising a change.
 */
#include "ui/screens/settings/slider_setting.h"

#include "core/setting_manager.h"
#include "platform/ui/ui_slider.h"
#include "platform/ui/ui_text.h"
#include "ui/number_format.h"

namespace mivo {

SliderSetting::SliderSetting(UiNode& node, AdvancedVisibility visibility, float height, SettingName keyIn,
                             UiText* labelIn, UiSlider& sliderIn, UiText& valueIn, std::string formatIn)
    : SettingBase(node, visibility, height, keyIn, labelIn), slider(&sliderIn), value(&valueIn),
      format(std::move(formatIn)) {
    m_changes = slider->OnValueChanged.Subscribe([this](float v) { OnValueChanged(v); });
    Reload();
}

void SliderSetting::OnValueChanged(float v) {
    // The store and the text get the same cut value: 0.456 is stored as 0.45 and shown from 0.45.
    const float cut = CutToHundredths(v);
    SettingManager::SetFloat(key, cut);
    Show(cut);
}

void SliderSetting::Reload() {
    const float stored = SettingManager::GetFloat(key);
    Show(stored);
    // Quiet, or loading a value would run OnValueChanged and write it straight back.
    slider->SetValue(stored, false);
}

void SliderSetting::ResetDefault() {
    if (retainOnReset) return;
    // Remembered to tell whether SetValue moved the slider, and so whether its change event has
    // already stored the default.
    const float before = slider->Value();
    slider->SetValue(SettingManager::GetFloatDefault(key));
    // A slider already at the default raises no change: the store is put right all the same.
    if (slider->Value() == before) OnValueChanged(slider->Value());
    Show(slider->Value());
}

void SliderSetting::Show(float v) { value->text = FormatNumber(v, format); }

}  // namespace mivo
