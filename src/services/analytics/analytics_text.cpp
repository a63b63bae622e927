#include "services/analytics/analytics_text.h"

namespace mivo {

std::string CutToCharacters(std::string text, std::size_t maxCharacters) {
    // Most values are short ASCII: no walk needed when even one byte a character fits.
    if (text.size() <= maxCharacters) return text;
    std::size_t at = 0;
    for (std::size_t characters = 0; at < text.size() && characters < maxCharacters; ++characters) {
        const auto lead = static_cast<unsigned char>(text[at]);
        std::size_t length = 1;
        if (lead >= 0xF0 && lead < 0xF8) length = 4;
        else if (lead >= 0xE0) length = lead < 0xF0 ? 3 : 1;
        else if (lead >= 0xC0) length = 2;
        // A sequence cut short by the end or by a byte that does not continue it
        // counts as one stray byte.
        for (std::size_t i = 1; i < length; ++i) {
            if (at + i >= text.size() || (static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) {
                length = 1;
                break;
            }
        }
        at += length;
    }
    text.resize(at);
    return text;
}

}  // namespace mivo
