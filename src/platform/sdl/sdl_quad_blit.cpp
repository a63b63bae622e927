#include "platform/sdl/sdl_quad_blit.h"

#include <algorithm>
#include <cmath>

namespace mivo {
namespace {

// Positions come out of the same transform for corners that share an edge, so
// they agree to far better than this; texture coordinates likewise.
constexpr float kPixelSlack = 1e-3f;
constexpr float kTexelSlack = 1e-3f;
// A turned quad's corners come out of a rotation, so they agree less closely; a
// side a thousandth of its length off square is under half a pixel at the far
// corner of the largest picture.
constexpr float kCornerSlack = 1e-2f;
constexpr float kSquareSlack = 1e-3f;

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

// The four corners, in order round the quad, of the six indices from `first`
// when they are one quad as RenderMesh::AddQuad writes it (a b c, a c d) with
// one colour.
bool OneColourQuad(const DrawItem& item, std::size_t first, const DrawVertex* (&v)[4]) {
    if (first + 6 > item.indices.size()) return false;
    const int* index = &item.indices[first];
    if (index[3] != index[0] || index[4] != index[2]) return false;
    const int corner[4] = {index[0], index[1], index[2], index[5]};
    for (int i = 0; i < 4; ++i) {
        if (corner[i] < 0 || static_cast<std::size_t>(corner[i]) >= item.vertices.size()) return false;
        v[i] = &item.vertices[corner[i]];
    }
    for (int i = 1; i < 4; ++i)
        if (!SameColour(*v[0], *v[i])) return false;
    return true;
}

}  // namespace

bool AsUprightQuad(const DrawItem& item, std::size_t first, int textureWidth, int textureHeight, QuadBlit& out) {
    const DrawVertex* v[4];
    if (!OneColourQuad(item, first, v)) return false;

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

bool AsTurnedQuad(const DrawItem& item, std::size_t first, int textureWidth, int textureHeight, QuadBlit& out) {
    const DrawVertex* v[4];
    if (!OneColourQuad(item, first, v)) return false;
    const DrawVertex& a = *v[0];
    const DrawVertex& b = *v[1];
    const DrawVertex& c = *v[2];
    const DrawVertex& d = *v[3];

    // A rectangle: opposite corners share a centre, and the sides meet square.
    // A sheared picture (a turned parent scaled unevenly) fails the second test.
    const float sideX[2] = {b.x - a.x, d.x - a.x};
    const float sideY[2] = {b.y - a.y, d.y - a.y};
    const float length[2] = {std::hypot(sideX[0], sideY[0]), std::hypot(sideX[1], sideY[1])};
    // Slivers under a pixel wide are left to the triangle filler, whose edge rule
    // decides whether they show at all.
    if (length[0] < 1.0f || length[1] < 1.0f) return false;
    if (!Near(a.x + c.x, b.x + d.x, kCornerSlack) || !Near(a.y + c.y, b.y + d.y, kCornerSlack)) return false;
    if (std::abs(sideX[0] * sideX[1] + sideY[0] * sideY[1]) > kSquareSlack * length[0] * length[1]) return false;

    // The texture, likewise a rectangle, its u running along one side and its v
    // along the other.
    const float sideU[2] = {b.u - a.u, d.u - a.u};
    const float sideV[2] = {b.v - a.v, d.v - a.v};
    if (!Near(c.u, a.u + sideU[0] + sideU[1], 1e-6f) || !Near(c.v, a.v + sideV[0] + sideV[1], 1e-6f)) return false;
    int alongU = 0;  // the side, 0 (a to b) or 1 (a to d), along which u changes
    if (Near(sideV[0], 0, 1e-6f) && Near(sideU[1], 0, 1e-6f)) alongU = 0;
    else if (Near(sideU[0], 0, 1e-6f) && Near(sideV[1], 0, 1e-6f)) alongU = 1;
    else return false;
    const int alongV = 1 - alongU;
    const float du = sideU[alongU];
    const float dv = sideV[alongV];

    int u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    const bool mayRound = item.roundToTexels;
    if (!WholeTexel(a.u, textureWidth, mayRound, u0) || !WholeTexel(a.u + du, textureWidth, mayRound, u1) ||
        !WholeTexel(a.v, textureHeight, mayRound, v0) || !WholeTexel(a.v + dv, textureHeight, mayRound, v1))
        return false;
    if (u0 == u1 || v0 == v1) return false;

    out.source = {std::min(u0, u1), std::min(v0, v1), std::abs(u1 - u0), std::abs(v1 - v0)};
    out.turned = true;
    out.color = {a.r, a.g, a.b, a.a};
    out.corner[0] = a;
    out.corner[1] = b;
    out.corner[2] = d;
    return true;
}

bool CopyQuad(SDL_Renderer* renderer, SDL_Texture* texture, const QuadBlit& blit, SDL_Color mod) {
    SDL_SetTextureColorMod(texture, mod.r, mod.g, mod.b);
    SDL_SetTextureAlphaMod(texture, mod.a);
    // Unflipped quads take the plain copy: SDL's software renderer copies every
    // flipped (Ex) quad through a scratch surface first, several times slower.
    if (blit.flip == SDL_FLIP_NONE) return SDL_RenderCopyF(renderer, texture, &blit.source, &blit.target) == 0;
    return SDL_RenderCopyExF(renderer, texture, &blit.source, &blit.target, 0.0, nullptr, blit.flip) == 0;
}

}  // namespace mivo
