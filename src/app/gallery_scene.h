#pragma once
// The second page of the UI toolkit's gallery (`mivocats --gallery`, then
// "Widgets"; "Basics" turns back), for the eye and for smoke tests: texts in both
// fonts, images simple, sliced and filled, buttons, toggles, sliders, a drop-down,
// a text field, a scroll view and a recycling list of 10,000 rows.

namespace mivo {

class Engine;

inline constexpr const char* kGallerySceneName = "Gallery";

void RegisterGalleryScene(Engine& engine);

}  // namespace mivo
