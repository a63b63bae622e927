#pragma once
// Most of what a frame draws is upright pictures: sprites that are neither turned
// nor cut, whose two triangles make an axis-aligned rectangle of the whole picture
// (or a whole-pixel part of it). SDL's software renderer rasterises geometry pixel
// by pixel with interpolated coordinates, but copies such a rectangle with its
// scaled blitter, several times faster. This spots them.
//
// Most of the rest are whole pictures turned by a bone: still rectangles, only at
// an angle. Those are spotted too, for the software device to fill in one pass
// of its own (sdl_turned_fill.h), far faster than SDL fills the two triangles.
#include <SDL.h>

#include "platform/render/draw_list.h"

namespace mivo {

struct QuadBlit {
    SDL_Rect source{};       // texels of the texture
    SDL_FRect target{};      // pixels of the game area
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    SDL_Color color{255, 255, 255, 255};
    // Turned quads (AsTurnedQuad) are not copied by SDL but filled from their
    // corners a, b and d (b and d beside a): positions and texture coordinates,
    // the whole picture's map onto the screen. `target` and `flip` are unused.
    bool turned = false;
    DrawVertex corner[3]{};
};

// True when the six indices from `first` are one quad as RenderMesh::AddQuad
// writes it (a b c, a c d), upright, with one colour, mapping a whole-texel
// rectangle of a texture of textureWidth x textureHeight; `out` then says how to
// copy it.
bool AsUprightQuad(const DrawItem& item, std::size_t first, int textureWidth, int textureHeight, QuadBlit& out);

// The same for a quad that is a rectangle at any angle, mirrored or not, its
// texture an upright whole-texel rectangle stretched over it (a picture turned
// and scaled, not sheared): `out` then holds its corners. Upright quads pass too.
bool AsTurnedQuad(const DrawItem& item, std::size_t first, int textureWidth, int textureHeight, QuadBlit& out);

// Draws the upright quad `blit` from `texture` in the colour `mod` (the colour
// and alpha modulation are left set). False when SDL refuses.
bool CopyQuad(SDL_Renderer* renderer, SDL_Texture* texture, const QuadBlit& blit, SDL_Color mod);

}  // namespace mivo
