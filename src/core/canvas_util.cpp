#include "core/canvas_util.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/transform.h"

namespace mivo {
namespace {

bool HasSize(ScreenSize screen) { return screen.width > 0 && screen.height > 0; }

bool HasSize(Vec2 reference) { return reference.x > 0 && reference.y > 0; }

}  // namespace

float CanvasUtil::ScaleFactorFor(ScreenSize screen, Vec2 reference) {
    if (!HasSize(screen) || !HasSize(reference)) return 1.0f;
    // The UI toolkit's rule turned round (UiCanvasScale: min(width / 1080, height / 1920)
    // pixels per unit), written so that exact ratios stay exact.
    return std::max(reference.x / static_cast<float>(screen.width), reference.y / static_cast<float>(screen.height));
}

float CanvasUtil::RatioScaleFor(ScreenSize screen, Vec2 reference) {
    if (!HasSize(screen) || !HasSize(reference)) return 1.0f;
    const float screenShape = static_cast<float>(screen.height) / static_cast<float>(screen.width);
    return screenShape / (reference.y / reference.x);
}

void CanvasUtil::Awake() { Refresh(GetEngine().GetInput().Screen()); }

void CanvasUtil::Update() {
    const ScreenSize screen = GetEngine().GetInput().Screen();
    if (screen.width != m_measured.width || screen.height != m_measured.height) Refresh(screen);
}

void CanvasUtil::Refresh(ScreenSize screen) {
    m_measured = screen;
    scaleFactor = ScaleFactorFor(screen, referenceResolution);
    ratioScale = RatioScaleFor(screen, referenceResolution);
    // The scene's own scale stays unless the screen is wider than the reference,
    // or was so before a resize.
    const bool wider = ratioScale < 1.0f;
    if (!wider && !m_scaledByRatio) return;
    m_scaledByRatio = wider;
    for (Transform* transform : affectedByRatio) {
        if (transform) transform->SetLocalScale(wider ? ratioScale : 1.0f);
    }
}

}  // namespace mivo
