#pragma once
// The base of what a player presses (buttons, toggles, and widgets that act on a
// press): a pointer press shrinks it to kPressedScale of its resting scale over
// kPressSeconds and a release brings it back (REAL time: it works while the game
// is paused at time scale 0); a click (released over it) or Enter / Space / pad A
// while focused plays `clickSound` and calls OnPressed. While not Interactable()
// it takes no press and draws tinted by disabledTint.
//
// It takes pointers (raycastTarget) and the focus (focusable) by default; its look
// is its children (an image, a label).

#include <string>

#include "platform/tween/tween_handle.h"
#include "platform/ui/ui_node.h"

namespace mivo {

class UiPressable : public UiNode {
public:
    static constexpr float kPressedScale = 0.95f;
    static constexpr float kPressSeconds = 0.1f;

    explicit UiPressable(std::string id = {});
    ~UiPressable() override;

    // A sound name handed to UiSystem::SoundRequested on each click; empty: silent.
    std::string clickSound;
    bool pressEffect = true;
    Color disabledTint{0.78f, 0.78f, 0.78f, 0.5f};

    // A press as a player's: sound, then OnPressed. Does nothing while not interactable.
    void Click();
    bool Pressed() const { return m_pressed; }

    bool HandlesPointer() const override { return true; }
    void OnPointerDown(const UiPointerEvent& e) override;
    void OnPointerUp(const UiPointerEvent& e) override;
    void OnPointerClick(const UiPointerEvent& e) override;
    void OnPointerCancel() override;
    void OnSubmit() override;
    Color SubtreeTint() const override;

protected:
    // What the press does. May destroy this element (nothing runs after it).
    virtual void OnPressed() = 0;

private:
    void AnimateScale(float factor);

    TweenHandle m_pressTween;
    Vec2 m_restScale{1, 1};
    bool m_pressed = false;
};

}  // namespace mivo
