/*
 * Holds a number in m_value and shows it by anchoring the fill and the handle at its fraction of
 * the slide area. Pointers, keys and code ask m_value for a change and hand the outcome to
 * Changed(), which moves the parts and decides whether to raise OnValueChanged. OnPointerDown has
 * to run before OnDrag, since it sets the grab offset that a drag subtracts.
 */
#include "platform/ui/ui_slider.h"

#include <algorithm>

namespace mivo {
namespace {

constexpr float kTrackThickness = 24;
constexpr float kHandleSize = 72;

}  // namespace

UiSlider::UiSlider(std::string id, SliderRange range, float value)
    : UiNode(std::move(id)), m_value(range, value) {
    raycastTarget = true;
    focusable = true;
    // The `id` parameter has been moved into the base, so the member is read here.
    m_value.SetName(this->id.empty() ? std::string("slider") : "slider '" + this->id + "'");
    track = &Add<UiImage>("track", "", Color::FromHex(0xE9DDF2));
    m_slideArea = &Add<UiNode>("slide area");
    fill = &m_slideArea->Add<UiImage>("fill", "", Color::FromHex(0xFF8FB8));
    handle = &m_slideArea->Add<UiImage>("handle", "", Color::White());
    // The parts show the slider; the slider takes the pointers.
    track->raycastTarget = false;
    fill->raycastTarget = false;
    handle->raycastTarget = false;
    SetLook(kTrackThickness, kHandleSize);
}

void UiSlider::SetLook(float trackThickness, float handleSize) {
    // The track runs between the two places the handle's centre can reach.
    track->rect.anchorMin = {0, 0.5f};
    track->rect.anchorMax = {1, 0.5f};
    // Anchored to both ends, the track is one handle narrower than the slider: 640 wide with a 72
    // handle, it runs from 36 to 604.
    track->rect.sizeDelta = {-handleSize, trackThickness};
    track->rect.anchoredPosition = {0, 0};
    m_slideArea->rect = UiRectTransform::StretchOffsets({handleSize / 2, 0}, {-handleSize / 2, 0});
    fill->rect.anchorMin = {0, 0.5f};
    fill->rect.pivot = {0, 0.5f};
    fill->rect.sizeDelta = {0, trackThickness};
    fill->rect.anchoredPosition = {0, 0};
    handle->rect.sizeDelta = {handleSize, handleSize};
    handle->rect.pivot = {0.5f, 0.5f};
    handle->rect.anchoredPosition = {0, 0};
    Place();
}

void UiSlider::Place() {
    const float t = m_value.Normalized();
    // The fill runs from the track's left end to the handle's centre.
    fill->rect.anchorMax = {t, 0.5f};
    fill->rect.anchorMin.x = 0;
    handle->rect.anchorMin = {t, 0.5f};
    handle->rect.anchorMax = {t, 0.5f};
}

// Places the parts even when the value stayed, because a new range can put the same value at
// another fraction.
void UiSlider::Changed(bool changed, bool notify) {
    Place();
    if (changed && notify) OnValueChanged.Raise(m_value.Value());
}

void UiSlider::SetValue(float value, bool notify) { Changed(m_value.Set(value), notify); }

void UiSlider::SetRange(SliderRange range) { Changed(m_value.SetRange(range), true); }

void UiSlider::SetFromPointer(float canvasX) {
    const Rect area = m_slideArea->CanvasRect();
    if (!(area.width > 0)) return;
    // With the area at 100, 568 wide, and a grab of 10, x = 394 gives (394 - 10 - 100) / 568 =
    // 0.5.
    Changed(m_value.SetNormalized((canvasX - m_grab - area.x) / area.width), true);
}

void UiSlider::OnPointerDown(const UiPointerEvent& e) {
    const Rect knob = handle->CanvasRect();
    const bool onHandle = e.position.x >= knob.x && e.position.x <= knob.x + knob.width &&
                          e.position.y >= knob.y && e.position.y <= knob.y + knob.height;
    // Held by the handle, the value moves with the finger from where it is; a
    // press on the track jumps there first.
    m_grab = onHandle ? e.position.x - (knob.x + knob.width / 2) : 0.0f;
    if (!onHandle) SetFromPointer(e.position.x);
}

void UiSlider::OnDrag(const UiPointerEvent& e) { SetFromPointer(e.position.x); }

bool UiSlider::OnMove(UiMove move) {
    // Up and Down are left to the focus navigation; Left and Right count as used even at the
    // range's end, so the focus stays.
    if (move != UiMove::Left && move != UiMove::Right) return false;
    Changed(m_value.StepBy(move == UiMove::Right ? 1 : -1), true);
    return true;
}

Color UiSlider::SubtreeTint() const { return Interactable() ? Color::White() : disabledTint; }

}  // namespace mivo
