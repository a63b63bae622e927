/*
 * Draws frames with SDL's software renderer into a surface in memory and checks the pixels, read
 * from that surface or from a saved PNG. The fixture's RenderFrame turns its world into a DrawList
 * and hands it to the device; other tests pass hand-made lists, or call the texture and text
 * caches directly. The device draws through a renderer that draws into the surface, so they must
 * be released in that order. A living device is also the active text measurer, which is why tests
 * that create their own devices reset the fixture's one first.
 */
#include "platform/sdl/sdl_render_device.h"

#include <SDL.h>
#include <SDL_image.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/log/platform_log.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite_mask.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_renderer.h"
#include "platform/resources/resources.h"
#include "platform/sdl/sdl_texture_cache.h"
#include "platform/ui/ui_text.h"
#include "support/temp_folder.h"

namespace mivo {
namespace {

namespace fs = std::filesystem;

// Alpha is left out. The channels are ints so that their differences can go below zero without
// wrapping.
struct Rgb {
    int r, g, b;
};

// Close enough to count as that colour after antialiasing and 8-bit rounding.
bool Within(Rgb a, Rgb b, int tolerance) {
    // Each channel has to be within the tolerance by itself; the differences are not added up.
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}
bool Near(Rgb a, Rgb b) { return Within(a, b, 24); }

// For example 0x2E86DE becomes 46, 134, 222.
Rgb FromHex(unsigned hex) { return {static_cast<int>(hex >> 16 & 0xFF), static_cast<int>(hex >> 8 & 0xFF), static_cast<int>(hex & 0xFF)}; }

// Lets gtest print both colours when an EXPECT_PRED2 or EXPECT_PRED3 check fails.
std::ostream& operator<<(std::ostream& os, Rgb c) { return os << "rgb(" << c.r << "," << c.g << "," << c.b << ")"; }

// An RGBA32 copy of a surface (a PNG read back, or the renderer's output).
class Picture {
public:
    // SDL takes a non-const pointer although the conversion makes a new surface, hence the cast. A
    // null surface, or a failed conversion, leaves m_surface null and Ok false.
    explicit Picture(const SDL_Surface* surface)
        : m_surface(surface ? SDL_ConvertSurfaceFormat(const_cast<SDL_Surface*>(surface), SDL_PIXELFORMAT_RGBA32, 0)
                            : nullptr) {}
    static std::unique_ptr<Picture> FromPng(const std::string& path) {
        // IMG_Load returns null when the file is missing or unreadable, and the caller then gets a
        // Picture that is not Ok, never a null pointer. The loaded surface can be freed at once
        // because the Picture holds its own converted copy.
        SDL_Surface* loaded = IMG_Load(path.c_str());
        auto picture = std::make_unique<Picture>(loaded);
        if (loaded) SDL_FreeSurface(loaded);
        return picture;
    }
    ~Picture() { if (m_surface) SDL_FreeSurface(m_surface); }
    // The destructor frees the surface, so a copy would free it a second time.
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    // Has to be checked before Width, Height or At, which use the surface without looking.
    bool Ok() const { return m_surface != nullptr; }
    int Width() const { return m_surface->w; }
    int Height() const { return m_surface->h; }
    // x from the left, y from the top.
    Rgb At(int x, int y) const {
        // The pitch is the length of a row in bytes and may exceed four times the width. RGBA32
        // stores its bytes as r, g, b, a in memory on any machine. Coordinates are not checked, so
        // they must lie inside the picture.
        const Uint8* p = static_cast<const Uint8*>(m_surface->pixels) + y * m_surface->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }

private:
    SDL_Surface* m_surface;
};

// The fixture owns the surface, the renderer and the device, next to an engine whose world has one
// camera. With 48 pixels per unit the game area shows x -2.8125..2.8125 and y -5..5.
class SdlRenderDeviceTest : public testing::Test {
protected:
    static constexpr int kWidth = 270;
    static constexpr int kHeight = 480;
    static constexpr float kPpu = 48;  // 480 / 10
    // Its blue, 40, is further from 0 than the tolerance of Near, so the background cannot pass
    // for the black of the bars.
    static constexpr unsigned kBackground = 0x202028;

    SdlRenderDeviceTest() {
        // The surface is larger than the game area by a bar on each side: 282 x 492 pixels. If a
        // step fails, the later ones are skipped and renderer stays null, which SetUp reports.
        m_surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth + 2 * kBar, kHeight + 2 * kBar, 32, SDL_PIXELFORMAT_RGBA32);
        if (m_surface) renderer = SDL_CreateSoftwareRenderer(m_surface);
        if (renderer) {
            device = std::make_unique<SdlRenderDevice>(renderer, resources);
            device->SetGameArea({kBar, kBar, kWidth, kHeight});
        }
        GameObject& cam = world.CreateObject("camera");
        camera = &cam.AddComponent<Camera>();
        camera->backgroundColor = Color::FromHex(kBackground);
    }
    ~SdlRenderDeviceTest() override {
        // The device goes first because it works through the renderer, and the surface last
        // because the renderer draws into it and does not free it.
        device.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (m_surface) SDL_FreeSurface(m_surface);
    }

    // A fatal failure here keeps the test body from running, so the tests can use renderer and
    // device without checking them.
    void SetUp() override { ASSERT_NE(renderer, nullptr) << SDL_GetError(); }

    // World position to pixel of the saved picture (y down), whose game area sits inside the bars.
    static std::pair<int, int> Px(Vec2 world) {
        // The world's origin lands at 6 + 135 = 141 across and 6 + 240 = 246 down. The cast drops
        // fractions, which rounds down for points inside the view, where both products are not
        // negative.
        return {kBar + static_cast<int>((world.x + 2.8125f) * kPpu), kBar + static_cast<int>((5 - world.y) * kPpu)};
    }

    void RenderFrame() {
        DrawList list;
        RenderSystem::Build(world, device->GameArea(), list);
        // The list holds only the pieces, so the camera's colour is handed over separately for the
        // clear.
        device->Render(list, RenderSystem::BackgroundColor(world));
    }

    std::unique_ptr<Picture> RenderAndSave(const std::string& name) {
        RenderFrame();
        const std::string path = folder.File(name);
        // ASSERT cannot be used in a function that returns a value, so a failed save is recorded
        // and the caller meets a picture that is not Ok.
        EXPECT_TRUE(device->SavePng(path));
        return Picture::FromPng(path);
    }

    SpriteRenderer& AddSprite(const std::string& picture, Vec2 position, float size) {
        GameObject& o = world.CreateObject(picture);
        o.GetTransform().SetPosition(position);
        Sprite s;
        s.picture = picture;
        s.size = {size, size};
        return o.AddComponent<SpriteRenderer>(s);
    }

    static constexpr int kBar = 6;  // black bars around the game area
    // Declared before the engine, which is given its address: members are destroyed in reverse, so
    // the resources outlive the engine.
    Resources resources{MIVO_TEST_ASSET_DIR};
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlRenderDevice> device;
    Engine engine{EngineServices{nullptr, &resources, nullptr}};
    World& world = engine.GetWorld();
    Camera* camera = nullptr;
    test_support::TempFolder folder;

private:
    SDL_Surface* m_surface = nullptr;

protected:
    // SDL may hold back drawing commands, so call SDL_RenderFlush before reading these pixels. The
    // fixture keeps ownership.
    SDL_Surface* Output() { return m_surface; }
};

TEST_F(SdlRenderDeviceTest, SceneLooksRight) {
    const Rgb background = FromHex(kBackground);
    // A star.
    AddSprite("art/test/star", {-1.2f, 2.6f}, 1.6f);
    // A red rounded square whose left half is masked away.
    SpriteRenderer& square = AddSprite("art/test/rounded_square", {1.2f, 2.6f}, 1.6f);
    square.color = Color::FromHex(0xE74C3C);
    // The square spans x 0.4..2.0 and the mask begins at 1.2, so only the right half may show.
    square.maskInteraction = MaskInteraction::VisibleInsideMask;
    GameObject& maskObject = world.CreateObject("mask");
    maskObject.GetTransform().SetPosition({1.2f + 1, 2.6f});
    maskObject.AddComponent<SpriteMask>().size = Vec2{2, 2};  // covers x 1.2..3.2
    // A scrolling tiled line.
    LineRenderer& line = world.CreateObject("line").AddComponent<LineRenderer>();
    line.points = {{-2.3f, 0.5f}, {0, 0.5f}, {2.3f, -0.5f}};
    line.SetWidth(0.5f);
    line.texture = "art/test/stripes";
    line.textureMode = LineTextureMode::Tile;
    line.textureScale = 1;
    // Text.
    GameObject& label = world.CreateObject("label");
    label.GetTransform().SetPosition({0, -1.6f});
    TextRenderer& text = label.AddComponent<TextRenderer>();
    text.text = "Mivo 123";
    text.font = TextRenderer::kBoldFont;
    text.size = 0.7f;
    text.color = Color::FromHex(0xFFFFFF);
    // Particles.
    GameObject& fx = world.CreateObject("fx");
    fx.GetTransform().SetPosition({0, -3.6f});
    ParticleSystem& sparks = fx.AddComponent<ParticleSystem>();
    // A fixed seed gives the same spray on each run, so the pixel count below does not vary.
    sparks.SetSeed(5);
    sparks.playOnEnable = false;
    sparks.startSpeed = {0.5f, 1.5f};
    // All particles live 2 seconds and 0.5 are simulated, so none has expired when the frame is
    // drawn. At a start speed of up to 1.5 they travel about 0.75 units, which stays inside the
    // box counted below.
    sparks.lifetime = {2, 2};
    sparks.startColor = Color::FromHex(0xFF9F1C);
    // With equal start and end colours, and equal sizes in the next line, a particle's age does
    // not change its look.
    sparks.endColor = Color::FromHex(0xFF9F1C);
    sparks.startSize = sparks.endSize = 0.15f;
    sparks.spread = 180;
    sparks.Emit(40);
    sparks.Simulate(0.5f);

    std::unique_ptr<Picture> png = RenderAndSave("render_scene.png");
    ASSERT_TRUE(png->Ok());
    // Fatal, like the check above, because the probes below read pixels without a range check.
    ASSERT_EQ(png->Width(), kWidth + 2 * kBar);
    ASSERT_EQ(png->Height(), kHeight + 2 * kBar);

    auto at = [&](Vec2 world) {
        auto [x, y] = Px(world);
        return png->At(x, y);
    };
    EXPECT_PRED2(Near, at({-1.2f, 2.6f}), FromHex(0xFFD23F)) << "star centre";
    // The point 0.75 from the centre on both axes is still inside the quad, whose half size is
    // 0.8, so this checks that the picture's empty corner lets the background through.
    EXPECT_PRED2(Near, at({-1.2f - 0.75f, 2.6f - 0.75f}), background) << "outside the star's points";
    EXPECT_PRED2(Near, at({1.2f + 0.4f, 2.6f}), FromHex(0xE74C3C)) << "unmasked half of the square";
    // Both probes lie within the square, 0.4 to either side of the mask's edge, so only the mask
    // can make them differ.
    EXPECT_PRED2(Near, at({1.2f - 0.4f, 2.6f}), background) << "masked half of the square";
    // The line: a repeat starts blue and has its white chevron tip at u 0.53..0.78.
    EXPECT_PRED2(Near, at({-2.3f + 0.1f, 0.5f}), FromHex(0x2E86DE)) << "line, start of a repeat";
    // A repeat is one unit long here. At 0.65 the probe hits the chevron, and at 1.1 it is 0.1
    // into the second repeat, which must be blue like the first probe.
    EXPECT_PRED2(Near, at({-2.3f + 0.65f, 0.5f}), FromHex(0xFFFFFF)) << "line, chevron";
    EXPECT_PRED2(Near, at({-2.3f + 1.1f, 0.5f}), FromHex(0x2E86DE)) << "line, second repeat";
    // The line reaches 0.25 to each side, so 0.35 is about five pixels clear of it.
    EXPECT_PRED2(Near, at({-2.3f + 0.1f, 0.5f + 0.35f}), background) << "beside the line";

    // Text and particles: their areas are not all background.
    auto countNotBackground = [&](Vec2 from, Vec2 to) {
        // The box is given by its lower left and upper right corners in the world. Pixels count
        // downwards, so the upper left pixel takes x from the first corner and y from the second.
        auto [x0, y0] = Px({from.x, to.y});
        auto [x1, y1] = Px({to.x, from.y});
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            // A tolerance of 8, tighter than that of Near, lets faint antialiased edges count as
            // drawn.
            for (int x = x0; x < x1; ++x) n += !Within(png->At(x, y), background, 8);
        }
        return n;
    };
    const int textPixels = countNotBackground({-2, -1.95f}, {2, -1.25f});
    EXPECT_GT(textPixels, 300) << "text";
    // The box is 192 pixels wide and about 33 high, some 6300 in all. The limit, about 4516,
    // rejects a filled block in place of letters.
    EXPECT_LT(textPixels, 4 * 0.7f * kPpu * kPpu * 0.7f) << "text fills its box";
    EXPECT_GT(countNotBackground({-1, -4.6f}, {1, -2.6f}), 100) << "particles";
    // The same count over a spot where nothing is placed must be 0, or the two counts above would
    // prove little.
    EXPECT_EQ(countNotBackground({-2.7f, -4.9f}, {-2.2f, -4.4f}), 0) << "an empty corner";
}

TEST_F(SdlRenderDeviceTest, BarsAreBlackAndTheAreaIsOffset) {
    camera->backgroundColor = Color::FromHex(0x00FF00);
    AddSprite("", {-2.8125f + 0.5f, 5 - 0.5f}, 1).color = Color::FromHex(0x0000FF);  // top-left unit square
    RenderFrame();
    // The surface is read directly here, so queued drawing has to be carried out first.
    SDL_RenderFlush(renderer);
    Picture output(Output());
    ASSERT_TRUE(output.Ok());
    EXPECT_PRED2(Near, output.At(2, 2), (Rgb{0, 0, 0}));
    EXPECT_PRED2(Near, output.At(kBar + kWidth + 2, kBar + kHeight + 2), (Rgb{0, 0, 0}));
    // The blue square is 48 pixels wide and starts at the area's corner, so 10 pixels in is blue
    // and 60 pixels across is already the green clear colour.
    EXPECT_PRED2(Near, output.At(kBar + 10, kBar + 10), (Rgb{0, 0, 255}));
    EXPECT_PRED2(Near, output.At(kBar + 60, kBar + 10), (Rgb{0, 255, 0}));
    // The PNG holds what the screen shows: the bars and the game area inside them.
    std::unique_ptr<Picture> png = RenderAndSave("render_area.png");
    ASSERT_TRUE(png->Ok());
    EXPECT_EQ(png->Width(), kWidth + 2 * kBar);
    EXPECT_EQ(png->Height(), kHeight + 2 * kBar);
    EXPECT_PRED2(Near, png->At(2, 2), (Rgb{0, 0, 0}));
    // The first and the last pixel of the area pin its edges exactly: an offset of one pixel would
    // show the wrong colour in one of them.
    EXPECT_PRED2(Near, png->At(kBar, kBar), (Rgb{0, 0, 255}));
    EXPECT_PRED2(Near, png->At(kBar + kWidth - 1, kBar + kHeight - 1), (Rgb{0, 255, 0}));
}

// The headless backend hands the device its output surface, and turned pictures
// and the clear then skip SDL: the frame must come out as SDL draws it, bars
// and game area in place, tints and fades weighed alike (to a level or two of
// rounding).
TEST_F(SdlRenderDeviceTest, DrawingStraightIntoTheOutputLooksAsThroughSdl) {
    struct Piece {
        const char* picture;
        Vec2 position;
        float size, degrees;
        unsigned colour;
        float alpha;
    };
    const Piece pieces[] = {
        {"art/test/rounded_square", {-2.6f, 4.7f}, 1.6f, 33, 0xFFFFFF, 1},     // over the top left corner
        {"art/test/star", {0, 1}, 2.4f, -50, 0xFFFFFF, 1},
        {"art/test/star", {0.4f, 1.3f}, 2.0f, 120, 0x3080FF, 0.45f},           // tinted, half seen, over the first
        {"art/test/rounded_square", {2.7f, -4.8f}, 1.4f, 10, 0xE74C3C, 0.8f},   // over the bottom right corner
    };
    for (const Piece& piece : pieces) {
        SpriteRenderer& sprite = AddSprite(piece.picture, piece.position, piece.size);
        sprite.GetGameObject().GetTransform().SetLocalRotation(piece.degrees);
        sprite.color = Color::FromHex(piece.colour);
        // Set after the colour, because the assignment above replaces the whole value, alpha
        // included.
        sprite.color.a = piece.alpha;
    }
    struct Output {
        // Members are initialised in the order they are declared, surface before renderer, so the
        // renderer can be made from the surface. The destructor frees both, so an Output must not
        // be copied.
        explicit Output(Uint32 format)
            : surface(SDL_CreateRGBSurfaceWithFormat(0, kWidth + 2 * kBar, kHeight + 2 * kBar, 32, format)),
              renderer(surface ? SDL_CreateSoftwareRenderer(surface) : nullptr) {}
        ~Output() {
            if (renderer) SDL_DestroyRenderer(renderer);
            if (surface) SDL_FreeSurface(surface);
        }
        SDL_Surface* surface;
        SDL_Renderer* renderer;
    };
    device.reset();  // one device at a time is the text measurer
    DrawList list;
    // Both outputs are drawn from this one list, so a difference between them can come only from
    // the way of drawing.
    RenderSystem::Build(world, {kWidth, kHeight}, list);
    // The headless backend's surface, and a window's, which has no alpha.
    for (const Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888}) {
        SCOPED_TRACE(SDL_GetPixelFormatName(format));
        Output throughSdl(format), straight(format);
        ASSERT_NE(throughSdl.renderer, nullptr);
        ASSERT_NE(straight.renderer, nullptr);
        for (Output* output : {&throughSdl, &straight}) {
            // The drawer lives for one pass of the loop, so the first device is gone before the
            // second is made.
            SdlRenderDevice drawer(output->renderer, resources);
            if (output == &straight) drawer.SetSoftwareTarget(output->surface);
            drawer.SetGameArea({kBar, kBar, kWidth, kHeight});
            // Half transparent pieces would come out stronger if the second frame did not clear
            // away the first.
            for (int frame = 0; frame < 2; ++frame) drawer.Render(list, Color::FromHex(kBackground));  // the second over the first
            SDL_RenderFlush(output->renderer);
        }
        // Picture converts both formats to RGBA32, so the same comparison serves the surface with
        // alpha and the one without.
        const Picture sdl(throughSdl.surface), ours(straight.surface);
        int different = 0, drawn = 0;
        for (int y = 0; y < sdl.Height(); ++y)
            for (int x = 0; x < sdl.Width(); ++x) {
                different += !Within(sdl.At(x, y), ours.At(x, y), 3);
                // Counts pixels that are neither background nor bar, so that two outputs left
                // empty cannot pass as equal.
                drawn += !Within(sdl.At(x, y), FromHex(kBackground), 3) && !Within(sdl.At(x, y), Rgb{0, 0, 0}, 0);
            }
        EXPECT_EQ(different, 0);
        EXPECT_GT(drawn, 2000);  // the pieces are there
        // These two pixels are in the bars, right beside the pieces that hang over the area's
        // corners. With tolerance 0 any spill over the edge fails.
        EXPECT_PRED3(Within, ours.At(kBar - 1, kBar + 3), (Rgb{0, 0, 0}), 0);
        EXPECT_PRED3(Within, ours.At(kBar + kWidth, kBar + kHeight - 3), (Rgb{0, 0, 0}), 0);
    }
}

// A software frame drawn straight into the output repaints only where the
// frame before it drew, when the game area and the clear colour are the same:
// it must still come out exactly as the same frame drawn on a fresh output.
struct Repaint {
    // Becomes the end of the test's name, so it has to be unique and made of letters and digits.
    const char* name;
    bool clearChanges;      // the second frame clears in another colour
    SDL_Point secondCorner; // the game area's corner in the second frame (its size stays)
    bool secondEmpty;       // the second frame draws nothing
};

class SdlRenderDeviceRepaintTest : public SdlRenderDeviceTest, public testing::WithParamInterface<Repaint> {};

TEST_P(SdlRenderDeviceRepaintTest, LooksAsTheSameFrameOnAFreshOutput) {
    const Repaint& repaint = GetParam();
    const unsigned secondClear = repaint.clearChanges ? 0x336699 : kBackground;
    // For the corner 9, 2 the area moves 3 right and 4 up and still fits the output. Columns 6..8
    // and rows 482..485 belonged to the first area and must turn black again.
    const SDL_Rect secondArea{repaint.secondCorner.x, repaint.secondCorner.y, kWidth, kHeight};
    struct Piece {
        const char* picture;
        Vec2 position;
        float size, degrees;
        unsigned colour;
    };
    // Turned and upright pictures, a flat square and a piece over the area's edge.
    const Piece pieces[] = {
        {"art/test/star", {-1.2f, 2.6f}, 1.6f, 20, 0xFFFFFF},
        {"art/test/rounded_square", {1.2f, 2.6f}, 1.6f, 0, 0xE74C3C},
        {"", {0, -1}, 1.0f, 0, 0x2E86DE},
        {"art/test/star", {2.6f, -4.7f}, 1.4f, -70, 0x80FF80},
    };
    std::vector<SpriteRenderer*> sprites;
    for (const Piece& piece : pieces) {
        SpriteRenderer& sprite = AddSprite(piece.picture, piece.position, piece.size);
        sprite.GetGameObject().GetTransform().SetLocalRotation(piece.degrees);
        sprite.color = Color::FromHex(piece.colour);
        sprites.push_back(&sprite);
    }
    DrawList first, second;
    // The first list is built before anything moves and carries its own vertices, so one world can
    // supply both frames.
    RenderSystem::Build(world, {kWidth, kHeight}, first);
    // Everything moves, turns or goes: what the first frame drew must be gone.
    sprites[0]->GetGameObject().GetTransform().SetPosition({-0.4f, 1.9f});
    // The upright square becomes a turned one, so the place it covered and the way it is drawn
    // both change.
    sprites[1]->GetGameObject().GetTransform().SetLocalRotation(45);
    sprites[2]->GetGameObject().SetActive(false);
    sprites[3]->GetGameObject().GetTransform().SetPosition({-2.5f, -3});
    // Left unbuilt, the second list has no items, and the frame has to erase all the first one
    // drew.
    if (!repaint.secondEmpty) RenderSystem::Build(world, {kWidth, kHeight}, second);

    struct Output {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth + 2 * kBar, kHeight + 2 * kBar, 32,
                                                              SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        ~Output() {
            if (renderer) SDL_DestroyRenderer(renderer);
            if (surface) SDL_FreeSurface(surface);
        }
    } repainted, fresh;
    ASSERT_NE(repainted.renderer, nullptr);
    ASSERT_NE(fresh.renderer, nullptr);
    device.reset();  // one device at a time is the text measurer
    {
        // The block ends this device's life before the next one is made.
        SdlRenderDevice drawer(repainted.renderer, resources);
        drawer.SetSoftwareTarget(repainted.surface);
        drawer.SetGameArea({kBar, kBar, kWidth, kHeight});
        drawer.Render(first, Color::FromHex(kBackground));
        // Called in every case, so setting the same area again has to give the right picture as
        // well.
        drawer.SetGameArea(secondArea);
        drawer.Render(second, Color::FromHex(secondClear));
        SDL_RenderFlush(repainted.renderer);
    }
    {
        // A new device on an untouched surface has no earlier frame to build on, so its output is
        // the reference.
        SdlRenderDevice drawer(fresh.renderer, resources);
        drawer.SetSoftwareTarget(fresh.surface);
        drawer.SetGameArea(secondArea);
        drawer.Render(second, Color::FromHex(secondClear));
        SDL_RenderFlush(fresh.renderer);
    }
    int different = 0, drawn = 0;
    const auto* ours = static_cast<const Uint32*>(repainted.surface->pixels);
    const auto* theirs = static_cast<const Uint32*>(fresh.surface->pixels);
    // ARGB8888 keeps alpha in the top byte, so an opaque clear of 0x336699 reads 0xFF336699.
    const Uint32 clear = 0xFF000000u | secondClear;
    // One running index is enough because rows of 32-bit pixels have no padding. Whole pixels are
    // compared, alpha included, with no tolerance.
    for (int i = 0; i < repainted.surface->w * repainted.surface->h; ++i) {
        different += ours[i] != theirs[i];
        drawn += theirs[i] != clear && theirs[i] != 0xFF000000u;
    }
    EXPECT_EQ(different, 0);
    if (!repaint.secondEmpty) {
        EXPECT_GT(drawn, 2000) << "the second frame's pieces are there";
    }
}

// The corner 6, 6 equals kBar, so the first two cases keep area and clear colour and exercise the
// partial repaint. The other two change one of them each. If kBar changes, these corners must
// follow.
INSTANTIATE_TEST_SUITE_P(
    Frames, SdlRenderDeviceRepaintTest,
    testing::Values(
        Repaint{"PiecesMove", false, {6, 6}, false},
        Repaint{"NothingDrawnNext", false, {6, 6}, true},
        Repaint{"ClearColourChanges", true, {6, 6}, false},
        Repaint{"GameAreaMoves", false, {9, 2}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SdlRenderDeviceTest, MissingPictureIsMagentaAndLoggedOnce) {
    ScopedLogCapture log;
    AddSprite("art/test/no_such_picture", {0, 0}, 2);
    // The save below renders again, so the picture is looked up in two frames and the single log
    // line shows that the failure is remembered.
    RenderFrame();
    std::unique_ptr<Picture> png = RenderAndSave("render_missing.png");
    auto [x, y] = Px({0, 0});
    EXPECT_PRED2(Near, png->At(x, y), (Rgb{255, 0, 255}));
    int lines = 0;
    for (const std::string& l : log.Lines()) lines += l.find("art/test/no_such_picture") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST_F(SdlRenderDeviceTest, MissingFontFallsBackToDejaVuAndIsLoggedOnce) {
    ScopedLogCapture log;
    const Vec2 missing = device->MeasureText({"fonts/NoSuchFont", 40, "hello"});
    // A different text, so a line kept from the first call cannot be the reason for the single
    // warning.
    const Vec2 again = device->MeasureText({"fonts/NoSuchFont", 40, "hello there"});
    const Vec2 dejaVu = device->MeasureText({TextRenderer::kDefaultFont, 40, "hello"});
    EXPECT_FLOAT_EQ(missing.x, dejaVu.x);
    EXPECT_GT(again.x, missing.x);
    int lines = 0;
    for (const std::string& l : log.Lines()) lines += l.find("fonts/NoSuchFont") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST_F(SdlRenderDeviceTest, LinesTheUiFontCannotShowAreDrawnInDejaVu) {
    // Without the font file each line would fall back and the first comparison would fail, so the
    // test is skipped.
    if (!resources.LoadBytes(UiText::kFont)) GTEST_SKIP() << "fonts-quicksand is not installed (tools/install-deps)";
    ScopedLogCapture log;
    // The width serves as the font's fingerprint: the same text at the same height has equal
    // widths when the same font drew it.
    const auto width = [this](const char* font, const char* text) { return device->MeasureText({font, 40, text}).x; };
    // Latin: the rounded font's own (narrower than DejaVu's) shapes.
    EXPECT_NE(width(UiText::kFont, "Play again"), width(TextRenderer::kDefaultFont, "Play again"));
    // Cyrillic and Greek are not in it: the whole line is DejaVu's.
    EXPECT_FLOAT_EQ(width(UiText::kFont, "Играть снова"), width(TextRenderer::kDefaultFont, "Играть снова"));
    // One character the font lacks is enough to move the whole line, Latin letters included, and
    // bold text falls back to the bold face.
    EXPECT_FLOAT_EQ(width(UiText::kBoldFont, "Ω Ok"), width(TextRenderer::kBoldFont, "Ω Ok"));
    EXPECT_TRUE(log.Lines().empty()) << "a fallback for characters is no fault";
}

TEST_F(SdlRenderDeviceTest, DeviceMeasuresTextWithItsFont) {
    // Creating the device made it the active measurer.
    EXPECT_EQ(&TextMeasurer::Active(), device.get());
    const Vec2 wide = device->MeasureText({TextRenderer::kDefaultFont, 40, "WWWW"});
    const Vec2 narrow = device->MeasureText({TextRenderer::kDefaultFont, 40, "iiii"});
    EXPECT_FLOAT_EQ(wide.y, 40);
    EXPECT_GT(wide.x, 2 * narrow.x);
    device.reset();
    EXPECT_NE(&TextMeasurer::Active(), nullptr);
    // Two characters at size 10 come to 12, that is 0.6 of the size for each.
    EXPECT_FLOAT_EQ(TextMeasurer::Active().MeasureText({"x", 10, "ab"}).x, 12);  // the estimate again
}

TEST_F(SdlRenderDeviceTest, OldTextIsEvictedButCurrentTextStays) {
    TextRenderer& t = world.CreateObject("score").AddComponent<TextRenderer>();
    // Each frame shows a new text, so the cache gains a line per frame. The count must stay above
    // kMaxLines for eviction to take place.
    for (int i = 0; i < 400; ++i) {
        t.text = std::to_string(i);
        RenderFrame();
    }
    EXPECT_LE(device->CachedTextCount(), SdlTextCache::kMaxLines);
    // The line of the last frame is still there: measuring it adds nothing.
    const std::size_t before = device->CachedTextCount();
    // The height has to be worked out as the renderer does it, in rounded pixels. Another value
    // would be another key, and measuring would add a line.
    const int height = static_cast<int>(std::lround(t.size * kPpu));
    device->MeasureText({t.font, height, "399"});
    EXPECT_EQ(device->CachedTextCount(), before);
}

TEST_F(SdlRenderDeviceTest, SavingBeforeAnyFrameFailsWithALogLine) {
    ScopedLogCapture log;
    // The device has been given an area but no frame, so there is nothing to write and SavePng
    // returns false.
    EXPECT_FALSE(device->SavePng(folder.File("never.png")));
    EXPECT_TRUE(log.Contains("nothing rendered"));
}

struct StepCase {
    float scale;
    int step;
};

TEST(SdlTextureCache, ScaleStepsRoundUpBySquareRootOfTwo) {
    // The step is twice the base 2 logarithm, rounded up: 1.5 gives 1.17 and so 2, 3 gives 3.17
    // and so 4, 0.6 gives -1.47 and so -1. The root of two itself must stay at 1 despite float
    // rounding. A scale of 0 has no logarithm and gets 0.
    const std::vector<StepCase> cases{{1, 0}, {1.2f, 1}, {1.41421356f, 1}, {1.5f, 2}, {2, 2}, {3, 4},
                                      {0.5f, -2}, {0.6f, -1}, {0, 0}};
    for (const StepCase& c : cases) {
        EXPECT_EQ(SdlTextureCache::StepFor(c.scale), c.step) << c.scale;
        if (c.scale > 0) {
            // Rounding up means the raster is not smaller than needed; the factor forgives float
            // error when a scale falls right on a step. Zero is left out because it has no step of
            // its own.
            EXPECT_GE(SdlTextureCache::ScaleOfStep(c.step), c.scale * 0.9999f);
        }
    }
}

TEST_F(SdlRenderDeviceTest, VectorArtIsRasterisedNearItsDrawnSize) {
    // A cache of its own, so that TextureCount starts at 0 whatever the device has loaded.
    SdlTextureCache cache(renderer, resources);
    for (float drawn : {20.0f, 64.0f, 100.0f, 333.0f, 1000.0f}) {
        SDL_Texture* texture = cache.Picture("art/test/star", {drawn, drawn});
        ASSERT_NE(texture, nullptr);
        int w = 0, h = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
        EXPECT_GE(w, drawn) << drawn;
        // One step is a factor of about 1.4142, so a raster exceeds the need by less than that;
        // the extra pixel allows for rounding to whole sizes.
        EXPECT_LT(w, drawn * 1.42f + 1) << drawn;
        EXPECT_EQ(w, h);
    }
    EXPECT_EQ(cache.TextureCount(), 5u);
    cache.Picture("art/test/star", {101, 99});  // same step as 100
    EXPECT_EQ(cache.TextureCount(), 5u);
    // A stretched picture gets enough pixels on its longer axis.
    SDL_Texture* stretched = cache.Picture("art/test/stripes", {40, 200});
    int w = 0, h = 0;
    SDL_QueryTexture(stretched, nullptr, nullptr, &w, &h);
    EXPECT_GE(h, 200);
}

TEST_F(SdlRenderDeviceTest, InterfacePicturesAreRasterisedAtExactlyTheirSize) {
    SdlTextureCache cache(renderer, resources);
    const auto size = [](SDL_Texture* texture) {
        int w = 0, h = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
        return std::pair<int, int>{w, h};
    };
    // The last argument asks for the exact size instead of a step. Sizes go to whole pixels, so
    // 80.2 x 79.8 further down finds this same raster.
    EXPECT_EQ(size(cache.Picture("art/test/star", {80, 80}, true)), (std::pair<int, int>{80, 80}));
    const auto [w, h] = size(cache.Picture("art/test/star", {360.4f, 35.6f}, true));
    EXPECT_EQ(w, 360) << "drawn stretched: its proportions kept, covering the larger need";
    EXPECT_EQ(h, 360);
    EXPECT_EQ(cache.TextureCount(), 2u);
    cache.Picture("art/test/star", {80.2f, 79.8f}, true);  // the same raster
    EXPECT_EQ(cache.TextureCount(), 2u);
    // Without the flag the size comes from a step again, which for 80 pixels is some other size.
    EXPECT_NE(size(cache.Picture("art/test/star", {80, 80})), (std::pair<int, int>{80, 80})) << "the world's steps stay";
}

TEST_F(SdlRenderDeviceTest, TintedInterfacePictureShowsItsColour) {
    // A white rounded square, 64 pixels, tinted pink, drawn as an interface piece.
    DrawList list;
    DrawItem& item = list.items.emplace_back();
    item.kind = TextureKind::Picture;
    item.picture = "art/test/rounded_square";
    item.picturePixels = {64, 64};
    item.roundToTexels = true;
    // Corners run clockwise from the top left, as x, y in pixels of the game area and u, v with v
    // downwards. Only the first names its type; the others follow from it.
    for (auto [x, y, u, v] : {std::array<float, 4>{10, 10, 0, 0}, {74, 10, 1, 0}, {74, 74, 1, 1}, {10, 74, 0, 1}}) {
        item.vertices.push_back({x, y, u, v, 0xFF, 0x8F, 0xB1, 255});
    }
    item.indices = {0, 1, 2, 0, 2, 3};
    device->Render(list, Color::FromHex(kBackground));
    // Saved directly because RenderAndSave would first draw the fixture's world over this list.
    const std::string path = folder.File("tinted.png");
    ASSERT_TRUE(device->SavePng(path));
    std::unique_ptr<Picture> png = Picture::FromPng(path);
    // The quad covers 10..74, so 42 is its centre, well away from the rounded corners. The bars
    // shift it by kBar in the PNG.
    EXPECT_PRED2(Near, png->At(kBar + 42, kBar + 42), (Rgb{0xFF, 0x8F, 0xB1}));
    EXPECT_PRED2(Near, png->At(kBar + 100, kBar + 100), FromHex(kBackground)) << "nothing outside it";
}

TEST_F(SdlRenderDeviceTest, InterfaceTextInAColourIsRenderedInIt) {
    SdlTextCache texts(renderer, resources);
    const TextKey key{TextRenderer::kBoldFont, 40, "Play"};
    const SdlTextCache::Line* white = texts.Get(key);
    // Both lines are read after this call, so adding an entry must not move or drop the one
    // fetched before.
    const SdlTextCache::Line* pink = texts.GetTinted(key, {0xFF, 0x8F, 0xB1, 255});
    ASSERT_TRUE(white && pink && white->texture && pink->texture);
    EXPECT_NE(white->texture, pink->texture);
    EXPECT_EQ(pink->width, white->width) << "a tinted line replaces the white one in place";
    EXPECT_EQ(pink->height, white->height);

    // Drawn as an interface line in pink over the dark background: its strokes are pink.
    DrawList list;
    DrawItem& item = list.items.emplace_back();
    item.kind = TextureKind::Text;
    item.text = key;
    item.roundToTexels = true;
    // The quad takes the line's own size, so each texel falls on one pixel and the strokes keep
    // their full colour.
    const float w = static_cast<float>(white->width), h = static_cast<float>(white->height);
    for (auto [x, y, u, v] : {std::array<float, 4>{10, 10, 0, 0}, {10 + w, 10, 1, 0}, {10 + w, 10 + h, 1, 1}, {10, 10 + h, 0, 1}}) {
        item.vertices.push_back({x, y, u, v, 0xFF, 0x8F, 0xB1, 255});
    }
    item.indices = {0, 1, 2, 0, 2, 3};
    device->Render(list, Color::FromHex(kBackground));
    const std::string path = folder.File("pink_text.png");
    ASSERT_TRUE(device->SavePng(path));
    std::unique_ptr<Picture> png = Picture::FromPng(path);
    int pinkPixels = 0;
    for (int y = 10; y < 10 + white->height; ++y) {
        // The tight tolerance counts only pixels the strokes cover almost fully. Antialiased edges
        // mix with the background and drop out.
        for (int x = 10; x < 10 + white->width; ++x) pinkPixels += Within(png->At(kBar + x, kBar + y), {0xFF, 0x8F, 0xB1}, 12);
    }
    EXPECT_GT(pinkPixels, 50);
}

TEST_F(SdlRenderDeviceTest, SoftwareTexturesKeepThePixelsTheyWereMadeFrom) {
    SdlTextureCache cache(renderer, resources);
    SDL_Texture* texture = cache.Picture("art/test/star", {64, 64});
    ASSERT_NE(texture, nullptr);
    const SdlTextureCache::KeptPixels* kept = cache.PixelsOf(texture);
    ASSERT_NE(kept, nullptr) << "the fixture's renderer is a software one";
    const SDL_Surface* pixels = kept->surface;
    int w = 0, h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    EXPECT_EQ(pixels->w, w);
    EXPECT_EQ(pixels->h, h);
    EXPECT_EQ(pixels->format->format, SDL_PIXELFORMAT_ARGB8888);
    // The seen bounds are tight: every texel outside is transparent, and each of
    // their four edges holds a texel that is not.
    const SDL_Rect seen = kept->seen;
    ASSERT_GT(seen.w, 0);
    ASSERT_GT(seen.h, 0);
    EXPECT_LT(seen.w * seen.h, w * h) << "the star leaves its corners empty";
    const auto alpha = [&](int x, int y) {
        // The pitch is in bytes, so a quarter of it is the row length in 32-bit pixels. In
        // ARGB8888 the shift leaves the alpha.
        return static_cast<const Uint32*>(pixels->pixels)[y * pixels->pitch / 4 + x] >> 24;
    };
    // The edges are left, right, top and bottom.
    int outside = 0, edges[4] = {0, 0, 0, 0};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const SDL_Point p{x, y};
            // SDL counts x + w and y + h as outside, which is why the last column and row below
            // are at w - 1 and h - 1.
            if (!SDL_PointInRect(&p, &seen)) {
                outside += alpha(x, y) != 0;
                continue;
            }
            if (alpha(x, y) == 0) continue;
            // A texel in a corner of the bounds counts for both edges that meet there.
            edges[0] += x == seen.x;
            edges[1] += x == seen.x + seen.w - 1;
            edges[2] += y == seen.y;
            edges[3] += y == seen.y + seen.h - 1;
        }
    EXPECT_EQ(outside, 0);
    for (int edge : edges) EXPECT_GT(edge, 0);
    SdlTextureCache other(renderer, resources);
    EXPECT_EQ(other.PixelsOf(texture), nullptr) << "only its own textures";
    cache.Clear();
    // After Clear the texture is gone, so the old pointer may serve only as a key for this lookup,
    // and neither kept nor pixels may be read any more.
    EXPECT_EQ(cache.PixelsOf(texture), nullptr) << "freed with the texture";
}

TEST_F(SdlRenderDeviceTest, ColourBeingTweenedStopsMakingRastersAfterAFew) {
    SdlTextureCache cache(renderer, resources);
    for (int i = 0; i < SdlTextureCache::kMaxTints; ++i) {
        // The shades run from 100 to 99 + kMaxTints. They must not reach 200, which is used below
        // as the colour that comes too late, so the limit can be 100 at most.
        const auto shade = static_cast<Uint8>(100 + i);
        EXPECT_NE(cache.TintedPicture("art/test/rounded_square", {64, 64}, {shade, 50, 50, 255}), nullptr);
    }
    // A null result is the agreed answer once the limit is reached, not a failure.
    EXPECT_EQ(cache.TintedPicture("art/test/rounded_square", {64, 64}, {200, 50, 50, 255}), nullptr)
        << "the device then tints while copying";
    EXPECT_NE(cache.TintedPicture("art/test/rounded_square", {64, 64}, {100, 50, 50, 255}), nullptr) << "made ones stay";
    // The refused colour succeeds at another size, because the limit counts the tints of each size
    // separately.
    EXPECT_NE(cache.TintedPicture("art/test/rounded_square", {32, 32}, {200, 50, 50, 255}), nullptr) << "per size";
}

TEST_F(SdlRenderDeviceTest, RasterPicturesLoadOnceAtTheirOwnSize) {
    const fs::path root = folder.Path() / "render_png_assets";
    fs::create_directories(root / "art");
    SDL_Surface* dot = SDL_CreateRGBSurfaceWithFormat(0, 4, 2, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(dot, nullptr, SDL_MapRGBA(dot->format, 0, 200, 0, 255));
    ASSERT_EQ(IMG_SavePNG(dot, (root / "art" / "dot.png").c_str()), 0);
    SDL_FreeSurface(dot);

    // Declared before the cache that uses it, so it is destroyed after it.
    Resources pngResources(root.string());
    SdlTextureCache cache(renderer, pngResources);
    SDL_Texture* small = cache.Picture("art/dot", {4, 2});
    SDL_Texture* large = cache.Picture("art/dot", {400, 200});
    ASSERT_NE(small, nullptr);
    // A PNG has one natural size, so asking for 400 x 200 returns the same 4 x 2 texture and
    // leaves the stretching to the drawing.
    EXPECT_EQ(small, large);
    int w = 0, h = 0;
    SDL_QueryTexture(small, nullptr, nullptr, &w, &h);
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 2);
    // After the renderer lost its textures the picture comes back from its bytes.
    cache.Clear();
    EXPECT_NE(cache.Picture("art/dot", {4, 2}), nullptr);
}

}  // namespace
}  // namespace mivo
