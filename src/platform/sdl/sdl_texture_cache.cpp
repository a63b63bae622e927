/*
 * Decodes pictures into SDL textures and keeps them by name and raster size. SourceOf loads a file
 * once and keeps its bytes, so a texture that was evicted or cleared can be decoded again without
 * reading the file. Bitmaps have a single texture, while SVGs are rasterised in size steps by
 * Picture, at the drawn size by ExactPicture, or in a colour by TintedPicture. New surfaces pass
 * through Upload and textures leave through Destroy, which together keep m_pixels matched to the
 * live textures. EndFrame evicts old entries and then advances the frame number they are aged by.
 */
#include "platform/sdl/sdl_texture_cache.h"

#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/log/platform_log.h"
#include "platform/resources/resources.h"

namespace mivo {
namespace {

bool EndsWithSvg(const std::string& path) {
    // Without this check the unsigned size() - 4 would wrap round and substr would throw.
    if (path.size() < 4) return false;
    std::string ext = path.substr(path.size() - 4);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".svg";
}

// The bounds of the texels of an ARGB8888 surface with any alpha; empty when
// every texel is transparent.
SDL_Rect SeenBounds(const SDL_Surface& pixels) {
    // `right` and `bottom` are one past the last texel seen, and the start values are inside out
    // so that an empty picture fails the test at the end. Alpha in columns 2 to 5 of rows 1 to 3
    // gives {2, 1, 4, 3}.
    int left = pixels.w, right = 0, top = pixels.h, bottom = 0;
    for (int y = 0; y < pixels.h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels.pixels) +
                                                          static_cast<std::ptrdiff_t>(y) * pixels.pitch);
        int first = 0;
        while (first < pixels.w && (row[first] >> 24) == 0) ++first;
        if (first == pixels.w) continue;
        // The scan from the right needs no bounds check, because the texel at `first` is known to
        // have alpha and stops it.
        int last = pixels.w;
        while ((row[last - 1] >> 24) == 0) --last;
        left = std::min(left, first);
        right = std::max(right, last);
        top = std::min(top, y);
        bottom = y + 1;
    }
    if (right <= left) return {0, 0, 0, 0};
    return {left, top, right - left, bottom - top};
}

}  // namespace

SdlTextureCache::SdlTextureCache(SDL_Renderer* renderer, const Resources& resources)
    : m_renderer(renderer), m_resources(resources) {
    SDL_RendererInfo info;
    if (m_renderer && SDL_GetRendererInfo(m_renderer, &info) == 0) {
        // A renderer that reports 0 names no limit, so kMaxRasterSide stands in for that axis.
        const int limit = std::min(info.max_texture_width > 0 ? info.max_texture_width : kMaxRasterSide,
                                   info.max_texture_height > 0 ? info.max_texture_height : kMaxRasterSide);
        m_maxSide = std::min(limit, kMaxRasterSide);
        // With a software renderer Upload also keeps an ARGB8888 copy of the pixels, which
        // PixelsOf hands out.
        m_keepPixels = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }
}

SdlTextureCache::~SdlTextureCache() { Clear(); }

// Two steps make one doubling, rounded up so that the raster is not smaller than asked: 1.4 gives
// step 1 (1.414), 1.5 gives step 2 (2.0) and 0.5 gives step -2. The negated test also catches NaN.
int SdlTextureCache::StepFor(float scale) {
    if (!(scale > 0)) return 0;
    // The small epsilon keeps exact powers (1, 1.414.., 2) on their own step.
    return static_cast<int>(std::ceil(2 * std::log2(scale) - 1e-4f));
}

float SdlTextureCache::ScaleOfStep(int step) { return std::exp2(static_cast<float>(step) / 2); }

void SdlTextureCache::EndFrame() {
    if (m_textures.size() > kMaxTextures) EvictBeyondCap();
    // Advanced after eviction, so textures used in the frame just drawn do not yet count as old.
    ++m_frame;
}

void SdlTextureCache::EvictBeyondCap() {
    std::vector<std::pair<std::int64_t, std::string>> byAge;
    for (const auto& [key, entry] : m_textures) {
        if (entry.lastUse < m_frame) byAge.emplace_back(entry.lastUse, key);
    }
    std::sort(byAge.begin(), byAge.end());
    // Down to three quarters, so a scene just over the cap does not evict every frame.
    const std::size_t target = kMaxTextures * 3 / 4;
    // Oldest first, until the target is reached or nothing older than this frame is left; the
    // cache can therefore stay above its cap when one frame uses many textures.
    for (const auto& [age, key] : byAge) {
        if (m_textures.size() <= target) break;
        auto it = m_textures.find(key);
        Destroy(it->second.texture);
        m_textures.erase(it);
    }
}

void SdlTextureCache::Clear() {
    // Starts the count of colours per raster afresh, so TintedPicture can make tinted copies
    // again. m_sources is kept.
    m_tintCounts.clear();
    for (auto& [key, entry] : m_textures) {
        Destroy(entry.texture);
    }
    m_textures.clear();
}

const SdlTextureCache::Source& SdlTextureCache::SourceOf(const std::string& name) {
    auto found = m_sources.find(name);
    if (found != m_sources.end()) return found->second;
    // Inserted before loading, so a picture that is missing or cannot be decoded is remembered as
    // not ok and logged once.
    Source& source = m_sources[name];

    const auto path = m_resources.PathOf(name);
    auto bytes = path ? m_resources.LoadBytes(name) : std::nullopt;
    if (!bytes) {
        PlatformLog::Error("Render: picture '" + name + "' not found; drawn as a magenta placeholder");
        return source;
    }
    source.vector = EndsWithSvg(*path);
    SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    SDL_Surface* surface = source.vector ? IMG_LoadSVG_RW(rw) : IMG_Load_RW(rw, 0);
    // Neither loader closes the stream here, and it must be closed before `bytes` is moved from
    // below.
    SDL_RWclose(rw);
    if (!surface || surface->w <= 0 || surface->h <= 0) {
        PlatformLog::Error("Render: picture '" + name + "' (" + *path + ") cannot be decoded: " + IMG_GetError() +
                           "; drawn as a magenta placeholder");
        if (surface) SDL_FreeSurface(surface);
        return source;
    }
    source.width = surface->w;
    source.height = surface->h;
    source.bytes = std::move(*bytes);
    source.ok = true;
    if (source.vector) {
        // This first raster served to learn the SVG's own size, which the scales are worked out
        // from; the ones to draw are made on demand.
        SDL_FreeSurface(surface);
    } else {
        // Decoded already: keep it as the picture's one texture.
        m_textures[name + "\n0"] = {Upload(surface, name), m_frame};
    }
    return source;
}

void SdlTextureCache::Destroy(SDL_Texture* texture) {
    if (!texture) return;
    // The kept pixels are found by the texture's address, so they go first: a later texture could
    // get the same address and would be matched with the old picture.
    if (auto kept = m_pixels.find(texture); kept != m_pixels.end()) {
        SDL_FreeSurface(kept->second.surface);
        m_pixels.erase(kept);
    }
    SDL_DestroyTexture(texture);
}

// Null when no copy was kept, either because the renderer is not a software one or because the
// conversion failed. The pixels are freed together with the texture.
const SdlTextureCache::KeptPixels* SdlTextureCache::PixelsOf(const SDL_Texture* texture) const {
    const auto kept = m_pixels.find(texture);
    return kept == m_pixels.end() ? nullptr : &kept->second;
}

// Takes ownership of `surface` and frees it on success and failure alike, so callers must not
// touch it afterwards.
SDL_Texture* SdlTextureCache::Upload(SDL_Surface* surface, const std::string& name) {
    SDL_Texture* texture = SDL_CreateTextureFromSurface(m_renderer, surface);
    if (texture && m_keepPixels) {
        if (SDL_Surface* pixels = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0))
            m_pixels[texture] = {pixels, SeenBounds(*pixels)};
    }
    SDL_FreeSurface(surface);
    if (!texture) {
        PlatformLog::Error("Render: cannot make a texture of '" + name + "': " + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
}

SDL_Texture* SdlTextureCache::Picture(const std::string& name, Vec2 drawnPixels, bool exactSize) {
    const Source& source = SourceOf(name);
    if (!source.ok) return nullptr;
    if (exactSize && source.vector && drawnPixels.x >= 1 && drawnPixels.y >= 1) return ExactPicture(name, source, drawnPixels);

    int step = 0;
    if (source.vector) {
        // Enough pixels along both axes, even when the picture is drawn stretched.
        const float wanted = std::max(drawnPixels.x / static_cast<float>(source.width),
                                      drawnPixels.y / static_cast<float>(source.height));
        const float largestSide = static_cast<float>(std::max(source.width, source.height));
        // StepFor rounds up, so one less stays below the limit: were the limit 2048, a 512 pixel
        // side would give 4 - 1 = 3, a raster of about 1448.
        const int maxStep = StepFor(static_cast<float>(m_maxSide) / largestSide) - 1;
        // An unknown size falls back to the picture's own (step 0). The lower end is 2^-8 of that
        // size, and the inner max keeps the clamp's bounds in order for very large pictures.
        step = std::clamp(StepFor(wanted > 0 ? wanted : 1), -16, std::max(maxStep, -16));
    }
    const std::string key = name + "\n" + std::to_string(step);
    auto it = m_textures.find(key);
    if (it != m_textures.end()) {
        it->second.lastUse = m_frame;
        return it->second.texture;
    }
    // Not made yet, or evicted: decode again from the kept bytes.
    const int width = std::clamp(static_cast<int>(std::ceil(static_cast<float>(source.width) * ScaleOfStep(step))), 1,
                                 m_maxSide);
    SDL_RWops* rw = SDL_RWFromConstMem(source.bytes.data(), static_cast<int>(source.bytes.size()));
    // The height of 0 lets SDL_image derive it from the proportions. Bitmaps ignore `width` and
    // decode at their own size.
    SDL_Surface* surface = source.vector ? IMG_LoadSizedSVG_RW(rw, width, 0) : IMG_Load_RW(rw, 0);
    SDL_RWclose(rw);
    SDL_Texture* texture = nullptr;
    if (surface) {
        texture = Upload(surface, name);
    } else {
        PlatformLog::Error("Render: picture '" + name + "' cannot be rasterised at " + std::to_string(width) +
                           " pixels: " + IMG_GetError());
    }
    // A failure is kept too (as null), so it is logged once, not every frame.
    m_textures[key] = {texture, m_frame};
    return texture;
}

void SdlTextureCache::ExactSize(const Source& source, Vec2 drawnPixels, int& width, int& height) const {
    // SVGs keep their proportions when rasterised: drawn stretched, the raster
    // covers the larger need (and that copy is scaled along the other axis).
    const float scale = std::max(drawnPixels.x / static_cast<float>(std::max(source.width, 1)),
                                 drawnPixels.y / static_cast<float>(std::max(source.height, 1)));
    // Rounded to nearest, not up, so that an unstretched picture matches its drawn size and needs
    // no scaling. A 100 x 50 SVG drawn at 150 x 100 has scale max(1.5, 2) = 2 and becomes 200 x
    // 100.
    width = std::clamp(static_cast<int>(std::lround(static_cast<float>(source.width) * scale)), 1, m_maxSide);
    height = std::clamp(static_cast<int>(std::lround(static_cast<float>(source.height) * scale)), 1, m_maxSide);
}

SDL_Texture* SdlTextureCache::ExactPicture(const std::string& name, const Source& source, Vec2 drawnPixels) {
    int width = 0, height = 0;
    ExactSize(source, drawnPixels, width, height);
    // Keyed by raster size, not by the size asked for, so requests that need the same raster share
    // it. The "=" keeps these keys apart from Picture's steps.
    const std::string key = name + "\n=" + std::to_string(width) + "x" + std::to_string(height);
    auto it = m_textures.find(key);
    if (it != m_textures.end()) {
        it->second.lastUse = m_frame;
        return it->second.texture;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(source.bytes.data(), static_cast<int>(source.bytes.size()));
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, width, 0);
    SDL_RWclose(rw);
    SDL_Texture* texture = nullptr;
    if (surface) {
        texture = Upload(surface, name);
    } else {
        PlatformLog::Error("Render: picture '" + name + "' cannot be rasterised at " + std::to_string(width) + "x" +
                           std::to_string(height) + " pixels: " + IMG_GetError());
    }
    m_textures[key] = {texture, m_frame};
    return texture;
}

// Multiplies the colour into the texels once, so the texture can be copied without a tint. Null
// for bitmaps, for sizes under one pixel, when the raster has used up its colours and when
// rasterising fails, so the caller needs another way to draw.
SDL_Texture* SdlTextureCache::TintedPicture(const std::string& name, Vec2 drawnPixels, SDL_Color tint) {
    const Source& source = SourceOf(name);
    if (!source.ok || !source.vector || drawnPixels.x < 1 || drawnPixels.y < 1) return nullptr;
    int width = 0, height = 0;
    ExactSize(source, drawnPixels, width, height);
    const std::string base = name + "\n=" + std::to_string(width) + "x" + std::to_string(height);
    const std::string key = base + "#" + std::to_string(tint.r) + "," + std::to_string(tint.g) + "," + std::to_string(tint.b);
    auto it = m_textures.find(key);
    if (it != m_textures.end()) {
        it->second.lastUse = m_frame;
        return it->second.texture;
    }
    // Counts tinted copies made for this raster size, not those still cached: eviction does not
    // lower it.
    int& tints = m_tintCounts[base];
    if (tints >= kMaxTints) return nullptr;
    ++tints;
    SDL_RWops* rw = SDL_RWFromConstMem(source.bytes.data(), static_cast<int>(source.bytes.size()));
    SDL_Surface* loaded = IMG_LoadSizedSVG_RW(rw, width, 0);
    SDL_RWclose(rw);
    // The shifts below rely on the ARGB8888 layout, whatever format the loader returned.
    SDL_Surface* surface = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (loaded) SDL_FreeSurface(loaded);
    SDL_Texture* texture = nullptr;
    if (surface && SDL_LockSurface(surface) == 0) {
        for (int y = 0; y < surface->h; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
            for (int x = 0; x < surface->w; ++x) {
                const Uint32 p = row[x];
                // A channel of 200 with a tint of 128 becomes 200 * 128 / 255 = 100, and 255
                // leaves it unchanged. Alpha is kept as it is, since blending uses straight alpha.
                const Uint32 r = ((p >> 16) & 0xFF) * tint.r / 255, g = ((p >> 8) & 0xFF) * tint.g / 255,
                             b = (p & 0xFF) * tint.b / 255;
                row[x] = (p & 0xFF000000u) | (r << 16) | (g << 8) | b;
            }
        }
        SDL_UnlockSurface(surface);
        texture = Upload(surface, name);
    } else if (surface) {
        // Reached when locking failed; in the other branch Upload has already freed the surface.
        SDL_FreeSurface(surface);
    }
    // A failure is stored as null, so later calls return at once instead of rasterising again and
    // using up another colour.
    m_textures[key] = {texture, m_frame};
    return texture;
}

}  // namespace mivo
