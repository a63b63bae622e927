#pragma once
// A delayed call in real time that outlives the object that asked for it.
//
// Buttons block themselves for a moment after a click and must come back even
// when their screen is closed meanwhile: a routine owned by the button's object
// would stop when the object is deactivated and leave the button dead for good.
// So the call runs on the app-wide bootstrap object (GameSystem), which lives for
// the whole run; without one (a test of a single screen) it runs unowned. The
// caller checks in `fn` that what it touches still exists.

#include <functional>

#include "platform/routines/routine_handle.h"

namespace mivo {

class Engine;
class UiNode;

RoutineHandle StartAppWideDelay(Engine& engine, double seconds, std::function<void()> fn);
// Makes `button` interactable again `seconds` of real time from now, unless it is
// gone by then.
void UnblockButtonLater(Engine& engine, UiNode& button, double seconds);

}  // namespace mivo
