#pragma once
// The game in a desktop window: a portrait window (540 x 960 by default, smaller
// when the display's usable area is lower; centred in it; resizable; the game
// fills it, with bars only past the shapes of screen_fit.h), drawn with
// an accelerated SDL_Renderer, sound through SDL2_mixer, touch, mouse, keyboard
// and a gamepad as input. The loop sleeps to the refresh (or --fps) when
// presenting does not wait for vsync (FramePacer), and tells the engine how long
// its frames take to reach the screen (PresentLead). Escape is the back key; F11 toggles full screen. Losing
// the window's focus (or being minimised) is reported to the engine as focus lost.

#include <memory>

#include "platform/engine/event.h"
#include "platform/log/platform_log.h"
#include "platform/sdl/sdl_url_opener.h"
#include "platform/render/draw_list.h"

#include "platform/host/game_host.h"

struct SDL_Renderer;
struct SDL_Window;
struct _SDL_GameController;
union SDL_Event;

namespace mivo {

class KeyValueStore;
class Resources;
class UiSystem;
class SdlAudioDevice;
class SdlRenderDevice;
struct Vec2;

class SdlHost : public GameHost {
public:
    explicit SdlHost(HostOptions options);
    ~SdlHost() override;

    // False when the window or renderer could not be made (the reason is logged).
    bool Ok() const { return m_renderer != nullptr; }
    // True when there is no display to show a window on (no X or Wayland server):
    // no window was opened.
    bool NoDisplay() const { return m_noDisplay; }

    Engine& GetEngine() override { return *m_engine; }
    RenderDevice& Renderer() override;

    long long Run(long long maxFrames = -1, const std::function<bool()>& stopWhen = {}) override;
    bool SaveScreenshot(const std::string& path) override;
    // A game-screen pixel (origin bottom-left, as Input counts) as a window point,
    // where the mouse would be to touch it (scripted runs inject mouse events there).
    void GameToWindow(Vec2 game, int& windowX, int& windowY) const;
    // Asks the window system for a window of width x height points, as a player
    // dragging its corner would; the game hears it through the window's own
    // size-changed event on a following frame.
    void ResizeWindow(int width, int height);

private:
    void DrawFrame();
    // Turns SDL text input (IME, on-screen keyboard) on while a text field wants it.
    void UpdateTextInput();
    // Seconds per frame the loop holds when presenting does not wait for vsync.
    double FrameInterval() const;
    void HandleEvent(const SDL_Event& event);
    void UpdateGameArea();
    // Window points (mouse) or output pixels to game-screen pixels, origin bottom-left.
    Vec2 OutputToGame(float outputX, float outputY) const;
    Vec2 WindowToGame(int windowX, int windowY) const;
    void ToggleFullscreen();

    HostOptions m_options;
    LogSink m_previousLogSink;
    bool m_sdlStarted = false;
    bool m_noDisplay = false;
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    _SDL_GameController* m_gamepad = nullptr;
    std::unique_ptr<Resources> m_resources;
    std::unique_ptr<KeyValueStore> m_store;
    std::unique_ptr<SdlAudioDevice> m_audio;
    std::unique_ptr<SdlRenderDevice> m_renderDevice;
    // Declared last so it goes first: objects' OnDestroy may use every service above.
    std::unique_ptr<Engine> m_engine;
    // Made right after the engine, gone before it: the UI drawn over the world.
    std::unique_ptr<UiSystem> m_ui;
    // The desktop's browser, in the engine's services while the host lives.
    SdlUrlOpener m_urlOpener;
    Subscription m_urlOpenerProvided;
    int m_areaX = 0, m_areaY = 0, m_areaW = 0, m_areaH = 0;  // output pixels
    DrawList m_drawList;  // reused: no allocation per frame once warmed up
    bool m_closed = false;
    bool m_textInputOn = false;
    Rect m_textInputArea;  // last handed to SDL
};

}  // namespace mivo
