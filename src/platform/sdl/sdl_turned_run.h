#pragma once
// One row's run of a turned picture blended into the output: the inner loop of
// BlendTurnedQuad (sdl_turned_fill.h), where a software frame spends most of its
// time. Texel coordinates step in 16.16 fixed point, so every path picks the
// same texels; SSE2 (which every x86-64 has) takes four pixels at a time, AVX2
// eight, and the portable path one.

#include <SDL.h>

#include <cstdint>

namespace mivo {

// An ARGB8888 picture's texels, as plain values (the loops write 32-bit pixels,
// which the compiler must otherwise assume may change a surface's fields).
struct TexelGrid {
    const std::uint32_t* pixels = nullptr;
    std::int32_t lastX = 0;   // width - 1
    std::int32_t lastY = 0;   // height - 1
    std::int32_t stride = 0;  // texels from one row to the next
};

// Where a run starts in the picture and how far it moves a pixel, in texels
// times 65536. A coordinate off the picture (a rounding error at its edge)
// takes the nearest texel on it.
struct TexelWalk {
    std::int32_t x = 0, y = 0;
    std::int32_t stepX = 0, stepY = 0;
};
constexpr float kTexelFixedOne = 65536.0f;

// The paths, every one drawing the same pixels: one pixel at a time (anywhere),
// four (SSE2), eight (AVX2, where the processor has it).
enum class RunPath { OneByOne, FourAtATime, EightAtATime };
bool RunPathAvailable(RunPath path);
RunPath FastestRunPath();

// Blends `count` pixels from `row` on with the walk's texels tinted by `mod`
// (straight alpha "over", the integer steps of SDL's own blitter), by `path`,
// or one by one where it is not available.
void BlendRunBy(RunPath path, std::uint32_t* row, int count, const TexelGrid& texels, TexelWalk walk, SDL_Color mod);
// The loop BlendRunBy takes for these texels and this tint, chosen once for
// all the rows of a picture.
using RunBlend = void (*)(std::uint32_t* row, int count, const TexelGrid& texels, TexelWalk walk, SDL_Color mod);
RunBlend ChooseRunBlend(RunPath path, const TexelGrid& texels, SDL_Color mod);

}  // namespace mivo
