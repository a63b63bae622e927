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

TTF_Font* OpenFromMemory(const std::vector<std::uint8_t>& bytes, int pointSize) {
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
    m_lines.clear();
    for (auto& [key, open] : m_fonts) TTF_CloseFont(open.font);
    m_fonts.clear();
}

void SdlTextCache::EndFrame() {
    // Lines measured while the frame was built and drawn carry this frame's number.
    if (m_lines.size() > kMaxLines) EvictBeyondCap();
    ++m_frame;
}

void SdlTextCache::EvictBeyondCap() {
    std::vector<std::pair<std::int64_t, const TextKey*>> byAge;
    for (const auto& [key, line] : m_lines) {
        if (line.lastUse < m_frame) byAge.emplace_back(line.lastUse, &key);
    }
    std::sort(byAge.begin(), byAge.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Down to three quarters, so text just over the cap does not evict every frame.
    std::size_t excess = m_lines.size() - std::min(m_lines.size(), kMaxLines * 3 / 4);
    std::vector<TextKey> doomed;
    for (const auto& [age, key] : byAge) {
        if (excess == 0) break;
        doomed.push_back(*key);
        --excess;
    }
    for (const TextKey& key : doomed) {
        auto it = m_lines.find(key);
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        m_lines.erase(it);
    }
}

SdlTextCache::FontFile& SdlTextCache::FileOf(const std::string& name) {
    auto found = m_files.find(name);
    if (found != m_files.end()) return found->second;
    FontFile& file = m_files[name];
    auto bytes = m_resources.LoadBytes(name);
    if (!bytes) {
        PlatformLog::Error("Render: font '" + name + "' not found; its text is drawn as magenta boxes");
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

const SdlTextCache::Line* SdlTextCache::Get(const TextKey& key) {
    if (!TTF_WasInit()) return nullptr;
    auto it = m_lines.find(key);
    if (it != m_lines.end()) {
        it->second.lastUse = m_frame;
        return &it->second;
    }
    Line line;
    line.lastUse = m_frame;
    const FontFile& file = FileOf(key.font);
    if (file.ok && key.pixelHeight > 0 && !key.text.empty()) {
        const int points = std::max(1, static_cast<int>(std::lround(key.pixelHeight * file.pointsPerPixel)));
        if (TTF_Font* font = FontOf(key.font, points)) {
            SDL_Surface* surface = TTF_RenderUTF8_Blended(font, key.text.c_str(), SDL_Color{255, 255, 255, 255});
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
                PlatformLog::Error("Render: cannot render text '" + key.text + "' in '" + key.font +
                                   "': " + std::string(SDL_GetError()));
            }
        }
    }
    return &(m_lines[key] = line);
}

Vec2 SdlTextCache::Measure(const TextKey& key) {
    const Line* line = Get(key);
    if (!line || !line->texture || line->height <= 0) return TextMeasurer::Estimate(key);
    const float h = static_cast<float>(key.pixelHeight);
    return {static_cast<float>(line->width) * h / static_cast<float>(line->height), h};
}

}  // namespace mivo
