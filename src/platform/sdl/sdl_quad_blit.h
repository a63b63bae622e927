#pragma once
// Most of what a frame draws is upright pictures: sprites that are neither turned
// nor cut, whose two triangles make an axis-aligned rectangle of the whole picture
// (or a whole-pixel part of it). SDL's software renderer rasterises geometry pixel
// by pixel with interpolated coordinates, but copies such a rectangle with its
// scaled blitter, several times faster. This spots them.
#include <SDL.h>

#include "platform/render/draw_list.h"

namespace mivo {

struct QuadBlit {
    SDL_Rect source{};       // texels of the texture
    SDL_FRect target{};      // pixels of the game area
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    SDL_Color color{255, 255, 255, 255};
};

// True when the six indices from `first` are one quad as RenderMesh::AddQuad
// writes it (a b c, a c d), upright, with one colour, mapping a whole-texel
// rectangle of a texture of textureWidth x textureHeight; `out` then says how to
// copy it.
bool AsUprightQuad(const DrawItem& item, std::size_t first, int textureWidth, int textureHeight, QuadBlit& out);

}  // namespace mivo
