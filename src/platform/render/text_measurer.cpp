/*
 * Holds one process-wide pointer to the active measurer, which it does not own, and falls back on
 * a static estimator while that pointer is null.
 */
#include "platform/render/text_measurer.h"

namespace mivo {
namespace {

class EstimatingMeasurer : public TextMeasurer {
public:
    Vec2 MeasureText(const TextKey& key) override { return Estimate(key); }
};

EstimatingMeasurer g_estimate;
TextMeasurer* g_active = nullptr;

}  // namespace

TextMeasurer& TextMeasurer::Active() { return g_active ? *g_active : g_estimate; }

void TextMeasurer::SetActive(TextMeasurer* measurer) { g_active = measurer; }

Vec2 TextMeasurer::Estimate(const TextKey& key) {
    int codePoints = 0;
    for (unsigned char c : key.text) {
        // UTF-8 continuation bytes have the form 10xxxxxx, so a two-byte letter counts once.
        if ((c & 0xC0) != 0x80) ++codePoints;  // count lead bytes only
    }
    const float h = static_cast<float>(key.pixelHeight);
    // Five code points at 40 pixels give 0.6 * 40 * 5 = 120 wide and 40 high.
    return {0.6f * h * static_cast<float>(codePoints), h};
}

}  // namespace mivo
