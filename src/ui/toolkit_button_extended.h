#pragma once
// The game's button without a press effect, on a toolkit button.
//
// Click: the click sound plays, the button turns not interactable, then
// OnClick(id) is raised (so a listener sees it blocked already); it comes back
// blockDuration (0.5 s) of real time later, also when its screen was closed
// meanwhile, as long as the button still exists. The toolkit button's press
// effect is turned off; pressingEffect is not consulted.
//
// The sound is played here, through the SoundManager, so the toolkit button's
// own click sound stays empty. The button may go before this object.

#include "platform/engine/event.h"
#include "platform/ui/ui_node.h"
#include "ui/button_base.h"

namespace mivo {

class Engine;
class UiButton;

class ToolkitButtonExtended : public ButtonBase {
public:
    ToolkitButtonExtended(Engine& engine, UiButton& button);

    // Null once the toolkit button is gone.
    UiButton* Button() const;

private:
    void OnButtonClick();

    Engine& m_engine;
    UiNodeRef m_button;
    Subscription m_clicked;
};

}  // namespace mivo
