/*
 * Turns canvas rectangles and polygons into vertices and indices of the frame's draw list. Solid,
 * Picture and TextLine go through Quad, which applies the tint and cuts the piece to the clip;
 * Frame is four Solid bars, and Fan adds its polygon uncut. Both Quad and Fan get their target
 * from ItemFor, which extends the last item when the texture matches or else starts a new one. The
 * order of calls is therefore the order of drawing, and tint and clip must be set before a call.
 */
#include "platform/ui/ui_draw_context.h"

#include <algorithm>
#include <cmath>

namespace mivo {
namespace {

// Rounds to the nearest step, so 0.5 becomes 128; the clamp keeps overbright colours from wrapping
// round in a byte.
std::uint8_t ToByte(float c) { return static_cast<std::uint8_t>(std::lround(Clamp01(c) * 255.0f)); }

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

UiDrawContext::UiDrawContext(DrawList& list, const UiCanvasScale& scale, float screenHeightPixels, TextMeasurer& text)
    : m_list(list), m_firstItem(list.items.size()), m_scale(scale), m_screenHeight(screenHeightPixels), m_text(text) {}

DrawVertex UiDrawContext::Vertex(Vec2 canvasPoint, Vec2 uv, Color color) const {
    // Whole pixels: the pieces of a sliced picture meet on one pixel edge (no seam
    // of background between them), and text is not smeared across two pixels.
    // Texture coordinates stay within the picture: a hair outside (-1e-8 from a
    // fan's edge point) is refused by the GL renderer's geometry.
    const Vec2 px = m_scale.ToScreen(canvasPoint);
    // The y axis is flipped here: at 0.5 pixels per unit on a screen 960 high, canvas y 1900 is
    // 950 pixels up and so lands on row 10.
    return DrawVertex{std::round(px.x), std::round(m_screenHeight - px.y), Clamp01(uv.x), Clamp01(uv.y), ToByte(color.r), ToByte(color.g), ToByte(color.b),
                      ToByte(color.a)};
}

// Only the last item is considered for joining. Adding to an earlier one would draw the new piece
// beneath whatever came in between. `text` must be set for the Text kind and may be null for the
// others.
DrawItem& UiDrawContext::ItemFor(TextureKind kind, const std::string& picture, const TextKey* text,
                                 Vec2 picturePixels) {
    // Only items of the UI: the world's last item is not joined.
    if (m_list.items.size() > m_firstItem) {
        DrawItem& last = m_list.items.back();
        // A picture shown at another size is another raster (the device rasterises
        // interface pictures at their exact size): only equal sizes share an item.
        const bool samePicture = kind != TextureKind::Picture ||
                                 (last.picture == picture && std::fabs(last.picturePixels.x - picturePixels.x) < 0.5f &&
                                  std::fabs(last.picturePixels.y - picturePixels.y) < 0.5f);
        const bool same = last.kind == kind && samePicture && (kind != TextureKind::Text || last.text == *text);
        if (same) return last;
    }
    DrawItem& item = m_list.items.emplace_back();
    item.kind = kind;
    if (kind == TextureKind::Picture) item.picture = picture;
    if (kind == TextureKind::Text) item.text = *text;
    item.picturePixels = picturePixels;
    item.roundToTexels = true;
    return item;
}

void UiDrawContext::Quad(TextureKind kind, const std::string& picture, const TextKey* text, const Rect& canvasRect,
                         UiUv uv, Color color, Vec2 picturePixels) {
    const Color c = Multiply(color, tint);
    // Also guards the divisions by width and height further down.
    if (c.a <= 0 || canvasRect.width <= 0 || canvasRect.height <= 0) return;
    // Clip: cut the rectangle and its texture coordinates alike (v runs down).
    const float left = std::max(canvasRect.Left(), clip.Left());
    const float right = std::min(canvasRect.Right(), clip.Right());
    const float bottom = std::max(canvasRect.Bottom(), clip.Bottom());
    const float top = std::min(canvasRect.Top(), clip.Top());
    // Leaves before ItemFor, so a piece wholly clipped away neither adds an empty item nor breaks
    // up a run of joined ones.
    if (left >= right || bottom >= top) return;
    const auto uAt = [&](float x) { return Lerp(uv.u0, uv.u1, (x - canvasRect.Left()) / canvasRect.width); };
    // Measured from the top edge because v grows downwards while canvas y grows upwards. A
    // rectangle 100 high with its lower half clipped keeps v from 0 to 0.5.
    const auto vAt = [&](float y) { return Lerp(uv.v0, uv.v1, (canvasRect.Top() - y) / canvasRect.height); };
    const float u0 = uAt(left), u1 = uAt(right), v0 = vAt(top), v1 = vAt(bottom);

    DrawItem& item = ItemFor(kind, picture, text, picturePixels);
    // A joined item already has vertices, so indices count from here: with four present, the two
    // triangles are 4, 5, 6 and 4, 6, 7.
    const int first = static_cast<int>(item.vertices.size());
    item.vertices.push_back(Vertex({left, top}, {u0, v0}, c));
    item.vertices.push_back(Vertex({right, top}, {u1, v0}, c));
    item.vertices.push_back(Vertex({right, bottom}, {u1, v1}, c));
    item.vertices.push_back(Vertex({left, bottom}, {u0, v1}, c));
    for (int i : {0, 1, 2, 0, 2, 3}) item.indices.push_back(first + i);
}

void UiDrawContext::Solid(const Rect& canvasRect, Color color) {
    Quad(TextureKind::None, {}, nullptr, canvasRect, {}, color, {});
}

void UiDrawContext::Picture(const std::string& picture, const Rect& canvasRect, const UiUv& uv, Color color,
                            Vec2 picturePixels) {
    // No picture name means a flat colour, so such pieces can share an item with other solids.
    if (picture.empty()) {
        Solid(canvasRect, color);
        return;
    }
    Quad(TextureKind::Picture, picture, nullptr, canvasRect, uv, color, picturePixels);
}

void UiDrawContext::TextLine(const TextKey& key, const Rect& canvasRect, Color color) {
    if (key.text.empty() || key.pixelHeight <= 0) return;
    // The width is converted to pixels, while the key's height is in pixels already.
    Quad(TextureKind::Text, {}, &key, canvasRect, {}, color, {canvasRect.width * PixelsPerUnit(), static_cast<float>(key.pixelHeight)});
}

void UiDrawContext::Fan(const std::string& picture, const std::vector<UiVertex>& points, Color color,
                        Vec2 picturePixels) {
    const Color c = Multiply(color, tint);
    if (points.size() < 3 || c.a <= 0) return;
    // The bounding box serves only to drop a polygon that misses the clip altogether.
    Rect bounds{points[0].position.x, points[0].position.y, 0, 0};
    float right = bounds.x, top = bounds.y;
    for (const UiVertex& p : points) {
        bounds.x = std::min(bounds.x, p.position.x);
        bounds.y = std::min(bounds.y, p.position.y);
        right = std::max(right, p.position.x);
        top = std::max(top, p.position.y);
    }
    bounds.width = right - bounds.x;
    bounds.height = top - bounds.y;
    if (!bounds.Overlaps(clip)) return;
    const TextureKind kind = picture.empty() ? TextureKind::None : TextureKind::Picture;
    DrawItem& item = ItemFor(kind, picture, nullptr, picturePixels);
    const int first = static_cast<int>(item.vertices.size());
    for (const UiVertex& p : points) item.vertices.push_back(Vertex(p.position, p.uv, c));
    // Every triangle shares the first point: five points give 0-1-2, 0-2-3 and 0-3-4. This covers
    // the shape correctly only if it is convex.
    for (int i = 1; i + 1 < static_cast<int>(points.size()); ++i) {
        item.indices.push_back(first);
        item.indices.push_back(first + i);
        item.indices.push_back(first + i + 1);
    }
}

void UiDrawContext::Frame(const Rect& r, float width, Color color) {
    // At most half of either side, so opposite bars cannot overlap: a 100 x 40 rectangle with
    // width 30 gets bars of 20.
    const float w = std::min({width, r.width / 2, r.height / 2});
    if (w <= 0) return;
    Solid({r.x, r.Top() - w, r.width, w}, color);
    Solid({r.x, r.y, r.width, w}, color);
    // The side bars run between the top and bottom ones, so a translucent colour is not laid twice
    // at the corners. If those two already fill the height, this one has none left and Quad drops
    // it.
    Solid({r.x, r.y + w, w, r.height - 2 * w}, color);
    Solid({r.Right() - w, r.y + w, w, r.height - 2 * w}, color);
}

}  // namespace mivo
