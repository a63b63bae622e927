/*
 * Breaks a text element's string into lines measured in pixels at its unscaled size, then draws
 * them as boxes in canvas units with the element's scale applied. Draw asks LayOut for the lines
 * on every call, and LayOut reuses its stored result until an input in its key changes. Alignment,
 * colours, shadow and outline are applied while drawing, so changing them breaks no lines again.
 */
#include "platform/ui/ui_text.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/ui_draw_context.h"

namespace mivo {

UiText::UiText(std::string nodeId, std::string content, float size)
    : UiNode(std::move(nodeId)), text(std::move(content)), fontSize(size) {}

const UiText::Layout& UiText::LayOut(float pixelsPerUnit, TextMeasurer& measurer) const {
    // Laid out unscaled: a pressed button's label keeps its lines and its raster
    // while the press effect shrinks it (the quads are scaled instead).
    const Rect& r = LayoutRect();
    const float unitPixels = pixelsPerUnit;
    // Every element field that LayOut reads has to be in this key; one left out could change while
    // the old lines stay on screen.
    const CacheKey key{text, font, fontSize, r.width, r.height, unitPixels, lineSpacing, minFontSize, wrap, shrinkToFit};
    if (m_cached && key == m_cacheKey) return m_layout;
    m_cacheKey = key;
    m_cached = true;

    float size = fontSize;
    while (true) {
        m_layout.fontSize = size;
        m_layout.pixelsPerCanvasUnit = unitPixels;
        // A 48 unit font at 1.5 pixels per unit gives 72 pixels.
        m_layout.pixelHeight = std::min(static_cast<int>(std::lround(size * unitPixels)), kMaxPixelHeight);
        m_layout.lines.clear();
        // Leaves the line list empty, on which Draw returns early.
        if (m_layout.pixelHeight < kMinPixelHeight || text.empty()) break;
        const float maxWidth = wrap ? r.width * unitPixels : 0.0f;
        m_layout.lines = BreakTextLines(text, font, m_layout.pixelHeight, maxWidth, measurer);
        // At minFontSize the lines are kept even if they overflow, which also ends the loop.
        if (!shrinkToFit || size <= minFontSize) break;
        float widest = 0;
        for (const UiTextLine& line : m_layout.lines) widest = std::max(widest, line.widthPixels);
        // The first line counts in full and later ones by their spacing: three lines of size 40 at
        // spacing 1.2 take 40 * (1 + 2.4) = 136 units.
        const float height = size * (1 + lineSpacing * static_cast<float>(m_layout.lines.size() - 1));
        if (height <= r.height && widest <= r.width * unitPixels) break;
        // From 48 with a minimum of 40 the sizes tried are 48, 43.2 and 40, since 38.88 is raised
        // to the minimum.
        size = std::max(minFontSize, size * 0.9f);
    }
    return m_layout;
}

void UiText::Draw(UiDrawContext& context) const {
    const Layout& layout = LayOut(context.PixelsPerUnit(), context.Text());
    if (layout.lines.empty()) return;
    const Rect& r = context.rect;
    // Drawn sizes in canvas units (the element's scale included).
    const float sy = std::fabs(context.scale.y);
    const float sx = std::fabs(context.scale.x);
    const float lineHeight = layout.fontSize * sy;
    const float step = lineHeight * lineSpacing;
    const float blockHeight = lineHeight + step * static_cast<float>(layout.lines.size() - 1);
    float top = r.Top();
    // A block taller than the rectangle overflows equally above and below: 140 units in 100 start
    // 20 above the top.
    if (verticalAlignment == UiTextVerticalAlign::Middle) top = r.Top() - (r.height - blockHeight) / 2;
    if (verticalAlignment == UiTextVerticalAlign::Bottom) top = r.Bottom() + blockHeight;

    const float ppu = context.PixelsPerUnit();
    const auto drawAll = [&](Vec2 offset, Color c) {
        for (std::size_t i = 0; i < layout.lines.size(); ++i) {
            const UiTextLine& line = layout.lines[i];
            if (line.text.empty()) continue;
            // Measured at this pixel height; the element's x scale stretches it.
            const float width = line.widthPixels / ppu * sx;
            float left = r.Left();
            if (alignment == UiTextAlign::Center) left = r.Center().x - width / 2;
            if (alignment == UiTextAlign::Right) left = r.Right() - width;
            const float lineTop = top - step * static_cast<float>(i);
            const Rect box{left + offset.x, lineTop - lineHeight + offset.y, width, lineHeight};
            context.TextLine(TextKey{font, layout.pixelHeight, line.text}, box, c);
        }
    };
    // Shadow first, outline next and the text itself last, so that the later copies lie over the
    // earlier ones.
    if (shadowColor.a > 0) drawAll(shadowOffset.Scaled({sx, sy}), shadowColor);
    if (outlineColor.a > 0 && outlineWidth > 0) {
        const float w = outlineWidth * sy;
        for (Vec2 d : {Vec2{-w, 0}, Vec2{w, 0}, Vec2{0, -w}, Vec2{0, w}, Vec2{-w, -w}, Vec2{w, w}, Vec2{-w, w}, Vec2{w, -w}}) {
            drawAll(d, outlineColor);
        }
    }
    drawAll({}, color);
}

}  // namespace mivo
