#pragma once
// The game's button with a press effect.
//
// Click: the click sound plays, OnClick(id) is raised while the button is still
// interactable, then the button turns not interactable and comes back
// blockDuration (0.5 s) of real time later, also when its screen was closed
// meanwhile (the wait runs app-wide, see app_wide_delay.h), as long as the
// button still exists.
// Press effect (pressingEffect): a pointer going down shrinks the button to 0.95
// of its resting scale over 0.1 s; going up brings it back over 0.1 s; each kills
// the running press tween first. The tween is killed when the button goes.

#include <string>

#include "platform/engine/event.h"
#include "platform/engine/math.h"
#include "platform/tween/tween_handle.h"
#include "ui/button_base.h"
#include "ui/button_control.h"

namespace mivo {

class Engine;

class ButtonExtended : public ButtonBase {
public:
    static constexpr float kPressedScale = 0.95f;
    static constexpr float kPressSeconds = 0.1f;

    // Remembers the button's resting scale and listens to it; `button` must
    // outlive this object.
    ButtonExtended(Engine& engine, ButtonControl& button);
    ~ButtonExtended() override;

    ButtonControl& button;
    // "TweenID_" and a number of this button's own.
    const std::string tweenId;
    Vec2 orginalScale;

private:
    void OnButtonClick();
    void PressTo(Vec2 scale);

    Engine& m_engine;
    Subscription m_clicked;
    Subscription m_pressed;
    Subscription m_released;
};

}  // namespace mivo
