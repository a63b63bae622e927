#include "platform/sdl/sdl_turned_fill.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace mivo {
namespace {
constexpr float kSampleShift = -0.25f;
}

bool FillTurnedQuad(const QuadBlit& blit, const SDL_Surface& picture, SDL_Rect clip, std::vector<std::uint32_t>& out,
                    SDL_Rect& box) {
    box = {0, 0, 0, 0};
    const DrawVertex& a = blit.corner[0];
    const DrawVertex& b = blit.corner[1];
    const DrawVertex& d = blit.corner[2];
    const float sideX[2] = {b.x - a.x, d.x - a.x};
    const float sideY[2] = {b.y - a.y, d.y - a.y};
    const float det = sideX[0] * sideY[1] - sideY[0] * sideX[1];
    if (picture.w <= 0 || picture.h <= 0 || std::abs(det) < 1e-6f) return false;

    // The quad's bounds (the fourth corner is b + d - a), in whole pixels, clipped.
    const float cornersX[4] = {a.x, b.x, d.x, b.x + d.x - a.x};
    const float cornersY[4] = {a.y, b.y, d.y, b.y + d.y - a.y};
    const int left = std::max(clip.x, static_cast<int>(std::floor(*std::min_element(cornersX, cornersX + 4))));
    const int top = std::max(clip.y, static_cast<int>(std::floor(*std::min_element(cornersY, cornersY + 4))));
    const int right = std::min(clip.x + clip.w, static_cast<int>(std::ceil(*std::max_element(cornersX, cornersX + 4))));
    const int bottom = std::min(clip.y + clip.h, static_cast<int>(std::ceil(*std::max_element(cornersY, cornersY + 4))));
    if (right <= left || bottom <= top) return false;
    box = {left, top, right - left, bottom - top};
    out.assign(static_cast<std::size_t>(box.w) * static_cast<std::size_t>(box.h), 0u);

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
    const auto* texels = static_cast<const std::uint32_t*>(picture.pixels);
    const int texelsPerRow = picture.pitch / 4;

    for (int y = top; y < bottom; ++y) {
        const float qx = static_cast<float>(left + 1) - a.x;
        const float qy = static_cast<float>(y + 1) - a.y;
        const float s0 = qx * sPerX + qy * sPerY;
        const float t0 = qx * tPerX + qy * tPerY;
        const auto inside = [&](int x) {
            const float s = s0 + sPerX * static_cast<float>(x), t = t0 + tPerX * static_cast<float>(x);
            return s >= 0 && s < 1 && t >= 0 && t < 1;
        };
        // The row's run inside the quad, worked out from where s and t cross 0
        // and 1, then settled pixel by pixel at its ends against rounding.
        float from = 0, to = static_cast<float>(box.w);
        for (const auto& [start, step] : {std::pair{s0, sPerX}, std::pair{t0, tPerX}}) {
            if (step == 0) {
                if (start < 0 || start >= 1) to = from;
                continue;
            }
            const float zero = -start / step, one = (1 - start) / step;
            from = std::max(from, std::min(zero, one));
            to = std::min(to, std::max(zero, one));
        }
        if (to <= from) continue;
        int first = std::clamp(static_cast<int>(std::ceil(from)), 0, box.w);
        int last = std::clamp(static_cast<int>(std::ceil(to)), first, box.w);  // one past
        while (first > 0 && inside(first - 1)) --first;
        while (first < last && !inside(first)) ++first;
        while (last < box.w && inside(last)) ++last;
        while (last > first && !inside(last - 1)) --last;

        const float s = s0 + sPerX * static_cast<float>(first), t = t0 + tPerX * static_cast<float>(first);
        float texelX = a.u * width + s * texelXPerS + t * texelXPerT;
        float texelY = a.v * height + s * texelYPerS + t * texelYPerT;
        std::uint32_t* row = &out[static_cast<std::size_t>(y - top) * static_cast<std::size_t>(box.w)];
        for (int x = first; x < last; ++x) {
            // Inside the quad the texel lies on the picture up to rounding, so
            // truncating (flooring, but for a hair below 0) and clamping is enough.
            const int tx = std::clamp(static_cast<int>(texelX), 0, picture.w - 1);
            const int ty = std::clamp(static_cast<int>(texelY), 0, picture.h - 1);
            row[x] = texels[ty * texelsPerRow + tx];
            texelX += texelXPerX;
            texelY += texelYPerX;
        }
    }
    return true;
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
