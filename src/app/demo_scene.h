#pragma once
// A small scene of our own that exercises the platform layer until the game's
// scenes exist: vector sprites in several sorting orders, a masked sprite, a
// textured line that scrolls, text, tweens, particle bursts on the beat and a
// music file playing with its position shown as text.

namespace mivo {

class Engine;

inline constexpr const char* kDemoSceneName = "Demo";

void RegisterDemoScene(Engine& engine);

}  // namespace mivo
