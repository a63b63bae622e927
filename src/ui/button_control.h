#pragma once
// What the game's two button kinds need of a toolkit button: its interactable
// flag, its scale, whether it still exists, and its click, press and release.
// The toolkit binding implements it over a toolkit button; tests over fields.

#include <memory>

#include "platform/engine/event.h"
#include "platform/engine/math.h"

namespace mivo {

class ButtonControl {
public:
    virtual ~ButtonControl() = default;

    virtual bool Interactable() const = 0;
    virtual void SetInteractable(bool interactable) = 0;
    virtual Vec2 Scale() const = 0;
    virtual void SetScale(Vec2 scale) = 0;
    // Expires when the button goes: delayed calls check it before they touch it.
    virtual std::weak_ptr<const bool> AliveToken() const = 0;

    // Raised by the button: a click; a pointer going down on it; that pointer going up.
    Event<> Clicked;
    Event<> PressedDown;
    Event<> Released;
};

}  // namespace mivo
