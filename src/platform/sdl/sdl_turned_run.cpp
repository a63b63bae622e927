#include "platform/sdl/sdl_turned_run.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// Eight pixels at a time where the processor has AVX2, chosen when the game runs.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define MIVO_TURNED_RUN_AVX2 1
#include <immintrin.h>
#else
#define MIVO_TURNED_RUN_AVX2 0
#endif

namespace mivo {
namespace {

// Straight alpha "over" of one ARGB texel, tinted by `mod`, onto `under`, with
// the integer steps of SDL's own blitter so both paths agree to the level.
template <bool kTinted>
inline std::uint32_t BlendOver(std::uint32_t texel, std::uint32_t under, SDL_Color mod) {
    std::uint32_t a = texel >> 24;
    std::uint32_t r = texel >> 16 & 0xFF, g = texel >> 8 & 0xFF, b = texel & 0xFF;
    if constexpr (kTinted) {
        r = r * mod.r / 255;
        g = g * mod.g / 255;
        b = b * mod.b / 255;
        a = a * mod.a / 255;
        if (a == 255) return 0xFF000000u | r << 16 | g << 8 | b;
        if (a == 0) return under;
    }
    const std::uint32_t keep = 255 - a;
    const std::uint32_t outA = a + keep * (under >> 24) / 255;
    const std::uint32_t outR = r * a / 255 + keep * (under >> 16 & 0xFF) / 255;
    const std::uint32_t outG = g * a / 255 + keep * (under >> 8 & 0xFF) / 255;
    const std::uint32_t outB = b * a / 255 + keep * (under & 0xFF) / 255;
    return outA << 24 | outR << 16 | outG << 8 | outB;
}

// One pixel: most texels of a picture are either wholly transparent or,
// untinted, wholly opaque, and neither needs the pixel under.
template <bool kTinted>
inline void BlendPixel(std::uint32_t& pixel, std::uint32_t texel, SDL_Color mod) {
    const std::uint32_t alpha = texel >> 24;
    if (alpha == 0) return;
    if (!kTinted && alpha == 255) {
        pixel = texel;
        return;
    }
    pixel = BlendOver<kTinted>(texel, pixel, mod);
}

inline std::uint32_t TexelAt(const TexelGrid& texels, std::int32_t x, std::int32_t y) {
    const std::int32_t tx = std::clamp(x >> 16, 0, texels.lastX);
    const std::int32_t ty = std::clamp(y >> 16, 0, texels.lastY);
    return texels.pixels[ty * texels.stride + tx];
}

template <bool kTinted>
void OneByOne(std::uint32_t* row, int count, const TexelGrid& texels, TexelWalk walk, SDL_Color mod) {
    for (int x = 0; x < count; ++x, walk.x += walk.stepX, walk.y += walk.stepY)
        BlendPixel<kTinted>(row[x], TexelAt(texels, walk.x, walk.y), mod);
}

#if defined(__SSE2__)

// max(low, min(value, high)) lane by lane, in SSE2's instructions (it has no
// 32-bit min or max).
inline __m128i Clamp(__m128i value, __m128i high) {
    value = _mm_andnot_si128(_mm_srai_epi32(value, 31), value);
    const __m128i over = _mm_cmpgt_epi32(value, high);
    return _mm_or_si128(_mm_and_si128(over, high), _mm_andnot_si128(over, value));
}

// x / 255 for x in [0, 255 * 255], exactly, in 16-bit lanes.
inline __m128i DivideBy255(__m128i x) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
}

// BlendOver on two pixels widened to 16-bit lanes (b, g, r, a each): the same
// integer steps, which also give `under` for a transparent texel and the texel
// for an opaque one, so no pixel needs a branch.
template <bool kTinted>
inline __m128i BlendTwo(__m128i texel, __m128i under, __m128i mod) {
    if constexpr (kTinted) texel = DivideBy255(_mm_mullo_epi16(texel, mod));
    const __m128i alpha =
        _mm_shufflehi_epi16(_mm_shufflelo_epi16(texel, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), alpha);
    // The alpha lane blends 255 by alpha: the alpha itself, as BlendOver's outA.
    const __m128i source = _mm_or_si128(texel, _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0));
    return _mm_add_epi16(DivideBy255(_mm_mullo_epi16(source, alpha)), DivideBy255(_mm_mullo_epi16(under, keep)));
}

// Four pixels a step: the four texels' places are worked out together, and a
// group wholly transparent is skipped, or (untinted) wholly opaque stored as it
// is; the groups in between, on a picture's soft edges, are blended together.
template <bool kTinted>
void FourByFour(std::uint32_t* row, int count, const TexelGrid& texels, TexelWalk walk, SDL_Color mod) {
    // Unsigned, where a step past the last group may wrap (it is never used).
    const auto ahead = [](std::int32_t from, std::int32_t step, std::uint32_t k) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(from) + k * static_cast<std::uint32_t>(step));
    };
    __m128i fx = _mm_set_epi32(ahead(walk.x, walk.stepX, 3), ahead(walk.x, walk.stepX, 2),
                               ahead(walk.x, walk.stepX, 1), walk.x);
    __m128i fy = _mm_set_epi32(ahead(walk.y, walk.stepY, 3), ahead(walk.y, walk.stepY, 2),
                               ahead(walk.y, walk.stepY, 1), walk.y);
    const __m128i fourX = _mm_set1_epi32(ahead(0, walk.stepX, 4)), fourY = _mm_set1_epi32(ahead(0, walk.stepY, 4));
    const __m128i lastX = _mm_set1_epi32(texels.lastX), lastY = _mm_set1_epi32(texels.lastY);
    // y stride + x in one multiply-add of 16-bit halves: (y, x) times (stride, 1).
    const __m128i strideAndOne =
        _mm_set1_epi32(static_cast<std::int32_t>(0x00010000u | static_cast<std::uint32_t>(texels.stride)));
    const __m128i alphaBits = _mm_set1_epi32(static_cast<std::int32_t>(0xFF000000u));
    const __m128i tint = _mm_set_epi16(mod.a, mod.r, mod.g, mod.b, mod.a, mod.r, mod.g, mod.b);
    const std::uint32_t* pixels = texels.pixels;
    int x = 0;
    for (; x + 4 <= count; x += 4) {
        const __m128i tx = Clamp(_mm_srai_epi32(fx, 16), lastX);
        const __m128i ty = Clamp(_mm_srai_epi32(fy, 16), lastY);
        fx = _mm_add_epi32(fx, fourX);
        fy = _mm_add_epi32(fy, fourY);
        alignas(16) std::int32_t index[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(index),
                        _mm_madd_epi16(_mm_or_si128(ty, _mm_slli_epi32(tx, 16)), strideAndOne));
        const auto texelAt = [&](int k) { return static_cast<std::int32_t>(pixels[index[k]]); };
        const __m128i texel = _mm_set_epi32(texelAt(3), texelAt(2), texelAt(1), texelAt(0));
        const __m128i alpha = _mm_and_si128(texel, alphaBits);
        const int clear = _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_setzero_si128()));
        if (clear == 0xFFFF) continue;
        if (!kTinted && _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alphaBits)) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), texel);
            continue;
        }
        __m128i* at = reinterpret_cast<__m128i*>(row + x);
        const __m128i under = _mm_loadu_si128(at);
        const __m128i zero = _mm_setzero_si128();
        const __m128i low = BlendTwo<kTinted>(_mm_unpacklo_epi8(texel, zero), _mm_unpacklo_epi8(under, zero), tint);
        const __m128i high = BlendTwo<kTinted>(_mm_unpackhi_epi8(texel, zero), _mm_unpackhi_epi8(under, zero), tint);
        _mm_storeu_si128(at, _mm_packus_epi16(low, high));
    }
    walk.x = _mm_cvtsi128_si32(fx);
    walk.y = _mm_cvtsi128_si32(fy);
    OneByOne<kTinted>(row + x, count - x, texels, walk, mod);
}

#endif

#if MIVO_TURNED_RUN_AVX2
#define MIVO_AVX2 __attribute__((target("avx2")))

// x / 255 for x in [0, 255 * 255], exactly, in 16-bit lanes.
MIVO_AVX2 inline __m256i DivideBy255(__m256i x) {
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(x, _mm256_set1_epi16(1)), _mm256_srli_epi16(x, 8)), 8);
}

// BlendTwo's steps on four pixels widened to 16-bit lanes.
template <bool kTinted>
MIVO_AVX2 inline __m256i BlendFour(__m256i texel, __m256i under, __m256i mod) {
    if constexpr (kTinted) texel = DivideBy255(_mm256_mullo_epi16(texel, mod));
    const __m256i alpha =
        _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(texel, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    const __m256i keep = _mm256_sub_epi16(_mm256_set1_epi16(255), alpha);
    const __m256i source = _mm256_or_si256(texel, _mm256_set1_epi64x(0x00FF000000000000ll));
    return _mm256_add_epi16(DivideBy255(_mm256_mullo_epi16(source, alpha)),
                            DivideBy255(_mm256_mullo_epi16(under, keep)));
}

// FourByFour's steps eight pixels at a time, the texels gathered in one go.
template <bool kTinted>
MIVO_AVX2 void EightByEight(std::uint32_t* row, int count, const TexelGrid& texels, TexelWalk walk, SDL_Color mod) {
    const auto stepX = static_cast<std::uint32_t>(walk.stepX), stepY = static_cast<std::uint32_t>(walk.stepY);
    const auto startX = static_cast<std::uint32_t>(walk.x), startY = static_cast<std::uint32_t>(walk.y);
    // Unsigned, where a step past the last group may wrap (it is never used).
    const __m256i lanes = _mm256_set_epi32(7, 6, 5, 4, 3, 2, 1, 0);
    __m256i fx = _mm256_add_epi32(_mm256_set1_epi32(static_cast<std::int32_t>(startX)),
                                  _mm256_mullo_epi32(lanes, _mm256_set1_epi32(static_cast<std::int32_t>(stepX))));
    __m256i fy = _mm256_add_epi32(_mm256_set1_epi32(static_cast<std::int32_t>(startY)),
                                  _mm256_mullo_epi32(lanes, _mm256_set1_epi32(static_cast<std::int32_t>(stepY))));
    const __m256i eightX = _mm256_set1_epi32(static_cast<std::int32_t>(8u * stepX));
    const __m256i eightY = _mm256_set1_epi32(static_cast<std::int32_t>(8u * stepY));
    const __m256i zero = _mm256_setzero_si256();
    const __m256i lastX = _mm256_set1_epi32(texels.lastX), lastY = _mm256_set1_epi32(texels.lastY);
    const __m256i stride = _mm256_set1_epi32(texels.stride);
    const __m256i alphaBits = _mm256_set1_epi32(static_cast<std::int32_t>(0xFF000000u));
    const __m256i tint = _mm256_set1_epi64x(static_cast<long long>(static_cast<std::uint64_t>(mod.a) << 48 |
                                                                   static_cast<std::uint64_t>(mod.r) << 32 |
                                                                   static_cast<std::uint64_t>(mod.g) << 16 | mod.b));
    const auto* pixels = reinterpret_cast<const int*>(texels.pixels);
    int x = 0;
    for (; x + 8 <= count; x += 8) {
        const __m256i tx = _mm256_min_epi32(_mm256_max_epi32(_mm256_srai_epi32(fx, 16), zero), lastX);
        const __m256i ty = _mm256_min_epi32(_mm256_max_epi32(_mm256_srai_epi32(fy, 16), zero), lastY);
        fx = _mm256_add_epi32(fx, eightX);
        fy = _mm256_add_epi32(fy, eightY);
        const __m256i texel = _mm256_i32gather_epi32(pixels, _mm256_add_epi32(_mm256_mullo_epi32(ty, stride), tx), 4);
        const __m256i alpha = _mm256_and_si256(texel, alphaBits);
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, zero)) == -1) continue;
        auto* at = reinterpret_cast<__m256i*>(row + x);
        if (!kTinted && _mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, alphaBits)) == -1) {
            _mm256_storeu_si256(at, texel);
            continue;
        }
        const __m256i under = _mm256_loadu_si256(at);
        const __m256i low = BlendFour<kTinted>(_mm256_unpacklo_epi8(texel, zero), _mm256_unpacklo_epi8(under, zero), tint);
        const __m256i high = BlendFour<kTinted>(_mm256_unpackhi_epi8(texel, zero), _mm256_unpackhi_epi8(under, zero), tint);
        _mm256_storeu_si256(at, _mm256_packus_epi16(low, high));
    }
    if (x == count) return;
    // The last few pixels in one masked step: lanes past the run neither read
    // texels nor touch the row.
    const __m256i active = _mm256_cmpgt_epi32(_mm256_set1_epi32(count - x), lanes);
    const __m256i tx = _mm256_min_epi32(_mm256_max_epi32(_mm256_srai_epi32(fx, 16), zero), lastX);
    const __m256i ty = _mm256_min_epi32(_mm256_max_epi32(_mm256_srai_epi32(fy, 16), zero), lastY);
    const __m256i texel =
        _mm256_mask_i32gather_epi32(zero, pixels, _mm256_add_epi32(_mm256_mullo_epi32(ty, stride), tx), active, 4);
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(texel, alphaBits), zero)) == -1) return;
    auto* at = reinterpret_cast<int*>(row + x);
    const __m256i under = _mm256_maskload_epi32(at, active);
    const __m256i low = BlendFour<kTinted>(_mm256_unpacklo_epi8(texel, zero), _mm256_unpacklo_epi8(under, zero), tint);
    const __m256i high = BlendFour<kTinted>(_mm256_unpackhi_epi8(texel, zero), _mm256_unpackhi_epi8(under, zero), tint);
    _mm256_maskstore_epi32(at, active, _mm256_packus_epi16(low, high));
}

#undef MIVO_AVX2
#endif

bool Tinted(SDL_Color mod) { return mod.r != 255 || mod.g != 255 || mod.b != 255 || mod.a != 255; }

// The multiply-adds take 16-bit halves: rasters are far smaller than that.
bool FitsSixteenBits(const TexelGrid& texels) {
    return texels.stride <= 0x7FFF && texels.lastX <= 0x7FFF && texels.lastY <= 0x7FFF;
}

}  // namespace

bool RunPathAvailable(RunPath path) {
    switch (path) {
        case RunPath::OneByOne: return true;
        case RunPath::FourAtATime:
#if defined(__SSE2__)
            return true;
#else
            return false;
#endif
        case RunPath::EightAtATime: {
#if MIVO_TURNED_RUN_AVX2
            static const bool avx2 = __builtin_cpu_supports("avx2");
            return avx2;
#else
            return false;
#endif
        }
    }
    return false;
}

RunPath FastestRunPath() {
    static const RunPath fastest = RunPathAvailable(RunPath::EightAtATime)  ? RunPath::EightAtATime
                                   : RunPathAvailable(RunPath::FourAtATime) ? RunPath::FourAtATime
                                                                            : RunPath::OneByOne;
    return fastest;
}

RunBlend ChooseRunBlend(RunPath path, const TexelGrid& texels, SDL_Color mod) {
    const bool tinted = Tinted(mod);
    if (!RunPathAvailable(path) || !FitsSixteenBits(texels)) path = RunPath::OneByOne;
#if MIVO_TURNED_RUN_AVX2
    if (path == RunPath::EightAtATime) return tinted ? EightByEight<true> : EightByEight<false>;
#endif
#if defined(__SSE2__)
    if (path == RunPath::FourAtATime) return tinted ? FourByFour<true> : FourByFour<false>;
#endif
    return tinted ? OneByOne<true> : OneByOne<false>;
}

void BlendRunBy(RunPath path, std::uint32_t* row, int count, const TexelGrid& texels, TexelWalk walk, SDL_Color mod) {
    ChooseRunBlend(path, texels, mod)(row, count, texels, walk, mod);
}

}  // namespace mivo
