// A turned picture's rows are blended four or eight pixels at a time where the
// processor allows: every pixel must come out exactly as the one-by-one path
// makes it.
#include "platform/sdl/sdl_turned_run.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace mivo {
namespace {

constexpr int kRunPictureWidth = 16;
constexpr int kRunPictureHeight = 12;
constexpr int kRunStride = 19;  // rows padded, as a surface's pitch may be

// Texels and pixels from a fixed sequence: wholly transparent, wholly opaque
// and soft ones in runs and alone, so groups of four meet every mixture.
std::uint32_t Scrambled(std::uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return state;
}

std::vector<std::uint32_t> RunPicture() {
    std::vector<std::uint32_t> texels(kRunStride * kRunPictureHeight, 0xDEADBEEF);  // padding never read
    std::uint32_t state = 7;
    for (int y = 0; y < kRunPictureHeight; ++y)
        for (int x = 0; x < kRunPictureWidth; ++x) {
            const std::uint32_t colour = Scrambled(state) & 0xFFFFFF;
            const std::uint32_t kind = (x / 3 + y) % 4;  // stretches of one kind, then a change
            const std::uint32_t alpha = kind == 0 ? 0 : kind == 1 ? 255 : kind == 2 ? Scrambled(state) >> 24 : 128;
            texels[y * kRunStride + x] = alpha << 24 | colour;
        }
    return texels;
}

struct RowRun {
    const char* name;
    float x, y;          // the first pixel's texel
    float stepX, stepY;  // a pixel's step
    int count;
    SDL_Color tint;
};

class TurnedRun : public testing::TestWithParam<RowRun> {};

TEST_P(TurnedRun, FourAtATimeMatchesOneByOne) {
    const RowRun& run = GetParam();
    const std::vector<std::uint32_t> picture = RunPicture();
    const TexelGrid texels{picture.data(), kRunPictureWidth - 1, kRunPictureHeight - 1, kRunStride};
    const auto fixed = [](float texel) { return static_cast<std::int32_t>(texel * kTexelFixedOne); };
    const TexelWalk walk{fixed(run.x), fixed(run.y), fixed(run.stepX), fixed(run.stepY)};
    // A pixel before and after the run shows a write out of bounds.
    std::vector<std::uint32_t> under(run.count + 2);
    std::uint32_t state = 99;
    for (std::uint32_t& pixel : under) pixel = Scrambled(state);
    std::vector<std::uint32_t> oneByOne = under;
    BlendRunBy(RunPath::OneByOne, oneByOne.data() + 1, run.count, texels, walk, run.tint);
    int changed = 0;
    for (std::size_t i = 0; i < under.size(); ++i) changed += oneByOne[i] != under[i];
    if (run.count >= 8) {
        EXPECT_GT(changed, 0) << "the run draws something";
    }
    for (const RunPath path : {RunPath::FourAtATime, RunPath::EightAtATime}) {
        if (!RunPathAvailable(path)) continue;  // this processor cannot take it
        std::vector<std::uint32_t> together = under;
        BlendRunBy(path, together.data() + 1, run.count, texels, walk, run.tint);
        int differing = 0;
        for (std::size_t i = 0; i < under.size(); ++i) differing += together[i] != oneByOne[i];
        EXPECT_EQ(differing, 0) << (path == RunPath::FourAtATime ? "four" : "eight") << " at a time";
        EXPECT_EQ(together.front(), under.front());
        EXPECT_EQ(together.back(), under.back());
    }
}

constexpr SDL_Color kUntinted{255, 255, 255, 255};
INSTANTIATE_TEST_SUITE_P(
    Runs, TurnedRun,
    testing::Values(RowRun{"AlongARow", 0.2f, 3.5f, 0.31f, 0.0f, 50, kUntinted},
                    RowRun{"Turned", 1.7f, 0.4f, 0.21f, 0.17f, 53, kUntinted},
                    RowRun{"Backwards", 15.6f, 11.3f, -0.27f, -0.19f, 57, kUntinted},
                    RowRun{"Enlarged", 3.1f, 2.2f, 0.05f, 0.03f, 120, kUntinted},
                    RowRun{"Shrunk", 0.1f, 0.9f, 1.7f, 0.6f, 9, kUntinted},
                    RowRun{"OffEveryEdge", -0.8f, -0.6f, 0.37f, 0.29f, 48, kUntinted},
                    RowRun{"PastTheFarEdges", 14.9f, 10.8f, 0.11f, 0.09f, 31, kUntinted},
                    RowRun{"Tinted", 1.3f, 5.1f, 0.23f, 0.08f, 61, SDL_Color{255, 128, 64, 255}},
                    RowRun{"HalfSeen", 0.4f, 7.7f, 0.29f, -0.11f, 47, SDL_Color{255, 255, 255, 128}},
                    RowRun{"TintedFaint", 2.2f, 1.1f, 0.19f, 0.21f, 43, SDL_Color{30, 200, 90, 20}},
                    RowRun{"Empty", 4.0f, 4.0f, 0.3f, 0.3f, 0, kUntinted},
                    RowRun{"One", 4.5f, 1.5f, 0.3f, 0.3f, 1, kUntinted},
                    RowRun{"Three", 4.5f, 1.5f, 0.3f, 0.3f, 3, kUntinted},
                    RowRun{"Four", 7.5f, 2.5f, 0.3f, 0.3f, 4, SDL_Color{255, 255, 255, 200}},
                    RowRun{"Seven", 2.5f, 6.5f, 0.4f, 0.2f, 7, kUntinted},
                    RowRun{"Eleven", 0.5f, 9.5f, 0.6f, -0.3f, 11, SDL_Color{200, 255, 255, 255}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mivo
