#pragma once
// Most of what a frame draws is upright pictures: sprites that are neither turned
// nor cut, whose two triangles make an axis-aligned rectangle of the whole picture
// (or a whole-pixel part of it). SDL's software renderer rasterises geometry pixel
// by pixel with interpolated coordinates, but copies such a rectangle with its
// scaled blitter, several times faster. This spots them.
//
// Most of the rest are whole pictures turned by a bone: still rectangles, only at
// an angle. The software renderer copies those with its rotating blitter (one
// scaling and one rotating pass over the picture's pixels) far faster than it
// fills the two triangles, so those are spotted too.
#include <SDL.h>

#include "platform/render/draw_list.h"

namespace mivo {

struct QuadBlit {
    SDL_Rect source{};       // texels of the texture
    SDL_FRect target{};      // pixels of the game area
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    SDL_Color color{255, 255, 255, 255};
    // Degrees clockwise on screen about the target's centre, applied after the
    // flip (as SDL_RenderCopyEx does); `target` is then the picture before turning.
    double angle = 0;
};

// True when the six indices from `first` are one quad as RenderMesh::AddQuad
// writes it (a b c, a c d), upright, with one colour, mapping a whole-texel
// rectangle of a texture of textureWidth x textureHeight; `out` then says how to
// copy it.
bool AsUprightQuad(const DrawItem& item, std::size_t first, int textureWidth, int textureHeight, QuadBlit& out);

// The same for a quad that is a rectangle at any angle, mirrored or not, its
// texture an upright whole-texel rectangle stretched over it (a picture turned
// and scaled, not sheared). Upright quads pass too, with an angle of 0 or a
// multiple of 90.
bool AsTurnedQuad(const DrawItem& item, std::size_t first, int textureWidth, int textureHeight, QuadBlit& out);

// Draws `blit` from `texture` in the colour `mod` (the colour and alpha
// modulation are left set). Turned copies sample the nearest texel, as the
// software renderer's triangle filler does. False when SDL refuses.
bool CopyQuad(SDL_Renderer* renderer, SDL_Texture* texture, const QuadBlit& blit, SDL_Color mod);

}  // namespace mivo
