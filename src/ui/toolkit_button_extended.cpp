#include "ui/toolkit_button_extended.h"

#include "ui/app_wide_delay.h"

namespace mivo {

ToolkitButtonExtended::ToolkitButtonExtended(Engine& engine, ButtonControl& b) : button(b), m_engine(engine) {
    m_clicked = button.Clicked.Subscribe([this] { OnButtonClick(); });
}

void ToolkitButtonExtended::OnButtonClick() {
    PlayClickSound();
    button.SetInteractable(false);
    InvokeOnClick();
    UnblockButtonLater(m_engine, button, blockDuration);
}

}  // namespace mivo
