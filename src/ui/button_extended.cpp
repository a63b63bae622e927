#include "ui/button_extended.h"

#include "platform/ui/ui_button.h"
#include "ui/app_wide_delay.h"

namespace mivo {

ButtonExtended::ButtonExtended(Engine& engine, UiButton& button) : m_engine(engine), m_button(&button) {
    button.pressEffect = pressingEffect;
    m_clicked = button.OnClick.Subscribe([this] { OnButtonClick(); });
}

void ButtonExtended::SetPressingEffect(bool on) {
    pressingEffect = on;
    if (UiButton* button = Button()) button->pressEffect = on;
}

UiButton* ButtonExtended::Button() const { return static_cast<UiButton*>(m_button.Get()); }

void ButtonExtended::OnButtonClick() {
    // A listener may close the screen and destroy the button, or this object:
    // what the block needs is copied first.
    const UiNodeRef button = m_button;
    Engine& engine = m_engine;
    const double block = blockDuration;
    PlayClickSound();
    InvokeOnClick();
    if (UiNode* node = button.Get()) {
        node->interactable = false;
        UnblockButtonLater(engine, *node, block);
    }
}

}  // namespace mivo
