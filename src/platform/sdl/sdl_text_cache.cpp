/*
 * Renders UTF-8 text with SDL_ttf and keeps each line as a texture, keyed by text and colour. Get
 * and GetTinted both end in Make, which on a miss lets FontFor pick the font, PointsFor turn
 * pixels into points and FontOf supply the open font. Measure goes through Get, so measuring a
 * line also renders it. Lines and open fonts carry the number of the frame that last used them,
 * which EndFrame advances and eviction compares.
 */
#include "platform/sdl/sdl_text_cache.h"

#include <algorithm>
#include <cmath>

#include "platform/log/platform_log.h"
#include "platform/render/text_measurer.h"
#include "platform/resources/resources.h"

namespace mivo {
namespace {

// The font's height is measured once at this size to find points per pixel.
constexpr int kProbePointSize = 100;

// Code points of UTF-8 text; a stray byte counts as itself.
std::vector<Uint32> CodePoints(const std::string& text) {
    // The lead byte gives the length and the first bits, and each following byte adds six more: E2
    // 82 AC starts as 2, becomes 0x82 and ends as 0x20AC.
    std::vector<Uint32> points;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 1;
        Uint32 cp = lead;
        if (lead >= 0xF0 && lead <= 0xF7) {
            length = 4;
            cp = lead & 0x07;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            cp = lead & 0x0F;
        } else if (lead >= 0xC0 && lead <= 0xDF) {
            length = 2;
            cp = lead & 0x1F;
        }
        // A sequence cut off by the end of the text counts as one byte, so the loop below stays
        // inside the string.
        if (i + length > text.size()) length = 1;
        for (std::size_t k = 1; k < length; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        points.push_back(length == 1 ? lead : cp);
        i += length;
    }
    return points;
}

bool IsBoldName(const std::string& font) { return font.find("Bold") != std::string::npos; }

TTF_Font* OpenFromMemory(const std::vector<std::uint8_t>& bytes, int pointSize) {
    // The stream points into `bytes`, which must stay in place while the font is open. The 1 hands
    // the stream to SDL_ttf, which closes it.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    return rw ? TTF_OpenFontRW(rw, 1, pointSize) : nullptr;
}

}  // namespace

SdlTextCache::SdlTextCache(SDL_Renderer* renderer, const Resources& resources)
    : m_renderer(renderer), m_resources(resources) {}

SdlTextCache::~SdlTextCache() { Clear(); }

void SdlTextCache::Clear() {
    for (auto& [key, line] : m_lines) {
        if (line.texture) SDL_DestroyTexture(line.texture);
    }
    // m_files is kept, so fonts can be reopened from the bytes already in memory.
    m_lines.clear();
    for (auto& [key, open] : m_fonts) TTF_CloseFont(open.font);
    m_fonts.clear();
}

void SdlTextCache::EndFrame() {
    // Lines measured while the frame was built and drawn carry this frame's number.
    if (m_lines.size() > kMaxLines) EvictBeyondCap();
    // Counted up after eviction: EvictBeyondCap takes lines with a number below m_frame, which
    // would otherwise include those of this frame.
    ++m_frame;
}

void SdlTextCache::EvictBeyondCap() {
    std::vector<std::pair<std::int64_t, const LineKey*>> byAge;
    for (const auto& [key, line] : m_lines) {
        if (line.lastUse < m_frame) byAge.emplace_back(line.lastUse, &key);
    }
    std::sort(byAge.begin(), byAge.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Down to three quarters, so text just over the cap does not evict every frame.
    std::size_t excess = m_lines.size() - std::min(m_lines.size(), kMaxLines * 3 / 4);
    // With 300 lines the excess is 300 - 192 = 108; if just 50 are older than this frame, those 50
    // go and 250 stay. The keys are copied because byAge points into the map that is about to
    // change.
    std::vector<LineKey> doomed;
    for (const auto& [age, key] : byAge) {
        if (excess == 0) break;
        doomed.push_back(*key);
        --excess;
    }
    for (const LineKey& key : doomed) {
        auto it = m_lines.find(key);
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        m_lines.erase(it);
    }
}

SdlTextCache::FontFile& SdlTextCache::FileOf(const std::string& name) {
    auto found = m_files.find(name);
    if (found != m_files.end()) return found->second;
    // The entry exists before loading and stays not ok on failure, so a missing or broken font is
    // tried and logged once.
    FontFile& file = m_files[name];
    auto bytes = m_resources.LoadBytes(name);
    if (!bytes) {
        const bool fallsBack = name != kFallbackFont && name != kFallbackBoldFont;
        if (fallsBack) PlatformLog::Warning("Render: font '" + name + "' not found; its text falls back to DejaVu Sans");
        else PlatformLog::Error("Render: font '" + name + "' not found; its text is drawn as magenta boxes");
        return file;
    }
    file.bytes = std::move(*bytes);
    TTF_Font* probe = OpenFromMemory(file.bytes, kProbePointSize);
    if (!probe || TTF_FontHeight(probe) <= 0) {
        PlatformLog::Error("Render: font '" + name + "' cannot be opened: " + std::string(TTF_GetError()));
        if (probe) TTF_CloseFont(probe);
        file.bytes.clear();
        return file;
    }
    // A font 125 pixels high at 100 points gives 0.8, so a 20 pixel line is opened at 16 points.
    file.pointsPerPixel = static_cast<float>(kProbePointSize) / static_cast<float>(TTF_FontHeight(probe));
    TTF_CloseFont(probe);
    file.ok = true;
    return file;
}

TTF_Font* SdlTextCache::FontOf(const std::string& name, int pointSize) {
    auto key = std::make_pair(name, pointSize);
    auto it = m_fonts.find(key);
    if (it != m_fonts.end()) {
        it->second.lastUse = m_frame;
        return it->second.font;
    }
    const FontFile& file = FileOf(name);
    if (!file.ok) return nullptr;
    if (m_fonts.size() >= kMaxOpenFonts) {
        // Sizes come and go with window resizes; close the one unused longest.
        auto oldest = std::min_element(m_fonts.begin(), m_fonts.end(), [](const auto& a, const auto& b) {
            return a.second.lastUse < b.second.lastUse;
        });
        // Pointers handed out earlier for this font end here, so callers ask FontOf again instead
        // of storing one. Finished line textures do not depend on it.
        TTF_CloseFont(oldest->second.font);
        m_fonts.erase(oldest);
    }
    TTF_Font* font = OpenFromMemory(file.bytes, pointSize);
    if (!font) {
        PlatformLog::Error("Render: font '" + name + "' cannot be opened at " + std::to_string(pointSize) +
                           " points: " + std::string(TTF_GetError()));
        return nullptr;
    }
    m_fonts[key] = {font, m_frame};
    return font;
}

const SdlTextCache::Line* SdlTextCache::Get(const TextKey& key) { return Make(LineKey{key, 0xFFFFFF}); }

const SdlTextCache::Line* SdlTextCache::GetTinted(const TextKey& key, SDL_Color tint) {
    // Packed as 0xRRGGBB, which Make unpacks. Alpha is left out, and a white tint shares its entry
    // with Get.
    return Make(LineKey{key, (Uint32{tint.r} << 16) | (Uint32{tint.g} << 8) | tint.b});
}

const SdlTextCache::Line* SdlTextCache::Make(const LineKey& lineKey) {
    if (!TTF_WasInit()) return nullptr;
    const TextKey& key = lineKey.text;
    auto it = m_lines.find(lineKey);
    if (it != m_lines.end()) {
        it->second.lastUse = m_frame;
        return &it->second;
    }
    Line line;
    line.lastUse = m_frame;
    const std::string fontName = FontFor(key);
    const FontFile& file = FileOf(fontName);
    // Empty text or a height of zero or less is kept as a line without a texture, and nothing is
    // logged.
    if (file.ok && key.pixelHeight > 0 && !key.text.empty()) {
        const int points = PointsFor(file, key.pixelHeight);
        if (TTF_Font* font = FontOf(fontName, points)) {
            const SDL_Color colour{static_cast<Uint8>(lineKey.rgb >> 16), static_cast<Uint8>((lineKey.rgb >> 8) & 0xFF),
                                   static_cast<Uint8>(lineKey.rgb & 0xFF), 255};
            SDL_Surface* surface = TTF_RenderUTF8_Blended(font, key.text.c_str(), colour);
            if (surface) {
                line.width = surface->w;
                line.height = surface->h;
                line.texture = SDL_CreateTextureFromSurface(m_renderer, surface);
                SDL_FreeSurface(surface);
            }
            if (line.texture) {
                SDL_SetTextureBlendMode(line.texture, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(line.texture, SDL_ScaleModeLinear);
            } else {
                PlatformLog::Error("Render: cannot render text '" + key.text + "' in '" + fontName +
                                   "': " + std::string(SDL_GetError()));
            }
        }
    }
    // Failed lines are stored too, so callers must check `texture` as well as the pointer. Adding
    // other lines does not move an entry: the pointer holds until this line is evicted or cleared.
    return &(m_lines[lineKey] = line);
}

int SdlTextCache::PointsFor(const FontFile& file, int pixelHeight) const {
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(pixelHeight) * file.pointsPerPixel)));
}

std::string SdlTextCache::FontFor(const TextKey& key) {
    const std::string fallback = IsBoldName(key.font) ? kFallbackBoldFont : kFallbackFont;
    if (key.font == fallback || key.font == kFallbackFont) return key.font;
    const FontFile& own = FileOf(key.font);
    if (!own.ok) return FileOf(fallback).ok ? fallback : key.font;
    // For a positive height this is the size Make asks for next, so the font is already open if
    // the line stays in it.
    TTF_Font* font = FontOf(key.font, PointsFor(own, std::max(key.pixelHeight, 1)));
    if (!font) return key.font;
    for (Uint32 cp : CodePoints(key.text)) {
        // Control characters are not looked up. One other character without a glyph moves the
        // whole line to the fallback, so fonts are not mixed within a line.
        if (cp >= 0x20 && !TTF_GlyphIsProvided32(font, cp)) return FileOf(fallback).ok ? fallback : key.font;
    }
    return key.font;
}

Vec2 SdlTextCache::Measure(const TextKey& key) {
    const Line* line = Get(key);
    if (!line || !line->texture || line->height <= 0) return TextMeasurer::Estimate(key);
    const float h = static_cast<float>(key.pixelHeight);
    // Whole point sizes can miss the wanted height slightly: a 210 x 21 texture for a pixel height
    // of 20 measures 200 x 20.
    return {static_cast<float>(line->width) * h / static_cast<float>(line->height), h};
}

}  // namespace mivo
