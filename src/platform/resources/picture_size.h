#pragma once
// The natural size of a packaged picture in pixels, read from its file: an SVG's
// width and height (else its viewBox), a PNG's header. Scenes use it to draw art
// at its own proportions without decoding it.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"
#include "platform/resources/resources.h"

namespace mivo {

// Empty for an unknown picture or a file whose size cannot be read.
std::optional<Vec2> PicturePixelSize(const Resources& resources, std::string_view picture);

std::optional<Vec2> SvgPixelSize(std::string_view text);
std::optional<Vec2> PngPixelSize(const std::vector<std::uint8_t>& bytes);

}  // namespace mivo
