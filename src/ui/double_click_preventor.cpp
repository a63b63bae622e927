#include "ui/double_click_preventor.h"

#include "platform/ui/ui_button.h"
#include "ui/app_wide_delay.h"

namespace mivo {

DoubleClickPreventor::DoubleClickPreventor(Engine& engine, UiButton& button) : m_engine(engine), m_button(&button) {
    // Added after the button's other listeners, so they all hear the click first.
    m_clicked = button.OnClick.Subscribe([this] {
        UiNode* node = m_button.Get();
        if (!node) return;
        node->interactable = false;
        UnblockButtonLater(m_engine, *node, duration);
    });
}

}  // namespace mivo
