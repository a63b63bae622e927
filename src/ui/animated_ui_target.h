#pragma once
// What an animated element moves: the few properties of one interface element
// that its appear / disappear tweens touch. The toolkit binding implements it over
// a UI node; tests implement it over plain fields.
//
// Alpha is the alpha of the element's canvas group. An element without one
// (HasCanvasGroup false) is never faded: Alpha / SetAlpha are then not called.

#include "platform/engine/math.h"

namespace mivo {

class AnimatedUiTarget {
public:
    virtual ~AnimatedUiTarget() = default;

    virtual bool HasCanvasGroup() const = 0;
    virtual float Alpha() const = 0;
    virtual void SetAlpha(float alpha) = 0;

    virtual Vec2 Scale() const = 0;
    virtual void SetScale(Vec2 scale) = 0;

    // Where the element sits, in the space its position marks are given in.
    virtual Vec2 Position() const = 0;
    virtual void SetPosition(Vec2 position) = 0;

    virtual bool Active() const = 0;
    virtual void SetActive(bool active) = 0;
};

}  // namespace mivo
