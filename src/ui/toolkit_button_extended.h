#pragma once
// The game's button without a press effect.
//
// Click: the click sound plays, the button turns not interactable, then
// OnClick(id) is raised (so a listener sees it blocked already); it comes back
// blockDuration (0.5 s) of real time later, also when its screen was closed
// meanwhile, as long as the button still exists.

#include "platform/engine/event.h"
#include "ui/button_base.h"
#include "ui/button_control.h"

namespace mivo {

class Engine;

class ToolkitButtonExtended : public ButtonBase {
public:
    // `button` must outlive this object.
    ToolkitButtonExtended(Engine& engine, ButtonControl& button);

    ButtonControl& button;

private:
    void OnButtonClick();

    Engine& m_engine;
    Subscription m_clicked;
};

}  // namespace mivo
