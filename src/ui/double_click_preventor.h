#pragma once
// Blocks a plain toolkit button (one that is not one of the game's two kinds)
// for a moment after each click: on a click it turns not interactable and comes
// back `duration` (0.5 s) of real time later, also when its screen was closed
// meanwhile, as long as it exists. The button may go before this object.
//
// The toolkit has one kind of button, so there is one button to watch.

#include "platform/engine/event.h"
#include "platform/ui/ui_node.h"

namespace mivo {

class Engine;
class UiButton;

class DoubleClickPreventor {
public:
    DoubleClickPreventor(Engine& engine, UiButton& button);

    float duration = 0.5f;

private:
    Engine& m_engine;
    UiNodeRef m_button;
    Subscription m_clicked;
};

}  // namespace mivo
