#include "platform/ui/ui_toggle.h"

namespace mivo {

UiToggle::UiToggle(std::string nodeId, bool isOn) : UiPressable(std::move(nodeId)), m_isOn(isOn) {}

void UiToggle::SetIsOn(bool on, bool notify) {
    if (on == m_isOn) return;
    m_isOn = on;
    ShowGraphics();
    if (notify) OnValueChanged.Raise(on);
}

void UiToggle::OnUpdate(float) {
    // Graphics may be attached after the value was set: keep them in step.
    ShowGraphics();
}

void UiToggle::ShowGraphics() const {
    if (onGraphic) onGraphic->SetActive(m_isOn);
    if (offGraphic) offGraphic->SetActive(!m_isOn);
}

}  // namespace mivo
