#include "platform/sdl/sdl_host.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/frame_pacer.h"
#include "platform/engine/present_lead.h"
#include "platform/host/screen_fit.h"
#include "platform/host/stop_request.h"
#include "platform/log/platform_log.h"
#include "platform/render/draw_list.h"
#include "platform/render/render_system.h"
#include "platform/resources/resources.h"
#include "platform/sdl/sdl_audio_device.h"
#include "platform/sdl/sdl_render_device.h"
#include "platform/store/key_value_store.h"
#include "platform/ui/ui_system.h"

namespace mivo {
namespace {

// Stick travel below this fraction counts as rest: worn sticks never centre exactly.
constexpr float kStickDeadZone = 0.15f;

std::optional<Key> KeyOf(SDL_Scancode code) {
    switch (code) {
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK: return Key::Back;
        case SDL_SCANCODE_LEFT: return Key::Left;
        case SDL_SCANCODE_RIGHT: return Key::Right;
        case SDL_SCANCODE_UP: return Key::Up;
        case SDL_SCANCODE_DOWN: return Key::Down;
        case SDL_SCANCODE_A: return Key::A;
        case SDL_SCANCODE_D: return Key::D;
        case SDL_SCANCODE_W: return Key::W;
        case SDL_SCANCODE_S: return Key::S;
        case SDL_SCANCODE_SPACE: return Key::Space;
        case SDL_SCANCODE_RETURN: return Key::Enter;
        case SDL_SCANCODE_P: return Key::P;
        case SDL_SCANCODE_F11: return Key::F11;
        case SDL_SCANCODE_TAB: return Key::Tab;
        case SDL_SCANCODE_LSHIFT:
        case SDL_SCANCODE_RSHIFT: return Key::Shift;
        case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
        case SDL_SCANCODE_DELETE: return Key::Delete;
        case SDL_SCANCODE_HOME: return Key::Home;
        case SDL_SCANCODE_END: return Key::End;
        case SDL_SCANCODE_KP_ENTER: return Key::Enter;
        default: return std::nullopt;
    }
}

// The pad's face buttons and d-pad: A presses what has the focus, B is the back key.
std::optional<Key> KeyOfButton(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return Key::PadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return Key::PadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return Key::PadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return Key::PadRight;
        case SDL_CONTROLLER_BUTTON_A: return Key::PadA;
        case SDL_CONTROLLER_BUTTON_B: return Key::Back;
        default: return std::nullopt;
    }
}

std::optional<GamepadAxis> AxisOf(Uint8 axis) {
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: return GamepadAxis::LeftX;
        case SDL_CONTROLLER_AXIS_LEFTY: return GamepadAxis::LeftY;
        case SDL_CONTROLLER_AXIS_RIGHTX: return GamepadAxis::RightX;
        case SDL_CONTROLLER_AXIS_RIGHTY: return GamepadAxis::RightY;
        default: return std::nullopt;
    }
}

// Video drivers that open no window anyone can see: SDL falls back to them when
// there is no display, and the game would run unseen at full speed.
bool DriverShowsNothing(const char* driver) {
    if (!driver) return true;
    const std::string name = driver;
    if (name != "offscreen" && name != "dummy" && name != "evdev") return false;
    // Asked for by name (tests use the dummy driver on purpose): then it is wanted.
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    return !asked || name != asked;
}

// On X11 and Wayland desktops a display is named in the environment; without one
// (and without a video driver asked for by name) SDL would only try, print the
// client libraries' complaints and fall back to a window nobody sees.
bool NoDisplayServer() {
#if defined(__linux__)
    return !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY") && !SDL_getenv("SDL_VIDEODRIVER");
#else
    return false;
#endif
}

// Touches get ids from 0 up, kept apart from the mouse's kMousePointerId.
int PointerIdOf(SDL_FingerID finger) { return static_cast<int>(finger & 0x3FFFFFFF); }

}  // namespace

SdlHost::SdlHost(HostOptions options) : m_options(std::move(options)) {
    // In a window the log goes where SDL sends it (the console, or the phone's log).
    m_previousLogSink = PlatformLog::SetSink([](LogSeverity severity, std::string_view message) {
        const SDL_LogPriority priority = severity == LogSeverity::Error     ? SDL_LOG_PRIORITY_ERROR
                                         : severity == LogSeverity::Warning ? SDL_LOG_PRIORITY_WARN
                                                                            : SDL_LOG_PRIORITY_INFO;
        SDL_LogMessage(SDL_LOG_CATEGORY_APPLICATION, priority, "%.*s", static_cast<int>(message.size()),
                       message.data());
    });
    // A touch must not also arrive as a mouse click: one finger would be two pointers.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // The program stops on SIGINT and SIGTERM itself (StopRequest), in both backends.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (NoDisplayServer()) {
        m_noDisplay = true;
    } else if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
        PlatformLog::Error(std::string("SDL: cannot start video: ") + SDL_GetError());
        m_noDisplay = true;
    } else {
        m_sdlStarted = true;
        m_noDisplay = DriverShowsNothing(SDL_GetCurrentVideoDriver());
    }
    if (m_sdlStarted && !m_noDisplay) {
        SDL_Rect usable{0, 0, 0, 0};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 0, 0};
        const PixelRect place = PlaceWindow({usable.x, usable.y, usable.w, usable.h}, m_options.width,
                                            m_options.height, m_options.sizeAsked);
        m_window = SDL_CreateWindow("Mivo Cats", usable.w > 0 ? place.x : SDL_WINDOWPOS_CENTERED,
                                    usable.w > 0 ? place.y : SDL_WINDOWPOS_CENTERED, place.w, place.h,
                                    SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!m_window) PlatformLog::Error(std::string("SDL: cannot open the window: ") + SDL_GetError());
        else {
            int x = 0, y = 0;
            SDL_GetWindowPosition(m_window, &x, &y);
            PlatformLog::Info("Window " + std::to_string(place.w) + "x" + std::to_string(place.h) + " at " +
                              std::to_string(x) + "," + std::to_string(y) + " on a usable area of " +
                              std::to_string(usable.w) + "x" + std::to_string(usable.h) + " at " +
                              std::to_string(usable.x) + "," + std::to_string(usable.y));
        }
    }
    if (m_window) {
        m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!m_renderer) {
            PlatformLog::Warning(std::string("SDL: no accelerated renderer, drawing in software: ") + SDL_GetError());
            m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
        }
        if (!m_renderer) PlatformLog::Error(std::string("SDL: cannot create a renderer: ") + SDL_GetError());
    }

    m_resources = std::make_unique<Resources>(m_options.assetDir);
    m_store = OpenGameStore(m_options.dataDir);
    m_audio = std::make_unique<SdlAudioDevice>();
    m_renderDevice = std::make_unique<SdlRenderDevice>(m_renderer, *m_resources);
    m_engine = std::make_unique<Engine>(EngineServices{m_audio.get(), m_resources.get(), m_store.get()});
    m_ui = std::make_unique<UiSystem>(*m_engine);
    m_urlOpenerProvided = m_engine->Services().Provide<UrlOpener>(m_urlOpener);
    UpdateGameArea();
    // SDL starts with text input on; it is turned on only while a text field wants it.
    if (m_sdlStarted) SDL_StopTextInput();
}

SdlHost::~SdlHost() {
    m_urlOpenerProvided = {};
    m_ui.reset();
    m_engine.reset();
    m_renderDevice.reset();
    m_audio.reset();
    if (m_store) m_store->Save();
    if (m_gamepad) SDL_GameControllerClose(m_gamepad);
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    if (m_window) SDL_DestroyWindow(m_window);
    if (m_sdlStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
    PlatformLog::SetSink(std::move(m_previousLogSink));
}

RenderDevice& SdlHost::Renderer() { return *m_renderDevice; }

void SdlHost::UpdateGameArea() {
    int outW = m_options.width;
    int outH = m_options.height;
    if (m_renderer) SDL_GetRendererOutputSize(m_renderer, &outW, &outH);
    // The game area inside the output, centred; bars only past the shapes the game fills.
    const PixelRect area = FitGameArea(outW, outH);
    m_areaW = area.w;
    m_areaH = area.h;
    m_areaX = area.x;
    m_areaY = area.y;
    m_renderDevice->SetGameArea(SDL_Rect{m_areaX, m_areaY, m_areaW, m_areaH});
    // SDL's software renderer draws on the window's surface, which a resize
    // replaces: the device blends pictures straight into the current one.
    SDL_RendererInfo info;
    if (m_renderer && m_window && SDL_GetRendererInfo(m_renderer, &info) == 0 &&
        (info.flags & SDL_RENDERER_SOFTWARE) != 0)
        m_renderDevice->SetSoftwareTarget(SDL_GetWindowSurface(m_window));
    m_engine->GetInput().SetScreenSize({m_areaW, m_areaH});
}

Vec2 SdlHost::OutputToGame(float outputX, float outputY) const {
    return {outputX - static_cast<float>(m_areaX), static_cast<float>(m_areaH) - (outputY - static_cast<float>(m_areaY))};
}

Vec2 SdlHost::WindowToGame(int windowX, int windowY) const {
    int winW = 1, winH = 1, outW = 1, outH = 1;
    SDL_GetWindowSize(m_window, &winW, &winH);
    SDL_GetRendererOutputSize(m_renderer, &outW, &outH);
    const float sx = static_cast<float>(outW) / static_cast<float>(std::max(winW, 1));
    const float sy = static_cast<float>(outH) / static_cast<float>(std::max(winH, 1));
    return OutputToGame(static_cast<float>(windowX) * sx, static_cast<float>(windowY) * sy);
}

void SdlHost::GameToWindow(Vec2 game, int& windowX, int& windowY) const {
    int winW = 1, winH = 1, outW = 1, outH = 1;
    SDL_GetWindowSize(m_window, &winW, &winH);
    SDL_GetRendererOutputSize(m_renderer, &outW, &outH);
    const float outputX = game.x + static_cast<float>(m_areaX);
    const float outputY = static_cast<float>(m_areaH) - game.y + static_cast<float>(m_areaY);
    windowX = static_cast<int>(std::lround(outputX * static_cast<float>(winW) / static_cast<float>(std::max(outW, 1))));
    windowY = static_cast<int>(std::lround(outputY * static_cast<float>(winH) / static_cast<float>(std::max(outH, 1))));
}

void SdlHost::ResizeWindow(int width, int height) {
    if (m_window) SDL_SetWindowSize(m_window, std::max(width, 1), std::max(height, 1));
}

void SdlHost::ToggleFullscreen() {
    const bool full = (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(m_window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void SdlHost::HandleEvent(const SDL_Event& e) {
    Input& input = m_engine->GetInput();
    switch (e.type) {
        case SDL_QUIT: m_closed = true; break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED: UpdateGameArea(); break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED: m_engine->SetFocus(false); break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED: m_engine->SetFocus(true); break;
                default: break;
            }
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            // The driver threw our textures away (a lost device, a resized target):
            // draw the pictures and texts again from their files.
            m_renderDevice->DropTextures();
            break;
        case SDL_APP_WILLENTERBACKGROUND: m_engine->SetFocus(false); break;
        case SDL_APP_DIDENTERFOREGROUND: m_engine->SetFocus(true); break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                input.PointerDown(Input::kMousePointerId, WindowToGame(e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID) {
                input.MouseAt(WindowToGame(e.motion.x, e.motion.y));
                input.PointerMove(Input::kMousePointerId, WindowToGame(e.motion.x, e.motion.y));
            }
            break;
        case SDL_MOUSEWHEEL:
            if (e.wheel.which != SDL_TOUCH_MOUSEID) {
                // "Natural" scrolling reports flipped turns: the wheel means what the player sees.
                const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                input.Wheel({flip * static_cast<float>(e.wheel.x), flip * static_cast<float>(e.wheel.y)});
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                input.PointerUp(Input::kMousePointerId, WindowToGame(e.button.x, e.button.y));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int outW = 1, outH = 1;
            SDL_GetRendererOutputSize(m_renderer, &outW, &outH);
            const Vec2 p = OutputToGame(e.tfinger.x * static_cast<float>(outW), e.tfinger.y * static_cast<float>(outH));
            const int id = PointerIdOf(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN) input.PointerDown(id, p);
            else if (e.type == SDL_FINGERMOTION) input.PointerMove(id, p);
            else input.PointerUp(id, p);
            break;
        }
        case SDL_KEYDOWN:
            if (e.key.keysym.scancode == SDL_SCANCODE_F11 && !e.key.repeat) ToggleFullscreen();
            if (auto key = KeyOf(e.key.keysym.scancode)) input.KeyDown(*key);
            break;
        case SDL_KEYUP:
            if (auto key = KeyOf(e.key.keysym.scancode)) input.KeyUp(*key);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            if (!m_gamepad) m_gamepad = SDL_GameControllerOpen(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (m_gamepad && e.cdevice.which == SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(m_gamepad))) {
                SDL_GameControllerClose(m_gamepad);
                m_gamepad = nullptr;
                for (int a = 0; a < static_cast<int>(GamepadAxis::Count); ++a) input.SetAxis(static_cast<GamepadAxis>(a), 0);
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            if (auto key = KeyOfButton(e.cbutton.button)) input.KeyDown(*key);
            break;
        case SDL_CONTROLLERBUTTONUP:
            if (auto key = KeyOfButton(e.cbutton.button)) input.KeyUp(*key);
            break;
        case SDL_TEXTINPUT: input.TextTyped(e.text.text); break;
        // An IME's composition (Japanese, Chinese, dead keys), shown in the field until committed.
        case SDL_TEXTEDITING: input.TextEditing(e.edit.text, e.edit.start); break;
        case SDL_CONTROLLERAXISMOTION:
            if (auto axis = AxisOf(e.caxis.axis)) {
                float v = static_cast<float>(e.caxis.value) / 32767.0f;
                if (std::fabs(v) < kStickDeadZone) v = 0;
                input.SetAxis(*axis, v);
            }
            break;
        default: break;
    }
}

long long SdlHost::Run(long long maxFrames, const std::function<bool()>& stopWhen) {
    if (!Ok()) return 0;
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const auto seconds = [frequency](Uint64 ticks) { return static_cast<double>(ticks) / frequency; };
    Uint64 last = SDL_GetPerformanceCounter();
    const double ownInterval = FrameInterval();
    FramePacer pacer(ownInterval, m_options.fps > 0);
    PresentLead presentLead;
    long long frames = 0;
    while (!m_closed && !m_engine->QuitRequested() && !StopRequest::Requested() &&
           (maxFrames < 0 || frames < maxFrames)) {
        m_engine->GetInput().BeginFrame();
        SDL_Event event;
        while (SDL_PollEvent(&event)) HandleEvent(event);
        if (beforeFrame) beforeFrame();

        const Uint64 now = SDL_GetPerformanceCounter();
        // The counter is monotonic, but guard anyway: some VMs step it backwards.
        const double delta = now > last ? static_cast<double>(now - last) / frequency : 0.0;
        last = now;
        m_engine->GetTime().SetPresentLead(presentLead.Lead());
        m_engine->RunFrame(delta);
        UpdateTextInput();

        DrawFrame();
        // Hooks run before Present: a screenshot reads the frame that is about to be shown.
        if (afterFrame) afterFrame();
        const Uint64 presentBegan = SDL_GetPerformanceCounter();
        SDL_RenderPresent(m_renderer);
        const Uint64 presented = SDL_GetPerformanceCounter();
        if (afterPresent) afterPresent();
        presentLead.AddFrame(seconds(now), seconds(presented));
        // The game may ask for fewer frames than the display gives (the lag
        // simulator does); a slower target is held even when presenting waits for vsync.
        const int target = m_engine->TargetFrameRate();
        const bool slower = target > 0 && 1.0 / target > ownInterval * (1.0 + 1e-6);
        pacer.SetInterval(slower ? 1.0 / target : ownInterval, slower || m_options.fps > 0);
        const double sleep = pacer.AfterPresent(seconds(presentBegan), seconds(presented));
        if (sleep >= 0.001) SDL_Delay(static_cast<Uint32>(sleep * 1000.0));
        ++frames;
        if (stopWhen && stopWhen()) break;
    }
    return frames;
}

}  // namespace mivo

namespace mivo {

void SdlHost::DrawFrame() {
    m_drawList.Clear();
    RenderSystem::Build(m_engine->GetWorld(), m_engine->GetInput().Screen(), m_drawList);
    m_ui->Build(m_drawList);
    m_renderDevice->Render(m_drawList, RenderSystem::BackgroundColor(m_engine->GetWorld()));
}

void SdlHost::UpdateTextInput() {
    const Input& input = m_engine->GetInput();
    const bool wanted = input.TextInputWanted();
    const Rect& asked = input.TextInputArea();
    const bool moved = asked.x != m_textInputArea.x || asked.y != m_textInputArea.y ||
                       asked.width != m_textInputArea.width || asked.height != m_textInputArea.height;
    if (wanted && moved) {
        // The candidate list of an IME opens beside this rectangle (window coordinates, y down).
        m_textInputArea = input.TextInputArea();
        int left = 0, top = 0, right = 0, bottom = 0;
        GameToWindow({m_textInputArea.x, m_textInputArea.y + m_textInputArea.height}, left, top);
        GameToWindow({m_textInputArea.x + m_textInputArea.width, m_textInputArea.y}, right, bottom);
        SDL_Rect area{left, top, std::max(1, right - left), std::max(1, bottom - top)};
        SDL_SetTextInputRect(&area);
    }
    if (wanted == m_textInputOn) return;
    m_textInputOn = wanted;
    if (wanted) SDL_StartTextInput();
    else SDL_StopTextInput();
}

double SdlHost::FrameInterval() const {
    if (m_options.fps > 0) return 1.0 / m_options.fps;
    SDL_DisplayMode mode{};
    const int display = m_window ? SDL_GetWindowDisplayIndex(m_window) : 0;
    // Some drivers (Xvfb, dummy) report no rate: 60 Hz is what most displays run.
    if (SDL_GetCurrentDisplayMode(std::max(display, 0), &mode) != 0 || mode.refresh_rate <= 0) return 1.0 / 60.0;
    return 1.0 / mode.refresh_rate;
}

bool SdlHost::SaveScreenshot(const std::string& path) {
    if (!Ok()) return false;
    DrawFrame();
    return m_renderDevice->SavePng(path);
}

}  // namespace mivo
