#include "ui/double_click_preventor.h"

#include "ui/app_wide_delay.h"

namespace mivo {

DoubleClickPreventor::DoubleClickPreventor(Engine& engine, ButtonControl& b) : button(b), m_engine(engine) {
    m_clicked = button.Clicked.Subscribe([this] {
        button.SetInteractable(false);
        UnblockButtonLater(m_engine, button, duration);
    });
}

}  // namespace mivo
