// Turned pictures filled in one pass of our own must look as SDL's software
// triangle filler draws them; quads the fill cannot draw the same are refused.
#include <SDL.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/sdl/sdl_quad_blit.h"
#include "platform/sdl/sdl_turned_fill.h"

namespace mivo {
namespace {

constexpr int kSide = 72;           // the target, kSide x kSide
constexpr int kTexture = 16;        // the picture, four 8 x 8 quarters
constexpr Uint32 kTurnedBackground = 0xFF303030;

// Red, green, blue and white quarters: any wrong turn or mirror moves a colour.
SDL_Surface* QuarterPicture() {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kTexture, kTexture, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < kTexture; ++y)
        for (int x = 0; x < kTexture; ++x) {
            const int quarter = (y >= kTexture / 2 ? 2 : 0) + (x >= kTexture / 2 ? 1 : 0);
            const Uint32 colour[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
            static_cast<Uint32*>(surface->pixels)[y * surface->pitch / 4 + x] = colour[quarter];
        }
    return surface;
}

// A software renderer on its own surface with the picture loaded, as the
// headless backend draws.
class Target {
public:
    Target()
        : m_surface(SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_ARGB8888)),
          m_renderer(SDL_CreateSoftwareRenderer(m_surface)),
          m_picture(QuarterPicture()) {
        m_texture = SDL_CreateTextureFromSurface(m_renderer, m_picture);
        SDL_SetTextureBlendMode(m_texture, SDL_BLENDMODE_BLEND);
        // SDL fills turned triangles with the nearest texel whatever the mode, but
        // copies an upright quad's in the texture's mode: nearest keeps the
        // reference one kind of sampling at every angle.
        SDL_SetTextureScaleMode(m_texture, SDL_ScaleModeNearest);
        SDL_FillRect(m_surface, nullptr, kTurnedBackground);
    }
    ~Target() {
        m_copier.Clear();
        SDL_DestroyTexture(m_texture);
        SDL_FreeSurface(m_picture);
        SDL_DestroyRenderer(m_renderer);
        SDL_FreeSurface(m_surface);
    }
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;

    void DrawAsGeometry(const DrawItem& item) {
        std::vector<SDL_Vertex> vertices;
        for (const DrawVertex& v : item.vertices) vertices.push_back({{v.x, v.y}, {v.r, v.g, v.b, v.a}, {v.u, v.v}});
        ASSERT_EQ(SDL_RenderGeometry(m_renderer, m_texture, vertices.data(), static_cast<int>(vertices.size()),
                                     item.indices.data(), static_cast<int>(item.indices.size())),
                  0);
        SDL_RenderFlush(m_renderer);
    }
    void DrawAsFill(const QuadBlit& blit) {
        ASSERT_TRUE(m_copier.Draw(m_renderer, blit, *m_picture, blit.color, {0, 0, kSide, kSide}));
        SDL_RenderFlush(m_renderer);
    }
    // Straight into the surface, as the device draws when it has the target.
    void DrawAsBlend(const QuadBlit& blit, SDL_Rect area = {0, 0, kSide, kSide}) {
        BlendTurnedQuad(blit, *m_picture, {0, 0, kTexture, kTexture}, blit.color, {0, 0, area.w, area.h}, *m_surface,
                        {area.x, area.y});
    }
    // Geometry drawn as the device draws it into a game area inside the output.
    void ShowOnlyArea(SDL_Rect area) {
        SDL_RenderSetViewport(m_renderer, &area);
        const SDL_Rect local{0, 0, area.w, area.h};
        SDL_RenderSetClipRect(m_renderer, &local);
    }
    void Paint(Uint32 colour) { SDL_FillRect(m_surface, nullptr, colour); }
    Uint32 Pixel(int x, int y) const { return static_cast<const Uint32*>(m_surface->pixels)[y * m_surface->pitch / 4 + x]; }

private:
    SDL_Surface* m_surface;
    SDL_Renderer* m_renderer;
    SDL_Surface* m_picture;
    SDL_Texture* m_texture = nullptr;
    SdlTurnedCopier m_copier;
};

int Difference(Uint32 a, Uint32 b) {
    int most = 0;
    for (int shift = 0; shift < 24; shift += 8)
        most = std::max(most, std::abs(static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF)));
    return most;
}

// Distance from (px, py) to the segment from (ax, ay) to (bx, by).
float ToSegment(float px, float py, float ax, float ay, float bx, float by) {
    const float dx = bx - ax, dy = by - ay;
    const float along = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - (ax + along * dx), py - (ay + along * dy));
}

// How many pixels of `a` more than a pixel and a half inside or outside the
// quad's outline have no pixel like them within two pixels of the same place in
// `b`. The two fillers round edges and pick nearest texels their own ways, so an
// edge or a texel boundary may sit a pixel or two apart (where a boundary runs
// almost along a row), never a colour elsewhere.
constexpr int kReach = 2;
// Pixels on the edge of `area` are left out too: there the search for a like
// pixel finds only one side, so a texel boundary a pixel apart cannot match.
int Unmatched(const Target& a, const Target& b, const DrawItem& quad, int tolerance, SDL_Rect area = {0, 0, 0, 0}) {
    const SDL_Point origin{area.x, area.y};
    int unmatched = 0;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            if (area.w > 0 && (x == area.x || y == area.y || x == area.x + area.w - 1 || y == area.y + area.h - 1))
                continue;
            float toEdge = 1e9f;
            for (int i = 0; i < 4; ++i) {
                const DrawVertex& from = quad.vertices[i];
                const DrawVertex& to = quad.vertices[(i + 1) % 4];
                toEdge = std::min(toEdge, ToSegment(x + 0.5f, y + 0.5f, from.x + origin.x, from.y + origin.y,
                                                    to.x + origin.x, to.y + origin.y));
            }
            if (toEdge <= 1.5f) continue;
            bool matched = false;
            for (int dy = -kReach; dy <= kReach && !matched; ++dy)
                for (int dx = -kReach; dx <= kReach && !matched; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= kSide || ny >= kSide) continue;
                    matched = Difference(a.Pixel(x, y), b.Pixel(nx, ny)) <= tolerance;
                }
            if (!matched) ++unmatched;
        }
    return unmatched;
}

struct Turn {
    const char* name;
    double degrees;     // clockwise on screen
    float width;        // the picture's size on screen before turning
    float height;
    bool mirrorX;       // the picture's u runs right to left
    bool mirrorY;       // its v runs bottom to top
    SDL_Color colour;
};

// Off the pixel grid, so no texel boundary runs exactly through pixel corners,
// where each filler breaks the tie its own way.
constexpr float kCentreX = kSide / 2.0f + 0.3f;
constexpr float kCentreY = kSide / 2.0f - 0.2f;

// The picture's corners turned about (centreX, centreY), wound as RenderMesh::AddQuad winds them.
DrawItem TurnedPicture(const Turn& turn, float centreX = kCentreX, float centreY = kCentreY) {
    const double radians = turn.degrees * 3.14159265358979323846 / 180.0;
    const float c = static_cast<float>(std::cos(radians)), s = static_cast<float>(std::sin(radians));
    const float corner[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    DrawItem item;
    item.kind = TextureKind::Picture;
    for (const auto& k : corner) {
        const float x = k[0] * turn.width, y = k[1] * turn.height;
        DrawVertex v;
        v.x = centreX + x * c - y * s;
        v.y = centreY + x * s + y * c;
        v.u = (turn.mirrorX ? -k[0] : k[0]) + 0.5f;
        v.v = (turn.mirrorY ? -k[1] : k[1]) + 0.5f;
        v.r = turn.colour.r;
        v.g = turn.colour.g;
        v.b = turn.colour.b;
        v.a = turn.colour.a;
        item.vertices.push_back(v);
    }
    item.indices = {0, 1, 2, 0, 2, 3};
    return item;
}

class TurnedQuadLooksTheSame : public testing::TestWithParam<Turn> {};

TEST_P(TurnedQuadLooksTheSame, AsTheTriangleFillerDrawsIt) {
    const Turn& turn = GetParam();
    const DrawItem item = TurnedPicture(turn);
    QuadBlit blit;
    ASSERT_TRUE(AsTurnedQuad(item, 0, kTexture, kTexture, blit));
    Target geometry, copy, blend;
    geometry.DrawAsGeometry(item);
    copy.DrawAsFill(blit);
    blend.DrawAsBlend(blit);
    // Sampling or rounding a pixel or two apart is allowed anywhere; a colour
    // nowhere near its place (a wrong turn, mirror, size or tint) is not.
    EXPECT_EQ(Unmatched(geometry, copy, item, 12), 0);
    EXPECT_EQ(Unmatched(copy, geometry, item, 12), 0);
    EXPECT_EQ(Unmatched(geometry, blend, item, 12), 0);
    EXPECT_EQ(Unmatched(blend, geometry, item, 12), 0);
}

constexpr SDL_Color kWhite{255, 255, 255, 255};
INSTANTIATE_TEST_SUITE_P(
    Turns, TurnedQuadLooksTheSame,
    testing::Values(Turn{"Upright", 0, 40, 24, false, false, kWhite},
                    Turn{"ByOneDegree", 1, 40, 24, false, false, kWhite},
                    Turn{"By30", 30, 40, 24, false, false, kWhite},
                    Turn{"ByAQuarter", 90, 40, 24, false, false, kWhite},
                    Turn{"AlmostUpsideDown", 179, 40, 24, false, false, kWhite},
                    Turn{"Back45", -45, 40, 24, false, false, kWhite},
                    Turn{"MirroredBy30", 30, 40, 24, true, false, kWhite},
                    Turn{"MirroredBack45", -45, 32, 32, true, false, kWhite},
                    Turn{"UpsideDownBy30", 30, 40, 24, false, true, kWhite},
                    Turn{"BothWaysBy179", 179, 40, 24, true, true, kWhite},
                    Turn{"ShrunkBy30", 30, 12, 10, false, false, kWhite},
                    Turn{"StretchedTallBack45", -45, 14, 50, false, false, kWhite},
                    Turn{"TintedBy30", 30, 40, 24, false, false, SDL_Color{255, 128, 64, 255}},
                    Turn{"HalfSeenBack45", -45, 40, 24, false, false, SDL_Color{255, 255, 255, 128}},
                    Turn{"TintedHalfSeenMirroredBy1", 1, 40, 24, true, false, SDL_Color{64, 200, 255, 160}}),
    [](const auto& info) { return std::string(info.param.name); });

// A game area inside the output (bars around it), and a turned picture
// hanging over its edges: blended straight into the output it must look as
// geometry does there, and leave every pixel off the area untouched.
struct Overhang {
    const char* name;
    Turn turn;
    float centreX;  // in the area's own pixels
    float centreY;
};

constexpr SDL_Rect kArea{9, 5, 50, 58};

class TurnedQuadClipped : public testing::TestWithParam<Overhang> {};

TEST_P(TurnedQuadClipped, StaysInsideTheGameArea) {
    const Overhang& overhang = GetParam();
    const DrawItem item = TurnedPicture(overhang.turn, overhang.centreX, overhang.centreY);
    QuadBlit blit;
    ASSERT_TRUE(AsTurnedQuad(item, 0, kTexture, kTexture, blit));
    Target geometry, blend;
    geometry.ShowOnlyArea(kArea);
    geometry.DrawAsGeometry(item);
    blend.DrawAsBlend(blit, kArea);
    EXPECT_EQ(Unmatched(geometry, blend, item, 12, kArea), 0);
    EXPECT_EQ(Unmatched(blend, geometry, item, 12, kArea), 0);
    // Off the area nothing is drawn; on its edge as much as geometry draws there
    // (a row or column lost or added at the clip would differ by a whole side).
    int touchedOutside = 0, drawnInside = 0, onEdge[2] = {0, 0};
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const SDL_Point p{x, y};
            const bool edge = x == kArea.x || y == kArea.y || x == kArea.x + kArea.w - 1 || y == kArea.y + kArea.h - 1;
            const bool changed = blend.Pixel(x, y) != kTurnedBackground;
            if (!SDL_PointInRect(&p, &kArea)) {
                touchedOutside += changed;
                continue;
            }
            drawnInside += changed;
            if (edge) {
                onEdge[0] += geometry.Pixel(x, y) != kTurnedBackground;
                onEdge[1] += changed;
            }
        }
    EXPECT_EQ(touchedOutside, 0);
    EXPECT_GT(drawnInside, 100);  // the picture is there, not clipped away whole
    EXPECT_GT(onEdge[0], 5);      // the case does reach over the edge
    EXPECT_NEAR(onEdge[1], onEdge[0], 2);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, TurnedQuadClipped,
    testing::Values(Overhang{"OverTheLeft", {"", 30, 40, 24, false, false, kWhite}, 3.3f, 29.2f},
                    Overhang{"OverTheRight", {"", -45, 40, 24, true, false, kWhite}, 47.6f, 20.4f},
                    Overhang{"OverTheTop", {"", 179, 40, 24, false, false, SDL_Color{255, 128, 64, 255}}, 24.3f, 1.8f},
                    Overhang{"OverTheBottomHalfSeen", {"", 60, 40, 24, false, true, SDL_Color{255, 255, 255, 96}},
                             20.7f, 55.1f},
                    Overhang{"OverACornerTintedHalfSeen", {"", 15, 40, 30, false, false, SDL_Color{40, 220, 160, 140}},
                             48.2f, 56.6f}),
    [](const auto& info) { return std::string(info.param.name); });

// Half-transparent tints over a coloured background: the blend must weigh what
// lies under the picture as SDL's blitter does, to the level.
struct Layer {
    const char* name;
    SDL_Color colour;
};

class TurnedQuadBlendsOver : public testing::TestWithParam<Layer> {};

TEST_P(TurnedQuadBlendsOver, WhatLiesUnderIt) {
    const Turn turn{"", 30, 40, 24, false, false, GetParam().colour};
    const DrawItem item = TurnedPicture(turn);
    QuadBlit blit;
    ASSERT_TRUE(AsTurnedQuad(item, 0, kTexture, kTexture, blit));
    Target geometry, blend;
    // Every channel of what lies under differs, so a weight on the wrong one shows.
    geometry.Paint(0xFF2080C0);
    blend.Paint(0xFF2080C0);
    geometry.DrawAsGeometry(item);
    blend.DrawAsBlend(blit);
    EXPECT_EQ(Unmatched(geometry, blend, item, 3), 0);
    EXPECT_EQ(Unmatched(blend, geometry, item, 3), 0);
}

INSTANTIATE_TEST_SUITE_P(Tints, TurnedQuadBlendsOver,
                         testing::Values(Layer{"HalfSeen", SDL_Color{255, 255, 255, 128}},
                                         Layer{"FaintlySeen", SDL_Color{255, 255, 255, 20}},
                                         Layer{"MostlySeenTinted", SDL_Color{200, 90, 255, 230}},
                                         Layer{"DarkTintHalfSeen", SDL_Color{30, 30, 60, 128}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A picture drawn on a larger empty canvas, as layered art is: the fill skips
// the pixels that would show only its transparent margins, and so must draw
// exactly what a walk over every pixel of the quad draws.
struct Margins {
    Turn turn;
    // The picture turned a quarter inside its quad: its u runs from the first
    // corner to the last, not to the second.
    bool quarterInside;
};

class TurnedQuadWithEmptyMargins : public testing::TestWithParam<Margins> {};

TEST_P(TurnedQuadWithEmptyMargins, DrawsAsTheWholeWalkDoes) {
    constexpr SDL_Rect kSeen{3, 5, 9, 6};  // the drawing inside the 16 x 16 canvas
    SDL_Surface* picture = QuarterPicture();
    auto* texels = static_cast<Uint32*>(picture->pixels);
    for (int y = 0; y < kTexture; ++y)
        for (int x = 0; x < kTexture; ++x) {
            const SDL_Point p{x, y};
            Uint32& texel = texels[y * picture->pitch / 4 + x];
            // Transparent outside, and a faint fringe on the drawing's own edge.
            if (!SDL_PointInRect(&p, &kSeen)) texel = 0x00FFFFFF;
            else if (x == kSeen.x || y == kSeen.y + kSeen.h - 1) texel = (texel & 0xFFFFFF) | 0x30000000;
        }
    DrawItem item = TurnedPicture(GetParam().turn);
    if (GetParam().quarterInside) {
        const std::vector<DrawVertex> corners = item.vertices;
        for (int i = 0; i < 4; ++i) {
            item.vertices[i].u = corners[(i + 1) % 4].u;
            item.vertices[i].v = corners[(i + 1) % 4].v;
        }
    }
    QuadBlit blit;
    ASSERT_TRUE(AsTurnedQuad(item, 0, kTexture, kTexture, blit));
    SDL_Surface* whole = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* skipping = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(whole, nullptr, 0xFF2080C0);
    SDL_FillRect(skipping, nullptr, 0xFF2080C0);
    const SDL_Rect clip{0, 0, kSide, kSide};
    BlendTurnedQuad(blit, *picture, {0, 0, kTexture, kTexture}, blit.color, clip, *whole, {0, 0});
    BlendTurnedQuad(blit, *picture, kSeen, blit.color, clip, *skipping, {0, 0});
    int differing = 0, drawn = 0;
    for (int i = 0; i < kSide * kSide; ++i) {
        const Uint32 pixel = static_cast<const Uint32*>(whole->pixels)[i];
        differing += pixel != static_cast<const Uint32*>(skipping->pixels)[i];
        drawn += pixel != 0xFF2080C0;
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(drawn, 20) << "the drawing shows at all";
    SDL_FreeSurface(skipping);
    SDL_FreeSurface(whole);
    SDL_FreeSurface(picture);
}

INSTANTIATE_TEST_SUITE_P(
    Turns, TurnedQuadWithEmptyMargins,
    testing::Values(Margins{{"Upright", 0, 40, 24, false, false, kWhite}, false},
                    Margins{{"By30", 30, 40, 24, false, false, kWhite}, false},
                    Margins{{"ByAQuarter", 90, 40, 24, false, false, kWhite}, false},
                    Margins{{"MirroredBack45", -45, 32, 32, true, false, kWhite}, false},
                    Margins{{"BothWaysBy179", 179, 40, 24, true, true, kWhite}, false},
                    Margins{{"StretchedTallUpsideDownBy100", 100, 14, 50, false, true, kWhite}, false},
                    Margins{{"ShrunkTintedHalfSeenBy1", 1, 12, 10, true, false, SDL_Color{64, 200, 255, 160}}, false},
                    Margins{{"QuarterInsideBy30", 30, 24, 40, false, false, kWhite}, true},
                    Margins{{"QuarterInsideMirroredBack45", -45, 20, 36, true, false, kWhite}, true},
                    Margins{{"QuarterInsideUpsideDownBy179", 179, 30, 44, false, true, kWhite}, true}),
    [](const auto& info) { return std::string(info.param.turn.name); });

struct Refusal {
    const char* name;
    DrawItem item;
};

DrawItem Edited(const Turn& turn, void (*edit)(DrawItem&)) {
    DrawItem item = TurnedPicture(turn);
    edit(item);
    return item;
}

const Turn kBy30{"", 30, 40, 24, false, false, kWhite};

class TurnedQuadRefused : public testing::TestWithParam<Refusal> {};

TEST_P(TurnedQuadRefused, IsLeftToTheTriangleFiller) {
    QuadBlit blit;
    EXPECT_FALSE(AsTurnedQuad(GetParam().item, 0, kTexture, kTexture, blit));
}

INSTANTIATE_TEST_SUITE_P(
    Quads, TurnedQuadRefused,
    testing::Values(
        // Part of a texel cut off: the blitter copies whole texels only.
        Refusal{"CutBetweenTexels", Edited(kBy30, [](DrawItem& i) { i.vertices[1].u = i.vertices[2].u = 0.7f; })},
        // A rhombus-like parallelogram: sides not square.
        Refusal{"Sheared", Edited(kBy30, [](DrawItem& i) { i.vertices[2].x += 6; i.vertices[3].x += 6; })},
        // A kite: opposite corners do not share a centre.
        Refusal{"NotAParallelogram", Edited(kBy30, [](DrawItem& i) { i.vertices[2].x += 5; })},
        Refusal{"FadingCorner", Edited(kBy30, [](DrawItem& i) { i.vertices[3].a = 10; })},
        Refusal{"RedCorner", Edited(kBy30, [](DrawItem& i) { i.vertices[0].g = 0; })},
        // The texture turned inside the quad: its u runs along a diagonal.
        Refusal{"TextureTurnedInside", Edited(kBy30, [](DrawItem& i) { i.vertices[1].v = 0.5f; i.vertices[2].v = 1.5f; })},
        Refusal{"UnderAPixel", TurnedPicture({"", 30, 40, 0.5f, false, false, kWhite})},
        Refusal{"LoneTriangle", Edited(kBy30, [](DrawItem& i) { i.indices = {0, 1, 2}; })},
        Refusal{"TwoTrianglesNotOneQuad", Edited(kBy30, [](DrawItem& i) { i.indices = {0, 1, 2, 1, 2, 3}; })}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mivo
