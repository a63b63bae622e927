/*
 * Finds a picture's size in pixels from the opening tag of an SVG or the first 24 bytes of a PNG,
 * so no image is decoded. PicturePixelSize resolves the name through Resources and lets the ending
 * of the resolved path choose the reader. The SVG reader cuts out the tag, looks up attributes in
 * it and turns their text into numbers. A step that fails answers nullopt and logs nothing here,
 * and no state is kept between calls.
 */
#include "platform/resources/picture_size.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <iterator>

namespace mivo {
namespace {

// A length in pixels: a number, bare or in "px". Other units (%, em, mm) say
// nothing about pixels, so the caller falls back to the viewBox.
std::optional<float> ParseLength(std::string_view text) {
    float value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // Written as !(value > 0) so that a parsed "nan" is refused too; value <= 0 would let it
    // through.
    if (result.ec != std::errc() || !(value > 0)) return std::nullopt;
    // What the number left over is the unit: "12.5px" leaves "px" and passes, "100%" leaves "%"
    // and is refused.
    const std::string_view unit(result.ptr, static_cast<std::size_t>(text.data() + text.size() - result.ptr));
    if (!unit.empty() && unit != "px") return std::nullopt;
    return value;
}

// The value of `name="..."` inside an SVG's opening tag.
std::optional<std::string_view> Attribute(std::string_view tag, std::string_view name) {
    std::size_t at = 0;
    while ((at = tag.find(name, at)) != std::string_view::npos) {
        // Without this test "width" would also match inside "stroke-width", where the character
        // before it is '-'.
        const bool wordStart = at == 0 || tag[at - 1] == ' ' || tag[at - 1] == '\n' || tag[at - 1] == '\t' ||
                               tag[at - 1] == '\r';
        const std::size_t eq = at + name.size();
        if (wordStart && eq + 1 < tag.size() && tag[eq] == '=' && (tag[eq + 1] == '"' || tag[eq + 1] == '\'')) {
            const char quote = tag[eq + 1];
            const std::size_t close = tag.find(quote, eq + 2);
            if (close == std::string_view::npos) return std::nullopt;
            // For width="24" at position 0, eq is 5 and close is 9, so this takes 2 characters
            // from 7. The view points into the caller's text, which must outlive it.
            return tag.substr(eq + 2, close - eq - 2);
        }
        at = eq;
    }
    return std::nullopt;
}

}  // namespace

// Pixel size of an SVG: its width and height, else its viewBox.
std::optional<Vec2> SvgPixelSize(std::string_view text) {
    const std::size_t open = text.find("<svg");
    if (open == std::string_view::npos) return std::nullopt;
    const std::size_t close = text.find('>', open);
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view tag = text.substr(open, close - open);
    const auto width = Attribute(tag, "width");
    const auto height = Attribute(tag, "height");
    if (width && height) {
        const auto w = ParseLength(*width);
        const auto h = ParseLength(*height);
        // Both lengths must be usable; a width alone, or one in "%", falls through to the viewBox.
        if (w && h) return Vec2{*w, *h};
    }
    if (const auto box = Attribute(tag, "viewBox")) {
        float values[4] = {};
        std::string_view rest = *box;
        // from_chars does not skip leading separators, so they are removed before each number. "0
        // 0 24 12" yields a size of 24 by 12 from the last two values.
        for (float& value : values) {
            while (!rest.empty() && (rest.front() == ' ' || rest.front() == ',')) rest.remove_prefix(1);
            const auto result = std::from_chars(rest.data(), rest.data() + rest.size(), value);
            if (result.ec != std::errc()) return std::nullopt;
            rest.remove_prefix(static_cast<std::size_t>(result.ptr - rest.data()));
        }
        if (values[2] > 0 && values[3] > 0) return Vec2{values[2], values[3]};
    }
    return std::nullopt;
}

// Pixel size of a PNG from its header.
std::optional<Vec2> PngPixelSize(const std::vector<std::uint8_t>& bytes) {
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The length test comes first because the signature comparison and be32(20), which reads bytes
    // 20 to 23, rely on it.
    if (bytes.size() < 24 || !std::equal(std::begin(kSignature), std::end(kSignature), bytes.begin())) {
        return std::nullopt;
    }
    auto be32 = [&](std::size_t at) {
        return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
               (std::uint32_t{bytes[at + 2]} << 8) | std::uint32_t{bytes[at + 3]};
    };
    const std::uint32_t w = be32(16), h = be32(20);
    if (w == 0 || h == 0) return std::nullopt;
    return Vec2{static_cast<float>(w), static_cast<float>(h)};
}

std::optional<Vec2> PicturePixelSize(const Resources& resources, std::string_view picture) {
    const auto path = resources.PathOf(picture);
    if (!path) return std::nullopt;
    // The resolved path is tested because the name itself usually has no extension. Every other
    // ending goes to the PNG reader, whose signature check turns away other formats.
    if (path->size() >= 4 && path->compare(path->size() - 4, 4, ".svg") == 0) {
        const auto text = resources.LoadText(picture);
        return text ? SvgPixelSize(*text) : std::nullopt;
    }
    const auto bytes = resources.LoadBytes(picture);
    return bytes ? PngPixelSize(*bytes) : std::nullopt;
}

}  // namespace mivo
