#include "ui/button_manager.h"

#include "platform/engine/engine.h"
#include "platform/routines/routine_runner.h"

namespace mivo {

void ButtonManager::Awake() {
    for (ButtonBase* button : buttons) {
        if (button) ListenWhileEnabled(button->OnClick, [this](ButtonID id) { ButtonClicked(id); });
    }
}

void ButtonManager::AddButton(ButtonBase& button) {
    buttons.push_back(&button);
    ListenWhileEnabled(button.OnClick, [this](ButtonID id) { ButtonClicked(id); });
}

void ButtonManager::ButtonClicked(ButtonID id) {
    if (isButtonClicked) return;
    isButtonClicked = true;
    // Started before the listeners hear the click, so a listener that resets the
    // clicks (it opened a screen) stops this timer too.
    m_reset = GetEngine().Routines().DelayCall(timeToResetClick, [this] { isButtonClicked = false; }, TimeKind::Real);
    OnButtonClicked.Raise(id);
}

void ButtonManager::ResetClicks() {
    m_reset.Stop();
    isButtonClicked = false;
}

void ButtonManager::OnDestroy() { m_reset.Stop(); }

}  // namespace mivo
