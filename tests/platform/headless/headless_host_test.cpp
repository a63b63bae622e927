// The headless host as tests and scripted runs use it: frames on a virtual
// clock, scripted input landing on the right frame, music following virtual time
// exactly, and screenshots of what the scene shows.

#include "platform/headless/headless_host.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "platform/audio/audio_device.h"
#include "platform/engine/engine.h"
#include "platform/headless/headless_audio_device.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "support/temp_folder.h"

namespace mivo {
namespace {

HostOptions TestOptions() {
    HostOptions options;
    // The folder comes from a build definition, so the tests don't depend on the working
    // directory.
    options.assetDir = MIVO_TEST_ASSET_DIR;
    options.width = 90;
    options.height = 160;
    return options;
}

// Records the pointer events each frame sees, with the frame's time.
class PointerLog : public Component {
public:
    struct Seen {
        double time;
        PointerEvent event;
    };
    std::vector<Seen> seen;

protected:
    // Stores a copy of each event, since the input's list covers just the current frame and the
    // test reads the log after the run.
    void Update() override {
        for (const PointerEvent& e : GetEngine().GetInput().PointerEvents())
            seen.push_back({GetEngine().GetTime().RealtimeSinceStartup(), e});
    }
};

TEST(HeadlessHost, VirtualTimeIsFramesTimesTheStepWithoutDrift) {
    HostOptions options = TestOptions();
    options.fixedStep = 1.0 / 240;
    HeadlessHost host(options);
    host.Run(240 * 60);  // a minute of frames
    EXPECT_EQ(host.FramesRun(), 240 * 60);
    // 14400 frames of 1/240 s make 60 s. 1/240 has no exact binary form, so adding it up frame by
    // frame would gather rounding error, and EXPECT_DOUBLE_EQ tolerates only 4 units in the last
    // place. The engine's own clock below gets a wider margin.
    EXPECT_DOUBLE_EQ(host.VirtualTime(), 60.0);
    EXPECT_NEAR(host.GetEngine().GetTime().RealtimeSinceStartup(), 60.0, 1e-9);
}

TEST(HeadlessHost, UnevenFramesAdvanceTimeAndMusicByTheirOwnSteps) {
    HeadlessHost host(TestOptions());
    // 8 ms and 25 ms frames in turn, with one 200 ms hitch as the tenth frame.
    host.frameStep = [](long long frame) { return frame == 9 ? 0.2 : frame % 2 == 0 ? 0.008 : 0.025; };
    AudioDevice& audio = host.GetEngine().Audio();
    AudioClipId clip = 0;
    // The answer comes during a later frame, so clip must stay alive until then. A failed load
    // leaves it at 0, which the assertion after StepFrame catches.
    audio.RequestClip(std::string(MIVO_SOURCE_DIR) + "/assets/audio/test/tone_440hz_2s_44100.ogg",
                      [&](bool ok, AudioClipId id, const std::string&) { clip = ok ? id : 0; });
    host.StepFrame();  // 8 ms: the clip answers
    ASSERT_NE(clip, 0);
    // Frame 0 has already run, so the music position leaves out its 0.008 s while VirtualTime
    // includes it.
    audio.SetMusic(clip);
    audio.PlayMusic();
    std::vector<double> deltas;
    host.afterFrame = [&] { deltas.push_back(host.GetEngine().GetTime().UnscaledDeltaTimeExact()); };
    host.Run(11);
    // Frames 1 to 8 alternate 25 ms and 8 ms, four of each; frame 9 is the 200 ms hitch, frame 10
    // takes 8 ms and frame 11 takes 25 ms. Together that is 0.365 s, or 0.373 s with frame 0.
    const double expected = 4 * 0.025 + 4 * 0.008 + 0.025 + 0.2 + 0.008;  // frames 1..11
    EXPECT_NEAR(host.VirtualTime(), 0.008 + expected, 1e-12);
    EXPECT_NEAR(audio.MusicPosition(), expected, 1e-12);
    ASSERT_EQ(deltas.size(), 11u);
    // The hook was set after frame 0, so index 0 holds frame 1 and index 8 holds frame 9, the
    // hitch.
    EXPECT_NEAR(deltas[8], 0.2, 1e-12) << "the hitch reaches the game as one long frame";
}

TEST(HeadlessHost, ScriptedPointersArriveInTheFrameThatReachesTheirTime) {
    HeadlessHost host(TestOptions());
    auto& log = host.GetEngine().GetWorld().CreateObject("log").AddComponent<PointerLog>();
    using Kind = ScriptedInput::Kind;
    // Given out of order: the host sorts by time.
    host.Script({ScriptedInput::Pointer(0.5, Kind::PointerUp, 3, {40, 60}),
                 ScriptedInput::Pointer(0.25, Kind::PointerDown, 3, {10, 20}),
                 ScriptedInput::Pointer(0.30, Kind::PointerMove, 3, {30, 50})});
    // At 60 fps the three times fall on frames 15, 18 and 30, so each event lands in a frame of
    // its own and the log order shows the sorting.
    host.RunUntil(1.0);
    ASSERT_EQ(log.seen.size(), 3u);
    const std::vector<PointerPhase> phases = {PointerPhase::Down, PointerPhase::Moved, PointerPhase::Up};
    const std::vector<double> frames = {0.25, 0.30, 0.5};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(log.seen[i].event.phase, phases[i]);
        EXPECT_EQ(log.seen[i].event.id, 3);
        // The first frame whose end reaches the time: at 60 fps within one frame.
        EXPECT_GE(log.seen[i].time + 1e-9, frames[i]);
        EXPECT_LT(log.seen[i].time, frames[i] + 1.0 / 60);
    }
    EXPECT_TRUE(host.GetEngine().GetInput().Pointers().empty()) << "the finger was lifted";
}

TEST(HeadlessHost, MusicPositionFollowsVirtualTimeExactly) {
    HeadlessHost host(TestOptions());
    AudioDevice& audio = host.GetEngine().Audio();
    AudioClipId clip = 0;
    audio.RequestClip(std::string(MIVO_SOURCE_DIR) + "/assets/audio/test/tone_440hz_2s_44100.ogg",
                      [&](bool ok, AudioClipId id, const std::string& error) {
                          // An ASSERT inside a lambda leaves only the lambda, not the test. The
                          // check on clip after StepFrame is what stops the test when loading
                          // fails.
                          ASSERT_TRUE(ok) << error;
                          clip = id;
                      });
    host.StepFrame();
    ASSERT_NE(clip, 0);
    audio.SetMusic(clip);
    audio.PlayMusic();
    host.Run(90);
    // The music starts between frames, so all 90 frames count in full: 1.5 s.
    EXPECT_DOUBLE_EQ(audio.MusicPosition(), 90.0 / 60.0);
    audio.PauseMusic();
    // Virtual time moves on by another 0.5 s here while the music must not.
    host.Run(30);
    EXPECT_DOUBLE_EQ(audio.MusicPosition(), 90.0 / 60.0) << "paused music holds its place";
}

TEST(HeadlessHost, ScreenshotShowsTheScene) {
    const test_support::TempFolder folder;
    const std::filesystem::path path = folder.File("shot.png");
    HeadlessHost host(TestOptions());
    World& world = host.GetEngine().GetWorld();
    auto& camera = world.CreateObject("camera").AddComponent<Camera>();
    camera.backgroundColor = Color::FromHex(0x0000ff);
    // A plain red square over the left half of the screen.
    GameObject& square = world.CreateObject("square");
    // The square is 2.8 wide and centred on x = -1.4, so it spans -2.8 to 0 and its right edge
    // meets the middle of the view.
    square.GetTransform().SetLocalPosition({-1.4f, 0});
    auto& sprite = square.AddComponent<SpriteRenderer>();
    sprite.sprite.size = {2.8f, 10};
    sprite.color = Color::FromHex(0xff0000);
    // A frame has to run first, so that there is a picture of the new objects to save.
    host.StepFrame();
    ASSERT_TRUE(host.SaveScreenshot(path.string()));

    SDL_Surface* loaded = IMG_Load(path.string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // Converting fixes the layout at four bytes per pixel in the order R, G, B, A, whatever format
    // the PNG was loaded as. The pixel lookup below relies on that.
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    // Released before the next assertion, which would leave the test early and leak it.
    SDL_FreeSurface(loaded);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, 90);
    EXPECT_EQ(shot->h, 160);
    auto pixel = [&](int x, int y) {
        // Rows are stepped by pitch, not by width times 4, because SDL may pad them. Alpha is left
        // out of the comparison.
        const auto* p = static_cast<const Uint8*>(shot->pixels) + y * shot->pitch + x * 4;
        return std::vector<int>{p[0], p[1], p[2]};
    };
    // The middle of the 90 pixel wide image is x = 45, so 20 and 70 lie well clear of the edge
    // between the colours.
    EXPECT_EQ(pixel(20, 80), (std::vector<int>{255, 0, 0})) << "left half: the square";
    EXPECT_EQ(pixel(70, 80), (std::vector<int>{0, 0, 255})) << "right half: the background";
    SDL_FreeSurface(shot);
}

}  // namespace
}  // namespace mivo
