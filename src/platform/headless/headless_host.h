#pragma once
// The game without a window or a sound card: a fixed time step, a virtual clock,
// a silent audio device whose position advances exactly with virtual time,
// scripted pointers and keys, and frames drawn by SDL's software renderer onto an
// offscreen surface so that any frame can be saved as PNG.
//
// Tests, benchmarks and scripted runs (`mivocats --headless`) use it. Frames are
// drawn only when a screenshot asks for one, so long runs cost no drawing.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/event.h"
#include "platform/engine/math.h"
#include "platform/headless/headless_url_opener.h"
#include "platform/host/game_host.h"
#include "platform/input/input.h"
#include "platform/render/draw_list.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace mivo {

class HeadlessAudioDevice;
class KeyValueStore;
class Resources;
class UiSystem;
class SdlRenderDevice;

// One scripted input: applied to the frame that brings virtual time to `atSeconds`
// or past it.
struct ScriptedInput {
    enum class Kind { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, FocusLost, FocusGained, Text };
    double atSeconds = 0;
    Kind kind = Kind::PointerDown;
    int pointerId = 0;
    Vec2 position;  // game screen pixels, origin bottom-left
    Key key = Key::Back;
    std::string text;  // Kind::Text: UTF-8 typed as one piece

    static ScriptedInput Pointer(double at, Kind kind, int id, Vec2 position) { return {at, kind, id, position, Key::Back, {}}; }
    static ScriptedInput KeyChange(double at, Key key, bool down) {
        return {at, down ? Kind::KeyDown : Kind::KeyUp, 0, {}, key, {}};
    }
    static ScriptedInput Focus(double at, bool gained) {
        return {at, gained ? Kind::FocusGained : Kind::FocusLost, 0, {}, Key::Back, {}};
    }
    static ScriptedInput Typed(double at, std::string utf8) { return {at, Kind::Text, 0, {}, Key::Back, std::move(utf8)}; }
};

class HeadlessHost : public GameHost {
public:
    explicit HeadlessHost(HostOptions options);
    ~HeadlessHost() override;

    Engine& GetEngine() override { return *m_engine; }
    RenderDevice& Renderer() override;
    HeadlessAudioDevice& Audio() { return *m_audio; }
    Resources& GetResources() { return *m_resources; }
    KeyValueStore& Store() { return *m_store; }

    long long Run(long long maxFrames = -1, const std::function<bool()>& stopWhen = {}) override;

    // Uneven frames: when set, frame n (from 0) lasts frameStep(n) seconds instead of
    // the fixed step, and virtual time is the sum of the steps run. Sync tests use
    // it for jittery frame rates and hitches.
    std::function<double(long long frame)> frameStep;
    // The present lead handed to every frame (Time::PresentLead): there is no
    // screen, so 0 unless a test scripts a display's delay.
    double presentLead = 0.0;
    // Runs one frame of options.fixedStep.
    void StepFrame();
    // Runs frames until virtual time reaches `seconds`; always at least one frame.
    void RunUntil(double seconds);
    double VirtualTime() const { return m_virtualTime; }
    long long FramesRun() const { return m_frames; }

    // The picture becomes width x height pixels (at least 1 x 1), as a window's
    // does when it is resized: the game area is fitted again and the engine's
    // screen size changes at once. Between frames only.
    void Resize(int width, int height);

    // Adds inputs to the script; they are kept in time order (stable for equal times).
    void Script(std::vector<ScriptedInput> inputs);

    // Draws the world as it is now and writes it as PNG. False (with a log line) on failure.
    bool SaveScreenshot(const std::string& path) override;
    // Draws the world as it is now onto the offscreen surface, all drawing finished
    // when it returns (benchmarks time it; screenshots save the result).
    void DrawFrame();

private:
    void ApplyScriptUpTo(double seconds);
    void CreatePicture();
    void DestroyPicture();
    ScreenSize GameArea() const;

    HostOptions m_options;
    std::unique_ptr<Resources> m_resources;
    std::unique_ptr<KeyValueStore> m_store;
    std::unique_ptr<HeadlessAudioDevice> m_audio;
    SDL_Surface* m_surface = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    std::unique_ptr<SdlRenderDevice> m_renderDevice;
    // Declared last so it goes first: objects' OnDestroy may use every service above.
    std::unique_ptr<Engine> m_engine;
    // Made right after the engine, gone before it: the UI drawn over the world.
    std::unique_ptr<UiSystem> m_ui;
    // The browser stand-in, in the engine's services while the host lives.
    HeadlessUrlOpener m_urlOpener;
    Subscription m_urlOpenerProvided;
    DrawList m_drawList;  // reused between screenshots
    std::vector<ScriptedInput> m_script;
    std::size_t m_nextScripted = 0;
    double m_virtualTime = 0;
    long long m_frames = 0;
};

}  // namespace mivo
