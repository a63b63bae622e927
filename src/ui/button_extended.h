#pragma once
// The game's button with a press effect, on a toolkit button.
//
// Click: the click sound plays, OnClick(id) is raised while the button is still
// interactable, then the button turns not interactable and comes back
// blockDuration (0.5 s) of real time later, also when its screen was closed
// meanwhile (the wait runs app-wide, see app_wide_delay.h), as long as the
// button still exists.
// Press effect: the toolkit button's own (0.95 of its resting scale over 0.1 s of
// real time while a pointer holds it down), on while pressingEffect is set.
//
// The sound is played here, through the SoundManager, so the toolkit button's
// own click sound stays empty. The button may go before this object.

#include "platform/engine/event.h"
#include "platform/ui/ui_node.h"
#include "ui/button_base.h"

namespace mivo {

class Engine;
class UiButton;

class ButtonExtended : public ButtonBase {
public:
    ButtonExtended(Engine& engine, UiButton& button);

    void SetPressingEffect(bool on);
    // Null once the toolkit button is gone.
    UiButton* Button() const;

private:
    void OnButtonClick();

    Engine& m_engine;
    UiNodeRef m_button;
    Subscription m_clicked;
};

}  // namespace mivo
