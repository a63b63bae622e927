#pragma once
// An on / off switch: a click (or Enter / Space / pad A while focused) flips it
// and raises OnValueChanged with the new value. `onGraphic` (a child, often a
// check mark or a knob) is shown while on, `offGraphic` while off; either may be
// null. SetIsOn(value, false) sets it from code without raising the event (a
// screen showing a stored setting).

#include "platform/engine/event.h"
#include "platform/ui/ui_pressable.h"

namespace mivo {

class UiToggle : public UiPressable {
public:
    explicit UiToggle(std::string id = {}, bool isOn = false);

    bool IsOn() const { return m_isOn; }
    void SetIsOn(bool on, bool notify = true);

    Event<bool> OnValueChanged;
    UiNode* onGraphic = nullptr;
    UiNode* offGraphic = nullptr;

    void OnUpdate(float realDeltaSeconds) override;

protected:
    void OnPressed() override { SetIsOn(!m_isOn); }

private:
    void ShowGraphics() const;
    bool m_isOn;
};

}  // namespace mivo
