#pragma once
// SDL's software renderer draws a turned picture either as two triangles (about
// 19 ns a pixel) or through its rotating copy, which resamples twice (scaling,
// then turning) and so blurs or breaks up fine lines. This fills the turned
// picture in one pass instead: for every pixel the nearest texel, as the
// triangle filler picks it. When the device can reach the surface the software
// renderer draws on, the texels are blended straight into it; otherwise they go
// into a scratch raster that is then copied upright, blended and tinted by SDL's
// fast blitter.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/sdl/sdl_drawn_region.h"
#include "platform/sdl/sdl_quad_blit.h"

namespace mivo {

// Fills `out` with the turned quad `blit` (from AsTurnedQuad) textured from
// `picture` (ARGB8888, the whole texture its coordinates refer to), covering
// `box`: the pixels of the quad's bounds inside `clip`, row by row; pixels off
// the picture are transparent. False, with `box` empty, when nothing is inside.
bool FillTurnedQuad(const QuadBlit& blit, const SDL_Surface& picture, SDL_Rect clip, std::vector<std::uint32_t>& out,
                    SDL_Rect& box);

// Blends the turned quad `blit` from `picture` (as above) straight into `target`
// (ARGB8888, not locked), tinted by `mod`, straight alpha "over" as SDL blends:
// only pixels inside `clip` and the target. Quad and clip coordinates are
// `origin` pixels from the target's top left (the game area's corner). Texels
// of `picture` outside `seen` must be wholly transparent: the pixels that would
// show them are not visited.
// The rows it draws on are marked in `drawn` (in the clip's coordinates, which
// must lie inside the region's area), when given.
void BlendTurnedQuad(const QuadBlit& blit, const SDL_Surface& picture, SDL_Rect seen, SDL_Color mod, SDL_Rect clip,
                     SDL_Surface& target, SDL_Point origin, SdlDrawnRegion* drawn = nullptr);

// Draws turned quads with FillTurnedQuad through one scratch texture of its
// own (grown as needed), on a software renderer.
class SdlTurnedCopier {
public:
    SdlTurnedCopier() = default;
    ~SdlTurnedCopier() { Clear(); }
    SdlTurnedCopier(const SdlTurnedCopier&) = delete;
    SdlTurnedCopier& operator=(const SdlTurnedCopier&) = delete;

    // Draws `blit` from `picture` in the colour `mod`, within `clip` (in the
    // renderer's viewport). False when SDL refuses.
    bool Draw(SDL_Renderer* renderer, const QuadBlit& blit, const SDL_Surface& picture, SDL_Color mod, SDL_Rect clip);
    // Forgets the scratch texture (the renderer lost its textures, or is going).
    void Clear();

private:
    SDL_Texture* m_scratch = nullptr;
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint32_t> m_pixels;
};

}  // namespace mivo
