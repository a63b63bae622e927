/*
 * Routes a toolkit button's click to the sound, the timed block and the inherited click event, in
 * that order.
 */
#include "ui/toolkit_button_extended.h"

#include "platform/ui/ui_button.h"
#include "ui/app_wide_delay.h"

namespace mivo {

ToolkitButtonExtended::ToolkitButtonExtended(Engine& engine, UiButton& button)
    : m_engine(engine), m_button(&button) {
    button.pressEffect = false;
    m_clicked = button.OnClick.Subscribe([this] { OnButtonClick(); });
}

UiButton* ToolkitButtonExtended::Button() const { return static_cast<UiButton*>(m_button.Get()); }

void ToolkitButtonExtended::OnButtonClick() {
    UiButton* button = Button();
    if (!button) return;
    PlayClickSound();
    button->interactable = false;
    UnblockButtonLater(m_engine, *button, blockDuration);
    // Comes last: the button is not touched again, so a listener may destroy it.
    InvokeOnClick();
}

}  // namespace mivo
