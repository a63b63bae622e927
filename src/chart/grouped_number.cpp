/*
 * Builds the decimal text from left to right, adding a comma wherever the digits left are a
 * multiple of three.
 */
#include "chart/grouped_number.h"

namespace mivo {

std::string GroupedNumber(std::uint64_t value) {
    const std::string digits = std::to_string(value);
    std::string text;
    text.reserve(digits.size() + digits.size() / 3);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // The i > 0 test keeps 100 from starting with a comma.
        if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
        text += digits[i];
    }
    return text;
}

}  // namespace mivo
