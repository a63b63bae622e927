#include "platform/sdl/sdl_turned_fill.h"

#include "platform/sdl/sdl_turned_run.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace mivo {
namespace {

// The part of a turned quad a walk covers: p = a + s (b - a) + t (d - a) for s
// in [s0, s1) and t in [t0, t1); the whole quad is [0, 1) both ways.
struct Window {
    float s0 = 0, s1 = 1, t0 = 0, t1 = 1;
};

// The window of `blit` whose points sample texels of `seen` (in texels of
// `picture`) or one texel beside them: outside it every texel is transparent,
// so blending there changes nothing. The extra texel keeps pixels whose sample
// lands a rounding error from the bounds inside the walk.
Window SeenWindow(const QuadBlit& blit, const SDL_Surface& picture, SDL_Rect seen) {
    const DrawVertex& a = blit.corner[0];
    const DrawVertex& b = blit.corner[1];
    const DrawVertex& d = blit.corner[2];
    const float width = static_cast<float>(picture.w), height = static_cast<float>(picture.h);
    // Along one side only u changes, along the other only v (AsTurnedQuad checks it).
    const float duS = (b.u - a.u) * width, dvS = (b.v - a.v) * height;
    const float duT = (d.u - a.u) * width, dvT = (d.v - a.v) * height;
    const bool uAlongS = std::abs(duS) >= std::abs(duT);
    const float du = uAlongS ? duS : duT, dv = uAlongS ? dvT : dvS;
    if (du == 0 || dv == 0) return {};
    // Where the texel coordinate `from` + k `step` is `low` and `high`, in [0, 1].
    const auto range = [](float from, float step, float low, float high) {
        const float k0 = (low - from) / step, k1 = (high - from) / step;
        return std::pair{std::max(0.0f, std::min(k0, k1)), std::min(1.0f, std::max(k0, k1))};
    };
    const auto [u0, u1] = range(a.u * width, du, static_cast<float>(seen.x - 1), static_cast<float>(seen.x + seen.w + 1));
    const auto [v0, v1] = range(a.v * height, dv, static_cast<float>(seen.y - 1), static_cast<float>(seen.y + seen.h + 1));
    return uAlongS ? Window{u0, u1, v0, v1} : Window{v0, v1, u0, u1};
}

// std::ceil and std::floor are calls or long sequences without SSE4.1's
// rounding; these run on every row. For a value in [0, 2^31).
inline int CeilOfPositive(float value) {
    const int whole = static_cast<int>(value);
    return whole + (static_cast<float>(whole) < value);
}

// Walks the pixels of the turned quad `blit` within `window` and inside `clip`,
// row by row: `start` is told the walk's clipped bounds once, then `span` gets
// each row's run: (y, first x, one past the last x, texel x and y at the first
// pixel, their steps per pixel). False when nothing is inside.
template <class Start, class Span>
bool WalkTurnedQuad(const QuadBlit& blit, const SDL_Surface& picture, Window window, SDL_Rect clip, Start&& start,
                    Span&& span) {
    const DrawVertex& a = blit.corner[0];
    const DrawVertex& b = blit.corner[1];
    const DrawVertex& d = blit.corner[2];
    const float sideX[2] = {b.x - a.x, d.x - a.x};
    const float sideY[2] = {b.y - a.y, d.y - a.y};
    const float det = sideX[0] * sideY[1] - sideY[0] * sideX[1];
    if (picture.w <= 0 || picture.h <= 0 || std::abs(det) < 1e-6f) return false;
    if (window.s1 <= window.s0 || window.t1 <= window.t0) return false;

    // The window's bounds, in whole pixels, clipped.
    const auto cornerX = [&](float s, float t) { return a.x + s * sideX[0] + t * sideX[1]; };
    const auto cornerY = [&](float s, float t) { return a.y + s * sideY[0] + t * sideY[1]; };
    const float cornersX[4] = {cornerX(window.s0, window.t0), cornerX(window.s1, window.t0),
                               cornerX(window.s0, window.t1), cornerX(window.s1, window.t1)};
    const float cornersY[4] = {cornerY(window.s0, window.t0), cornerY(window.s1, window.t0),
                               cornerY(window.s0, window.t1), cornerY(window.s1, window.t1)};
    const int left = std::max(clip.x, static_cast<int>(std::floor(*std::min_element(cornersX, cornersX + 4))));
    const int top = std::max(clip.y, static_cast<int>(std::floor(*std::min_element(cornersY, cornersY + 4))));
    const int right = std::min(clip.x + clip.w, static_cast<int>(std::ceil(*std::max_element(cornersX, cornersX + 4))));
    const int bottom = std::min(clip.y + clip.h, static_cast<int>(std::ceil(*std::max_element(cornersY, cornersY + 4))));
    if (right <= left || bottom <= top) return false;
    const SDL_Rect box{left, top, right - left, bottom - top};
    start(box);

    // Each pixel is tested, and its texel picked, at a point p = a + s (b - a) +
    // t (d - a), inside for s and t in [0, 1); both step evenly along a row. The
    // point is the pixel's lower right corner, not its centre: there SDL's
    // triangle filler puts edges and texel boundaries (a pixel's difference in
    // about a tenth as many places as with centres), so pictures stay where they were.
    const float sPerX = sideY[1] / det, sPerY = -sideX[1] / det;
    const float tPerX = -sideY[0] / det, tPerY = sideX[0] / det;
    const float width = static_cast<float>(picture.w), height = static_cast<float>(picture.h);
    const float texelXPerS = (b.u - a.u) * width, texelXPerT = (d.u - a.u) * width;
    const float texelYPerS = (b.v - a.v) * height, texelYPerT = (d.v - a.v) * height;
    const float texelXPerX = texelXPerS * sPerX + texelXPerT * tPerX;
    const float texelYPerX = texelYPerS * sPerX + texelYPerT * tPerX;

    // Pixels per unit of s and t along a row, for the run's estimate.
    const float sStepsPerX = sPerX != 0 ? 1 / sPerX : 0, tStepsPerX = tPerX != 0 ? 1 / tPerX : 0;
    for (int y = top; y < bottom; ++y) {
        const float qx = static_cast<float>(left + 1) - a.x;
        const float qy = static_cast<float>(y + 1) - a.y;
        const float s0 = qx * sPerX + qy * sPerY;
        const float t0 = qx * tPerX + qy * tPerY;
        const auto inside = [&](int x) {
            const float s = s0 + sPerX * static_cast<float>(x), t = t0 + tPerX * static_cast<float>(x);
            return s >= window.s0 && s < window.s1 && t >= window.t0 && t < window.t1;
        };
        // The row's run inside the quad, worked out from where s and t cross the
        // window's sides, then settled pixel by pixel at its ends: the run is
        // what `inside` says, the estimate only saves steps.
        float from = 0, to = static_cast<float>(box.w);
        const auto narrow = [&](float origin, float step, float perStep, float low, float high) {
            if (step == 0) {
                if (origin < low || origin >= high) to = -2;
                return;
            }
            const float zero = (low - origin) * perStep, one = (high - origin) * perStep;
            from = std::max(from, std::min(zero, one));
            to = std::min(to, std::max(zero, one));
        };
        narrow(s0, sPerX, sStepsPerX, window.s0, window.s1);
        narrow(t0, tPerX, tStepsPerX, window.t0, window.t1);
        // Empty by more than a pixel: no rounding of the estimate hides a pixel there.
        if (to < from - 1) continue;
        int first = std::clamp(CeilOfPositive(std::clamp(from, 0.0f, static_cast<float>(box.w))), 0, box.w);
        int last = std::clamp(CeilOfPositive(std::clamp(to, 0.0f, static_cast<float>(box.w))), first, box.w);  // one past
        while (first > 0 && inside(first - 1)) --first;
        while (first < last && !inside(first)) ++first;
        while (last < box.w && inside(last)) ++last;
        while (last > first && !inside(last - 1)) --last;

        const float s = s0 + sPerX * static_cast<float>(first), t = t0 + tPerX * static_cast<float>(first);
        const float texelX = a.u * width + s * texelXPerS + t * texelXPerT;
        const float texelY = a.v * height + s * texelYPerS + t * texelYPerT;
        span(y, left + first, left + last, texelX, texelY, texelXPerX, texelYPerX);
    }
    return true;
}

// The picture's texels, copied out of the surface: the loops below write 32-bit
// pixels, which the compiler must otherwise assume may change the surface's fields.
struct Texels {
    explicit Texels(const SDL_Surface& picture)
        : pixels(static_cast<const std::uint32_t*>(picture.pixels)), lastX(picture.w - 1), lastY(picture.h - 1),
          stride(picture.pitch / 4) {}
    // The texel at (texelX, texelY), which inside the quad lies on the picture up
    // to rounding, so truncating (flooring, but for a hair below 0) and clamping is enough.
    std::uint32_t At(float texelX, float texelY) const {
        const int tx = std::clamp(static_cast<int>(texelX), 0, lastX);
        const int ty = std::clamp(static_cast<int>(texelY), 0, lastY);
        return pixels[ty * stride + tx];
    }
    const std::uint32_t* pixels;
    int lastX, lastY, stride;
};

// A run's start and steps in fixed point (sdl_turned_run.h).
// Texels of a picture on a run lie on it up to rounding, far inside the range:
// the clamp only keeps a broken quad's numbers defined.
inline std::int32_t ToFixed(float texel) {
    const float fixed = std::clamp(texel * kTexelFixedOne, -1073741824.0f, 1073741824.0f);
    const auto whole = static_cast<std::int32_t>(fixed);
    return whole - (fixed < static_cast<float>(whole));
}

}  // namespace

bool FillTurnedQuad(const QuadBlit& blit, const SDL_Surface& picture, SDL_Rect clip, std::vector<std::uint32_t>& out,
                    SDL_Rect& box) {
    box = {0, 0, 0, 0};
    const auto start = [&](SDL_Rect bounds) {
        box = bounds;
        out.assign(static_cast<std::size_t>(box.w) * static_cast<std::size_t>(box.h), 0u);
    };
    const Texels texels(picture);
    const auto span = [&](int y, int first, int last, float texelX, float texelY, float stepX, float stepY) {
        std::uint32_t* row = out.data() + static_cast<std::size_t>(y - box.y) * static_cast<std::size_t>(box.w);
        for (int x = first; x < last; ++x, texelX += stepX, texelY += stepY)
            row[x - box.x] = texels.At(texelX, texelY);
    };
    return WalkTurnedQuad(blit, picture, Window{}, clip, start, span);
}

void BlendTurnedQuad(const QuadBlit& blit, const SDL_Surface& picture, SDL_Rect seen, SDL_Color mod, SDL_Rect clip,
                     SDL_Surface& target, SDL_Point origin, SdlDrawnRegion* drawn) {
    // The clip is where the quad's own coordinates may land; the target's
    // bounds, moved into those coordinates, narrow it.
    const SDL_Rect onTarget{-origin.x, -origin.y, target.w, target.h};
    SDL_Rect within;
    if (!SDL_IntersectRect(&clip, &onTarget, &within)) return;
    auto* pixels = static_cast<std::uint8_t*>(target.pixels);
    const int pitch = target.pitch;
    const TexelGrid texels{static_cast<const std::uint32_t*>(picture.pixels), picture.w - 1, picture.h - 1,
                           picture.pitch / 4};
    const RunBlend blend = ChooseRunBlend(FastestRunPath(), texels, mod);
    const auto span = [&](int y, int first, int last, float texelX, float texelY, float stepX, float stepY) {
        auto* row = reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(y + origin.y) * pitch) +
                    origin.x + first;
        blend(row, last - first, texels, {ToFixed(texelX), ToFixed(texelY), ToFixed(stepX), ToFixed(stepY)}, mod);
        if (drawn) drawn->MarkRow(y, first, last);
    };
    WalkTurnedQuad(blit, picture, SeenWindow(blit, picture, seen), within, [](SDL_Rect) {}, span);
}

void SdlTurnedCopier::Clear() {
    if (m_scratch) SDL_DestroyTexture(m_scratch);
    m_scratch = nullptr;
    m_width = m_height = 0;
}

bool SdlTurnedCopier::Draw(SDL_Renderer* renderer, const QuadBlit& blit, const SDL_Surface& picture, SDL_Color mod,
                           SDL_Rect clip) {
    SDL_Rect box;
    if (!FillTurnedQuad(blit, picture, clip, m_pixels, box)) return true;  // nothing of it shows
    if (box.w > m_width || box.h > m_height) {
        Clear();
        m_scratch = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                      std::max(box.w, clip.w), std::max(box.h, clip.h));
        if (!m_scratch) return false;
        m_width = std::max(box.w, clip.w);
        m_height = std::max(box.h, clip.h);
        SDL_SetTextureBlendMode(m_scratch, SDL_BLENDMODE_BLEND);
    }
    const SDL_Rect source{0, 0, box.w, box.h};
    if (SDL_UpdateTexture(m_scratch, &source, m_pixels.data(), box.w * 4) != 0) return false;
    SDL_SetTextureColorMod(m_scratch, mod.r, mod.g, mod.b);
    SDL_SetTextureAlphaMod(m_scratch, mod.a);
    return SDL_RenderCopy(renderer, m_scratch, &source, &box) == 0;
}

}  // namespace mivo
