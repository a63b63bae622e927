#pragma once
// Blocks a button for a moment after each click, for buttons that are not the
// game's own kinds (toggles, list cells): on a click the button turns not
// interactable and comes back `duration` (0.5 s) of real time later, also when
// its screen was closed meanwhile, as long as it exists.
//
// The toolkit has one kind of button, so there is one button to watch; it must
// outlive the preventor.

#include "platform/engine/event.h"
#include "ui/button_control.h"

namespace mivo {

class Engine;

class DoubleClickPreventor {
public:
    DoubleClickPreventor(Engine& engine, ButtonControl& button);

    float duration = 0.5f;
    ButtonControl& button;

private:
    Engine& m_engine;
    Subscription m_clicked;
};

}  // namespace mivo
