#pragma once
// Every piece of the UI toolkit on one screen, to look at and to play with:
// buttons (one greyed), a toggle, sliced panels, horizontal, vertical and radial
// fills moving in real time, wrapped and aligned text, outlined and shadowed
// text, text the rounded font cannot show, a half-transparent canvas group and a
// popup on a higher canvas. The first page of `mivocats --gallery`; its "Widgets"
// button turns to the second (gallery_scene.h), its "Ads" button to our own ads
// (ads_gallery_scene.h).

namespace mivo {

class Engine;

inline constexpr const char* kUiGallerySceneName = "UiGallery";

void RegisterUiGalleryScene(Engine& engine);

}  // namespace mivo
