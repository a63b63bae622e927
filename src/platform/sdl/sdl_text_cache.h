#pragma once
// Lines of text as SDL textures, by TextKey (font, pixel height, string).
//
// Text is rendered white with SDL_ttf and tinted by vertex colour, so one
// texture serves every colour. The font is opened at the point size whose line
// height is the key's pixel height. Least recently used lines beyond kMaxLines
// are destroyed after a frame is drawn (a score that changes every frame
// leaves a trail of old lines); lines measured or drawn in that frame are
// never destroyed.
//
// Fallback: a font other than DejaVu Sans falls back to it (its bold face for a
// bold font) when its file is missing (one Warning line naming it), and for any
// line with a character the font lacks (the rounded UI font has no Cyrillic,
// Greek or many symbols): such a line is drawn whole in DejaVu. A missing font
// without a usable fallback logs one Error line; a line that cannot be rendered
// logs one Error line too. Both then answer null (the device draws a placeholder).

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/math.h"
#include "platform/render/draw_list.h"

namespace mivo {

class Resources;

class SdlTextCache {
public:
    static constexpr std::size_t kMaxLines = 256;
    static constexpr std::size_t kMaxOpenFonts = 24;

    struct Line {
        SDL_Texture* texture = nullptr;  // null when it could not be rendered
        int width = 0;                   // texture pixels
        int height = 0;
        std::int64_t lastUse = 0;
    };

    SdlTextCache(SDL_Renderer* renderer, const Resources& resources);
    ~SdlTextCache();
    SdlTextCache(const SdlTextCache&) = delete;
    SdlTextCache& operator=(const SdlTextCache&) = delete;

    // Called by the device after drawing each frame: evicts, then starts the next frame.
    void EndFrame();
    // The rendered line, made on first use; null when TTF is not running.
    const Line* Get(const TextKey& key);
    // The same line rendered in a colour (interface text in a steady colour: the
    // software renderer copies it without a per-pixel multiply). Same size as Get's.
    const Line* GetTinted(const TextKey& key, SDL_Color tint);
    // Width and height the line is drawn at: key.pixelHeight high, width in proportion.
    // Falls back to TextMeasurer::Estimate when the line cannot be rendered.
    Vec2 Measure(const TextKey& key);
    void Clear();
    std::size_t LineCount() const { return m_lines.size(); }

private:
    struct FontFile {
        bool ok = false;
        std::vector<std::uint8_t> bytes;  // TTF_OpenFontRW reads from memory that must outlive the font
        float pointsPerPixel = 1;         // point size per pixel of line height
    };

    static constexpr const char* kFallbackFont = "fonts/DejaVuSans";
    static constexpr const char* kFallbackBoldFont = "fonts/DejaVuSans-Bold";

    FontFile& FileOf(const std::string& name);
    // The font a line is drawn in: its own, or the fallback (see the top).
    std::string FontFor(const TextKey& key);
    int PointsFor(const FontFile& file, int pixelHeight) const;
    TTF_Font* FontOf(const std::string& name, int pointSize);
    void EvictBeyondCap();

    SDL_Renderer* m_renderer;
    const Resources& m_resources;
    std::int64_t m_frame = 0;
    std::unordered_map<std::string, FontFile> m_files;
    struct OpenFont {
        TTF_Font* font = nullptr;
        std::int64_t lastUse = 0;
    };
    std::map<std::pair<std::string, int>, OpenFont> m_fonts;
    // A line by its text and the colour it is rendered in (0xFFFFFF: white, tinted while copied).
    struct LineKey {
        TextKey text;
        Uint32 rgb = 0xFFFFFF;
        bool operator==(const LineKey&) const = default;
    };
    struct LineKeyHash {
        std::size_t operator()(const LineKey& key) const { return TextKeyHash{}(key.text) * 31 + key.rgb; }
    };
    const Line* Make(const LineKey& key);
    std::unordered_map<LineKey, Line, LineKeyHash> m_lines;
};

}  // namespace mivo
