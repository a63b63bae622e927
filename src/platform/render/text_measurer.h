#pragma once
// Text layout needs the width of a rasterised line, which only the drawing
// device knows (it owns the fonts). The device installs itself as the active
// measurer while it exists; without one (platform-neutral tests), widths are
// estimated from the character count.

#include "platform/engine/math.h"
#include "platform/render/draw_list.h"

namespace mivo {

class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;

    // Size in pixels of `key.text` drawn `key.pixelHeight` pixels high; y is
    // always key.pixelHeight. Called by TextRenderer while the frame is built.
    virtual Vec2 MeasureText(const TextKey& key) = 0;

    // The measurer in use; never null (the estimate when no device is installed).
    static TextMeasurer& Active();
    // Called by a device on creation (itself) and destruction (null).
    static void SetActive(TextMeasurer* measurer);

    // 0.6 of the height per code point: near DejaVu Sans's average advance.
    static Vec2 Estimate(const TextKey& key);
};

}  // namespace mivo
