#pragma once
// The gallery's "Ads" page (`mivocats --gallery`, then "Ads"): our own ads on
// demand, to watch them before the game's screens ask for them. "Show
// interstitial" shows one whatever the cappings say; "Watch for a reward" asks
// for a rewarded video as the revive screen does, and the page counts the
// rewards granted. The game's time scale is 0 here, as while an ad covers a song.

namespace mivo {

class Engine;

inline constexpr const char* kAdsGallerySceneName = "AdsGallery";

void RegisterAdsGalleryScene(Engine& engine);

}  // namespace mivo
