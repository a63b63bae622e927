#pragma once
// What an element draws with: rectangles in canvas units (y up) turned into the
// frame's DrawList in screen pixels (y down), with the colour multiplied by the
// subtree's tint and alpha and the geometry clipped to the element's clip
// rectangle. Corners land on whole pixels. Consecutive pieces with the same
// texture share one draw item.

#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "platform/render/draw_list.h"
#include "platform/ui/ui_canvas_scale.h"

namespace mivo {

class TextMeasurer;

// A part of a texture: u right, v DOWN from the top of the picture, as draw lists count.
struct UiUv {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

// A point of a polygon piece (radial fills): canvas position and texture coordinate.
struct UiVertex {
    Vec2 position;
    Vec2 uv;
};

class UiDrawContext {
public:
    UiDrawContext(DrawList& list, const UiCanvasScale& scale, float screenHeightPixels, TextMeasurer& text);

    // The element being drawn (set by the system before each Draw).
    Rect rect;       // canvas units, scales applied
    Vec2 scale{1, 1};  // the product of the scales above and of the element
    Color tint = Color::White();  // tint times alpha of the subtree
    Rect clip;       // canvas units

    TextMeasurer& Text() const { return m_text; }
    float PixelsPerUnit() const { return m_scale.pixelsPerUnit; }

    // A flat colour.
    void Solid(const Rect& canvasRect, Color color);
    // Part `uv` of a picture stretched over the rectangle. `picturePixels`: how
    // large the whole picture shows on screen (it is rasterised near that size).
    void Picture(const std::string& picture, const Rect& canvasRect, const UiUv& uv, Color color,
                 Vec2 picturePixels);
    // One rasterised line of text over the rectangle.
    void TextLine(const TextKey& key, const Rect& canvasRect, Color color);
    // A convex polygon piece of a picture (a fan from the first vertex); empty
    // picture: flat colour. Dropped when wholly outside the clip, else not cut.
    void Fan(const std::string& picture, const std::vector<UiVertex>& points, Color color, Vec2 picturePixels);

    // A rectangle outline drawn inside `canvasRect`, `width` canvas units thick.
    void Frame(const Rect& canvasRect, float width, Color color);

private:
    void Quad(TextureKind kind, const std::string& picture, const TextKey* text, const Rect& canvasRect, UiUv uv,
              Color color, Vec2 picturePixels);
    DrawItem& ItemFor(TextureKind kind, const std::string& picture, const TextKey* text, Vec2 picturePixels);
    DrawVertex Vertex(Vec2 canvasPoint, Vec2 uv, Color color) const;

    DrawList& m_list;
    std::size_t m_firstItem;  // the items before are the world's
    UiCanvasScale m_scale;
    float m_screenHeight;
    TextMeasurer& m_text;
};

}  // namespace mivo
