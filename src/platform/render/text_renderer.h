#pragma once
// Text in the world: scores, labels over cats. `size` is the height of one line
// in world units (times the transform's y scale); '\n' starts a new line below.
// The object's position is the vertical middle of the text block and, by
// alignment, its left end, centre or right end.
//
// Each line becomes a TextKey (font, pixel height, string) that the device
// rasterises once and caches, white, tinted here by `color`.

#include <string>

#include "platform/render/renderer.h"

namespace mivo {

enum class TextAlignment { Left, Center, Right };

class TextRenderer : public Renderer {
public:
    static constexpr const char* kDefaultFont = "fonts/DejaVuSans";
    static constexpr const char* kBoldFont = "fonts/DejaVuSans-Bold";
    // Lines shorter than this on screen are not drawn (unreadable anyway).
    static constexpr int kMinPixelHeight = 2;
    // Taller lines are rasterised at this height and stretched, to bound memory.
    static constexpr int kMaxPixelHeight = 512;

    std::string text;
    std::string font = kDefaultFont;  // resource name
    float size = 0.5f;                // line height, world units
    Color color = Color::White();
    TextAlignment alignment = TextAlignment::Center;

    void BuildMeshes(const RenderContext& context, std::vector<RenderMesh>& out) const override;
};

}  // namespace mivo
