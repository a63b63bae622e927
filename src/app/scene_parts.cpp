/*
 * Puts a named object into a world, places it and attaches one renderer, so that scene builders
 * need not repeat these steps. The returned reference is to the component on the new object, and
 * the caller can go on setting it up through that.
 */
#include "app/scene_parts.h"

#include "platform/engine/world.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_renderer.h"

namespace mivo {

SpriteRenderer& AddSprite(World& world, std::string name, std::string picture, Vec2 position, Vec2 size,
                          std::string layer, int order) {
    GameObject& object = world.CreateObject(std::move(name));
    object.GetTransform().SetLocalPosition(position);
    auto& sprite = object.AddComponent<SpriteRenderer>();
    sprite.sprite.picture = std::move(picture);
    sprite.sprite.size = size;
    sprite.sortingLayer = std::move(layer);
    sprite.sortingOrder = order;
    return sprite;
}

TextRenderer& AddText(World& world, std::string name, Vec2 position, float size, Color color, int order) {
    GameObject& object = world.CreateObject(std::move(name));
    object.GetTransform().SetLocalPosition(position);
    auto& text = object.AddComponent<TextRenderer>();
    text.size = size;
    text.color = color;
    // Fixed here, so callers choose just the order within the layer.
    text.sortingLayer = "UI";
    text.sortingOrder = order;
    return text;
}

}  // namespace mivo
