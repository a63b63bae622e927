#pragma once
// Small builders for the program's own scenes: a sprite or a world-space text on
// a fresh object at a position.

#include <string>

#include "platform/engine/math.h"

namespace mivo {

class SpriteRenderer;
class TextRenderer;
class World;

SpriteRenderer& AddSprite(World& world, std::string name, std::string picture, Vec2 position, Vec2 size,
                          std::string layer, int order = 0);

// On the "UI" layer.
TextRenderer& AddText(World& world, std::string name, Vec2 position, float size, Color color, int order = 0);

}  // namespace mivo
