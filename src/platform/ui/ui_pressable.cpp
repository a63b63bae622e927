/*
 * Turns pointer and submit callbacks into one press action and shrinks the element while it is
 * held. Pointer down, up and cancel drive only the pressed flag and a scale tween around
 * m_restScale. A click or a submit goes through Click, which requests the sound before it calls
 * OnPressed.
 */
#include "platform/ui/ui_pressable.h"

#include "platform/engine/engine.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/ui_system.h"

namespace mivo {

UiPressable::UiPressable(std::string nodeId) : UiNode(std::move(nodeId)) {
    raycastTarget = true;
    focusable = true;
}

// The tween's callbacks capture this, so it must not outlive the element.
UiPressable::~UiPressable() { m_pressTween.Kill(); }

void UiPressable::AnimateScale(float factor) {
    m_pressTween.Kill();
    const Vec2 target = m_restScale * factor;
    UiSystem* system = System();
    // Without a system there is no engine to run the tween, so the scale jumps to its target.
    if (!system) {
        rect.scale = target;
        return;
    }
    m_pressTween = system->GetEngine()
                       .Tweens()
                       .Vec2To([this] { return rect.scale; }, [this](Vec2 s) { rect.scale = s; }, target, kPressSeconds)
                       .SetRealTime();
}

void UiPressable::OnPointerDown(const UiPointerEvent&) {
    // Recording the scale again while held would take 0.95 as resting and shrink it to 0.9025.
    if (!m_pressed) {
        // The resting scale is what it had before this press began (a tween of
        // the last release may still be on its way back).
        if (!m_pressTween.IsActive()) m_restScale = rect.scale;
        m_pressed = true;
    }
    if (pressEffect) AnimateScale(kPressedScale);
}

void UiPressable::OnPointerUp(const UiPointerEvent&) {
    m_pressed = false;
    if (pressEffect) AnimateScale(1);
}

void UiPressable::OnPointerCancel() {
    if (!m_pressed) return;
    m_pressed = false;
    if (pressEffect) AnimateScale(1);
}

void UiPressable::OnPointerClick(const UiPointerEvent&) { Click(); }

void UiPressable::OnSubmit() { Click(); }

void UiPressable::Click() {
    if (!Interactable()) return;
    if (!clickSound.empty()) {
        if (UiSystem* system = System()) system->SoundRequested.Raise(clickSound);
    }
    OnPressed();
}

Color UiPressable::SubtreeTint() const { return Interactable() ? Color::White() : disabledTint; }

}  // namespace mivo
