#include "ui/button_extended.h"

#include "platform/engine/engine.h"
#include "platform/tween/tween_manager.h"
#include "ui/app_wide_delay.h"

namespace mivo {
namespace {

std::string NextTweenId() {
    static int s_next = 1;
    return "TweenID_" + std::to_string(s_next++);
}

}  // namespace

ButtonExtended::ButtonExtended(Engine& engine, ButtonControl& b)
    : button(b), tweenId(NextTweenId()), orginalScale(b.Scale()), m_engine(engine) {
    m_clicked = button.Clicked.Subscribe([this] { OnButtonClick(); });
    m_pressed = button.PressedDown.Subscribe([this] {
        if (pressingEffect) PressTo(orginalScale * kPressedScale);
    });
    m_released = button.Released.Subscribe([this] {
        if (pressingEffect) PressTo(orginalScale);
    });
}

ButtonExtended::~ButtonExtended() { m_engine.Tweens().Kill(tweenId); }

void ButtonExtended::OnButtonClick() {
    PlayClickSound();
    InvokeOnClick();
    button.SetInteractable(false);
    UnblockButtonLater(m_engine, button, blockDuration);
}

void ButtonExtended::PressTo(Vec2 scale) {
    TweenManager& tweens = m_engine.Tweens();
    tweens.Kill(tweenId);
    ButtonControl* control = &button;
    tweens.Vec2To([control] { return control->Scale(); }, [control](Vec2 s) { control->SetScale(s); }, scale,
                  kPressSeconds)
        .SetId(tweenId)
        .SetRealTime(true);
}

}  // namespace mivo
