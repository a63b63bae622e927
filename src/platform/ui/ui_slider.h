#pragma once
// A horizontal slider: a track, a fill from its left end to the value, and a
// handle at the value. A press on the track moves the value there; a press on the
// handle takes it where the finger holds it (no jump); a drag moves it; Left /
// Right (or the d-pad) step it while it has the focus (SliderValue::KeyStep).
// OnValueChanged is raised with the new value whenever it changes, from a player
// or from SetValue(v) (SetValue(v, false) does not raise it: a screen showing a
// stored setting).
//
//     UiSlider& volume = row.Add<UiSlider>("volume", SliderRange{0, 1}, 0.8f);
//     volume.rect = UiRectTransform::At({0.5f, 0.5f}, {120, 0}, {640, 90});
//     Subscription s = volume.OnValueChanged.Subscribe([](float v) { SetVolume(v); });
//
// The parts are children that a screen may dress (pictures, colours): `track`,
// `fill` and `handle`, inset by half the handle from the slider's ends, so the
// handle's centre travels from one end of the track to the other and the handle
// stays inside the slider's rectangle.

#include "platform/engine/event.h"
#include "platform/ui/slider_value.h"
#include "platform/ui/ui_image.h"

namespace mivo {

class UiSlider : public UiNode {
public:
    explicit UiSlider(std::string id = {}, SliderRange range = {}, float value = 0);

    float Value() const { return m_value.Value(); }
    float NormalizedValue() const { return m_value.Normalized(); }
    void SetValue(float value, bool notify = true);
    // The value is fitted to the new range (raising OnValueChanged when it moved).
    void SetRange(SliderRange range);
    const SliderRange& Range() const { return m_value.Range(); }

    Event<float> OnValueChanged;

    // Thickness of the track and the fill, and the handle's diameter, in canvas units.
    void SetLook(float trackThickness, float handleSize);

    UiImage* track;
    UiImage* fill;
    UiImage* handle;
    Color disabledTint{0.78f, 0.78f, 0.78f, 0.5f};

    bool HandlesPointer() const override { return true; }
    void OnPointerDown(const UiPointerEvent& e) override;
    bool HandlesDrag() const override { return true; }
    void OnDrag(const UiPointerEvent& e) override;
    bool OnMove(UiMove move) override;
    Color SubtreeTint() const override;

private:
    void Place();
    // The value a pointer at canvas x asks for, held `m_grab` off the handle's centre.
    void SetFromPointer(float canvasX);
    void Changed(bool changed, bool notify);

    SliderValue m_value;
    UiNode* m_slideArea;
    float m_grab = 0;
};

}  // namespace mivo
