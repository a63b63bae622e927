#pragma once
// Pictures as SDL textures, by resource name.
//
// SVG art is rasterised at the size it is drawn at, rounded UP to a step of
// sqrt(2) in scale (so a picture is at most 1.41x larger than drawn and stays
// sharp at every phone resolution); one texture per (name, step). PNG and
// other raster files are loaded once at their own size.
//
// A picture that is missing or does not decode logs one Error line naming it
// and answers null from then on (the device draws a placeholder).
// Least recently used textures beyond kMaxTextures are destroyed after a frame
// is drawn; textures used in that frame are never destroyed.

#include <SDL.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/math.h"

namespace mivo {

class Resources;

class SdlTextureCache {
public:
    static constexpr std::size_t kMaxTextures = 256;
    // Rasters larger than this on a side are not made (nor larger than the renderer allows).
    static constexpr int kMaxRasterSide = 4096;

    SdlTextureCache(SDL_Renderer* renderer, const Resources& resources);
    ~SdlTextureCache();
    SdlTextureCache(const SdlTextureCache&) = delete;
    SdlTextureCache& operator=(const SdlTextureCache&) = delete;

    // Called by the device after drawing each frame: evicts, then starts the next frame.
    void EndFrame();
    // The texture for `name` when the whole picture is drawn over `drawnPixels`.
    // `exactSize` (interface pictures, whose drawn size stays put): an SVG is
    // rasterised at exactly that size (keeping its proportions: when drawn
    // stretched, covering the larger need), so it is copied without scaling (in
    // SDL's software renderer a scaled, blended copy goes through a scratch surface).
    SDL_Texture* Picture(const std::string& name, Vec2 drawnPixels, bool exactSize = false);
    // An exact-size interface picture (as Picture with exactSize) with its colours
    // multiplied by `tint` once, in the raster: copied untinted, the software
    // renderer takes its fast blend path instead of a per-pixel multiply. At most
    // kMaxTints tints per picture and size (a colour being tweened gets null after
    // that: the caller tints while copying, as before). Null too for raster files.
    SDL_Texture* TintedPicture(const std::string& name, Vec2 drawnPixels, SDL_Color tint);
    static constexpr int kMaxTints = 8;
    // With a software renderer, the ARGB8888 pixels a texture of this cache was
    // made from (kept beside it, for drawing it turned in one pass), and the
    // bounds of its texels that are not wholly transparent (layered art leaves
    // wide empty margins, which a fill can skip); null for other renderers and
    // other textures.
    struct KeptPixels {
        SDL_Surface* surface = nullptr;
        SDL_Rect seen{0, 0, 0, 0};
    };
    const KeptPixels* PixelsOf(const SDL_Texture* texture) const;

    // Destroys every texture (after the renderer lost them); sources stay known.
    void Clear();
    std::size_t TextureCount() const { return m_textures.size(); }

    // The scale step that covers `scale`: the smallest k with 2^(k/2) >= scale.
    static int StepFor(float scale);
    static float ScaleOfStep(int step);

private:
    void Destroy(SDL_Texture* texture);  // and the pixels kept beside it

    struct Source {
        bool ok = false;
        bool vector = false;
        std::vector<std::uint8_t> bytes;  // the file, kept to rasterise other sizes or reload
        int width = 0;                    // size at scale 1
        int height = 0;
    };
    struct Entry {
        SDL_Texture* texture = nullptr;
        std::int64_t lastUse = 0;
    };

    const Source& SourceOf(const std::string& name);
    SDL_Texture* ExactPicture(const std::string& name, const Source& source, Vec2 drawnPixels);
    // The exact raster's size and key for a drawn size.
    void ExactSize(const Source& source, Vec2 drawnPixels, int& width, int& height) const;
    SDL_Texture* Upload(SDL_Surface* surface, const std::string& name);
    void EvictBeyondCap();

    SDL_Renderer* m_renderer;
    const Resources& m_resources;
    int m_maxSide = kMaxRasterSide;
    std::int64_t m_frame = 0;
    std::unordered_map<std::string, Source> m_sources;
    // Key: name + '\n' + step (raster pictures use step 0), or name + '\n=' + W x H.
    std::unordered_map<std::string, Entry> m_textures;
    bool m_keepPixels = false;
    std::unordered_map<const SDL_Texture*, KeptPixels> m_pixels;
    // Tints made so far per exact raster key.
    std::unordered_map<std::string, int> m_tintCounts;
};

}  // namespace mivo
