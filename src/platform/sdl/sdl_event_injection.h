#pragma once
// Puts input and window events on SDL's event queue as the windowing system would
// deliver them, so a scripted run (the window flow tests) drives the window
// backend through its own event handling: the next frame's poll reads them like
// any other event. Each returns false (logged) when SDL refused the event.
#include "platform/input/input.h"

namespace mivo::sdl_events {

bool PushKey(Key key, bool down);
// The left mouse button going down or up, or the mouse moving, at a point of the
// window (window coordinates, as SDL reports mouse events; SdlHost::GameToWindow
// turns a game point into one).
bool PushMouse(PointerPhase phase, int windowX, int windowY);
// Focus lost: the window is minimised and loses the keyboard. Gained: it is
// restored and has the keyboard again.
bool PushWindowFocus(bool gained);

}  // namespace mivo::sdl_events
