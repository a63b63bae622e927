/*
 * Derives a zoom factor from the screen's aspect and applies it to the camera's orthographic size.
 * The setters, OnEnable and Update all go through RefreshCamera, which records the aspect it used
 * so that Update can tell when the screen has changed.
 */
#include "presentation/layout/camera_fit.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/render/camera.h"

namespace mivo {
namespace {

constexpr float kDegrees = 180.0f / std::numbers::pi_v<float>;

}  // namespace

CameraAspect::Fit CameraAspect::FitFor(float aspect, float designedFieldOfView, float designedOrthographicSize) {
    // The negated comparison also catches NaN, which a plain test for aspect <= 0 would let
    // through.
    if (!(aspect > 0) || !std::isfinite(aspect)) aspect = baseAspect;
    const float k = 1.0f / std::min(aspect, baseAspect);
    // The factor scales the tangent of the half angle, not the angle: at 9:16 k is 1.78, so a
    // designed 60 degrees becomes about 91.5, not 107.
    const float halfView = designedFieldOfView / 2 / kDegrees;
    return {k, 2 * std::atan(k * std::tan(halfView)) * kDegrees, k * designedOrthographicSize};
}

float CameraAspect::AspectOf(ScreenSize screen) {
    if (screen.width <= 0 || screen.height <= 0) return baseAspect;
    return static_cast<float>(screen.width) / static_cast<float>(screen.height);
}

void CameraAspect::SetFieldOfView(float degrees) {
    if (degrees == m_fieldOfView) return;
    m_fieldOfView = degrees;
    RefreshCamera();
}

void CameraAspect::SetOrthographicSize(float worldUnits) {
    if (worldUnits == m_orthographicSize) return;
    m_orthographicSize = worldUnits;
    RefreshCamera();
}

void CameraAspect::RefreshCamera() {
    lastAspect = AspectOf(GetEngine().GetInput().Screen());
    const Fit fit = FitFor(lastAspect, m_fieldOfView, m_orthographicSize);
    _1OverAspect = fit.overAspect;
    m_appliedFieldOfView = fit.fieldOfView;
    if (Camera* camera = TheCamera()) camera->orthographicSize = fit.orthographicSize;
}

Camera* CameraAspect::TheCamera() const { return m_camera ? m_camera : GetGameObject().GetComponent<Camera>(); }

void CameraAspect::OnEnable() { RefreshCamera(); }

void CameraAspect::Update() {
    // Both sides come from AspectOf, so an unchanged screen compares exactly equal and needs no
    // tolerance.
    if (AspectOf(GetEngine().GetInput().Screen()) != lastAspect) RefreshCamera();
}

}  // namespace mivo
