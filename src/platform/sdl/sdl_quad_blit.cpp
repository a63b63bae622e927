#include "platform/sdl/sdl_quad_blit.h"

#include <algorithm>
#include <cmath>

namespace mivo {
namespace {

// Positions come out of the same transform for corners that share an edge, so
// they agree to far better than this; texture coordinates likewise.
constexpr float kPixelSlack = 1e-3f;
constexpr float kTexelSlack = 1e-3f;

bool Near(float a, float b, float slack) { return std::abs(a - b) <= slack; }

bool SameColour(const DrawVertex& a, const DrawVertex& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// A texture coordinate times the texture size, when it is a whole texel.
bool WholeTexel(float coordinate, int size, bool mayRound, int& out) {
    const float texel = coordinate * static_cast<float>(size);
    const float rounded = std::round(texel);
    if (!mayRound && !Near(texel, rounded, kTexelSlack)) return false;
    out = static_cast<int>(rounded);
    return true;
}

}  // namespace

bool AsUprightQuad(const DrawItem& item, std::size_t first, int textureWidth, int textureHeight, QuadBlit& out) {
    if (first + 6 > item.indices.size()) return false;
    const int* index = &item.indices[first];
    if (index[3] != index[0] || index[4] != index[2]) return false;
    const int corner[4] = {index[0], index[1], index[2], index[5]};
    for (int i : corner)
        if (i < 0 || static_cast<std::size_t>(i) >= item.vertices.size()) return false;
    const DrawVertex* v[4] = {&item.vertices[corner[0]], &item.vertices[corner[1]], &item.vertices[corner[2]],
                              &item.vertices[corner[3]]};
    for (int i = 1; i < 4; ++i)
        if (!SameColour(*v[0], *v[i])) return false;

    // Upright: going round, the edges alternate between vertical and horizontal.
    auto vertical = [](const DrawVertex& a, const DrawVertex& b) { return Near(a.x, b.x, kPixelSlack); };
    auto horizontal = [](const DrawVertex& a, const DrawVertex& b) { return Near(a.y, b.y, kPixelSlack); };
    const bool startsVertical = vertical(*v[0], *v[1]) && horizontal(*v[1], *v[2]) && vertical(*v[2], *v[3]) &&
                                horizontal(*v[3], *v[0]);
    const bool startsHorizontal = horizontal(*v[0], *v[1]) && vertical(*v[1], *v[2]) && horizontal(*v[2], *v[3]) &&
                                  vertical(*v[3], *v[0]);
    if (!startsVertical && !startsHorizontal) return false;

    // Texture coordinates must follow the axes: same x, same u; same y, same v.
    const DrawVertex* left = v[0];
    const DrawVertex* right = v[0];
    const DrawVertex* top = v[0];
    const DrawVertex* bottom = v[0];
    for (const DrawVertex* p : v) {
        if (p->x < left->x) left = p;
        if (p->x > right->x) right = p;
        if (p->y < top->y) top = p;
        if (p->y > bottom->y) bottom = p;
    }
    for (const DrawVertex* p : v) {
        const bool onLeft = Near(p->x, left->x, kPixelSlack);
        const bool onTop = Near(p->y, top->y, kPixelSlack);
        if (!Near(p->u, onLeft ? left->u : right->u, 1e-6f)) return false;
        if (!Near(p->v, onTop ? top->v : bottom->v, 1e-6f)) return false;
    }
    const float width = right->x - left->x;
    const float height = bottom->y - top->y;
    if (width <= 0 || height <= 0) return false;

    int u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    const bool mayRound = item.roundToTexels;
    if (!WholeTexel(left->u, textureWidth, mayRound, u0) || !WholeTexel(right->u, textureWidth, mayRound, u1) ||
        !WholeTexel(top->v, textureHeight, mayRound, v0) || !WholeTexel(bottom->v, textureHeight, mayRound, v1))
        return false;
    if (u0 == u1 || v0 == v1) return false;

    out.source = {std::min(u0, u1), std::min(v0, v1), std::abs(u1 - u0), std::abs(v1 - v0)};
    out.target = {left->x, top->y, width, height};
    int flip = SDL_FLIP_NONE;
    if (u0 > u1) flip |= SDL_FLIP_HORIZONTAL;
    if (v0 > v1) flip |= SDL_FLIP_VERTICAL;
    out.flip = static_cast<SDL_RendererFlip>(flip);
    out.color = {v[0]->r, v[0]->g, v[0]->b, v[0]->a};
    return true;
}

}  // namespace mivo
