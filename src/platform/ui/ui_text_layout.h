#pragma once
// Breaking UTF-8 text into lines that fit a width, measured by the drawing
// device (TextMeasurer). '\n' always breaks. Lines break at spaces; a word wider
// than the whole width (or text without spaces, as Chinese and Japanese are
// written) breaks between characters, never inside one.

#include <string>
#include <string_view>
#include <vector>

#include "platform/render/text_measurer.h"

namespace mivo {

struct UiTextLine {
    std::string text;
    float widthPixels = 0;
};

// `maxWidthPixels` <= 0 (or wrap false): only '\n' breaks.
std::vector<UiTextLine> BreakTextLines(std::string_view text, const std::string& font, int pixelHeight,
                                       float maxWidthPixels, TextMeasurer& measurer);

// Byte length of the UTF-8 sequence starting with `lead` (1 for a stray byte).
std::size_t Utf8SequenceLength(unsigned char lead);

}  // namespace mivo
