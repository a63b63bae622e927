#pragma once
// The world camera's rule for every screen shape. The field is designed for a
// 9:16 portrait screen: on a narrower (taller) screen the visible WIDTH stays
// what 9:16 shows and more height is seen; on a wider one the visible HEIGHT
// stays and more width is seen. With the defaults a 9:16 screen sees a half-height
// of 5 x 16 / 9 = 8.89 and a half-width of 5; 9:19.5 keeps the half-width 5 and
// sees a half-height of 10.83; 3:4 keeps 8.89 and sees a half-width of 6.67.
//
//   k = 1 / min(aspect, 9/16)          (GetOverAppect)
//   field of view   = 2 atan(k tan(FieldOfView / 2))
//   orthographic    = k * OrthographicSize
//
// Applied when it is enabled, whenever the screen's aspect differs from the one
// last applied (checked every frame, so a rotation or a window resize re-applies
// it) and when a property is set to a different value. Sits on the camera's
// object; the camera draws orthographically, the field of view is kept for a
// perspective camera and for readers.

#include "platform/engine/component.h"
#include "platform/input/input.h"

namespace mivo {

class Camera;

class CameraAspect : public Component {
public:
    static constexpr float baseAspect = 9.0f / 16.0f;

    struct Fit {
        float overAspect;        // k
        float fieldOfView;       // degrees
        float orthographicSize;  // world units, half the visible height
    };
    // The rule above for `aspect` (width / height). An aspect that is not a
    // positive number counts as 9:16.
    static Fit FitFor(float aspect, float designedFieldOfView, float designedOrthographicSize);
    // width / height of a screen; a screen without a size counts as 9:16.
    static float AspectOf(ScreenSize screen);

    // Null: the camera on this object.
    Camera* m_camera = nullptr;

    float FieldOfView() const { return m_fieldOfView; }
    void SetFieldOfView(float degrees);
    float OrthographicSize() const { return m_orthographicSize; }
    void SetOrthographicSize(float worldUnits);
    // Applies the rule for the screen as it is now.
    void RefreshCamera();
    float GetOverAppect() const { return _1OverAspect; }
    float LastAspect() const { return lastAspect; }
    // The field of view last applied, degrees.
    float AppliedFieldOfView() const { return m_appliedFieldOfView; }

protected:
    void OnEnable() override;
    void Update() override;

private:
    Camera* TheCamera() const;

    float lastAspect = 0;
    float _1OverAspect = 1.0f / baseAspect;
    float m_fieldOfView = 60;
    // Half the visible width at 9:16: the field is 10 units across.
    float m_orthographicSize = 5;
    float m_appliedFieldOfView = 60;
};

}  // namespace mivo
