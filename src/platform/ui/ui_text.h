#pragma once
// Text over the element's rectangle: UTF-8, wrapped to its width (unless wrap is
// off), aligned horizontally and vertically inside it, `fontSize` canvas units
// per line. Lines that do not fit the height still show (overflow), unless
// shrinkToFit lowers the size, down to minFontSize, until they fit.
//
// Fonts are resource names; kFont (the rounded UI font) is the default. The device
// falls back to DejaVu Sans for a missing font file and for characters the
// rounded font lacks.

#include <string>
#include <vector>

#include "platform/ui/ui_node.h"
#include "platform/ui/ui_text_layout.h"

namespace mivo {

enum class UiTextAlign { Left, Center, Right };
enum class UiTextVerticalAlign { Top, Middle, Bottom };

class UiText : public UiNode {
public:
    static constexpr const char* kFont = "fonts/Quicksand-Medium";
    static constexpr const char* kBoldFont = "fonts/Quicksand-Bold";
    // Lines smaller than this on screen are not drawn; larger than the maximum
    // are rasterised at the maximum and stretched.
    static constexpr int kMinPixelHeight = 2;
    static constexpr int kMaxPixelHeight = 512;

    explicit UiText(std::string id = {}, std::string text = {}, float fontSize = 48);

    std::string text;
    std::string font = kFont;
    float fontSize = 48;  // canvas units per line
    Color color = Color::White();
    UiTextAlign alignment = UiTextAlign::Center;
    UiTextVerticalAlign verticalAlignment = UiTextVerticalAlign::Middle;
    bool wrap = true;
    float lineSpacing = 1;  // times fontSize from one line to the next
    bool shrinkToFit = false;
    float minFontSize = 20;
    // Drawn under the text when their alpha is above 0.
    Color outlineColor = Color::Clear();
    float outlineWidth = 0;  // canvas units
    Color shadowColor = Color::Clear();
    Vec2 shadowOffset{4, -4};  // canvas units

    // The lines as last drawn or measured, and their font size (after shrinking).
    struct Layout {
        std::vector<UiTextLine> lines;
        float fontSize = 0;
        int pixelHeight = 0;
        float pixelsPerCanvasUnit = 1;
    };
    // Breaks the text for the element's layout rectangle (cached; scales not applied).
    const Layout& LayOut(float pixelsPerUnit, TextMeasurer& measurer) const;

    void Draw(UiDrawContext& context) const override;

private:
    struct CacheKey {
        std::string text, font;
        float fontSize = 0, width = 0, height = 0, pixelsPerUnit = 0, lineSpacing = 0, minFontSize = 0;
        bool wrap = false, shrink = false;
        bool operator==(const CacheKey&) const = default;
    };
    mutable CacheKey m_cacheKey;
    mutable Layout m_layout;
    mutable bool m_cached = false;
};

}  // namespace mivo
