#pragma once
// One frame's drawing, ready for a RenderDevice: textured triangles in pixels of
// the game screen (origin TOP-left, x right, y DOWN, as drawing devices count),
// in the order they must be drawn. Built by RenderSystem::Build from the scene's
// renderers; consumed by RenderDevice::Render.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/math.h"

namespace mivo {

// What a draw item is textured with.
enum class TextureKind {
    None,     // vertex colours only
    Picture,  // an art resource by name (SVG or PNG)
    Text,     // a line of text the device rasterises (white, tinted by vertex colour)
};

// A rasterised line of text: the device caches one texture per key.
struct TextKey {
    std::string font;      // resource name, e.g. "fonts/DejaVuSans"
    int pixelHeight = 0;   // line height on screen in pixels
    std::string text;      // UTF-8, one line

    bool operator==(const TextKey&) const = default;
};

struct TextKeyHash {
    std::size_t operator()(const TextKey& key) const {
        std::size_t h = std::hash<std::string>{}(key.font);
        h = h * 31 + std::hash<int>{}(key.pixelHeight);
        return h * 31 + std::hash<std::string>{}(key.text);
    }
};

struct DrawVertex {
    float x = 0;  // pixels from the left of the game screen
    float y = 0;  // pixels from the TOP of the game screen
    float u = 0;  // texture coordinates 0..1, v from the top of the picture
    float v = 0;
    std::uint8_t r = 255;  // straight (not premultiplied) colour and alpha
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;
};

struct DrawItem {
    TextureKind kind = TextureKind::None;
    std::string picture;  // kind == Picture
    TextKey text;         // kind == Text
    // How large the whole picture appears on screen, in pixels (the largest use
    // when several renderers share the item): vector art is rasterised near it.
    Vec2 picturePixels;
    std::vector<DrawVertex> vertices;
    std::vector<int> indices;  // triangles, three per triangle
    // The device may round texture coordinates to whole texels and copy upright
    // quads as plain blits (fast in software). Interface pieces set it: a slice of
    // a panel a part of a texel off is not seen. The world's sprites, sliding
    // under masks, keep their exact coordinates.
    bool roundToTexels = false;

    bool SameTexture(const DrawItem& other) const;
};

struct DrawList {
    std::vector<DrawItem> items;

    void Clear() { items.clear(); }
    std::size_t VertexCount() const;
    std::size_t TriangleCount() const;
};

}  // namespace mivo
