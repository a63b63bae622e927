#include "platform/sdl/sdl_event_injection.h"

#include <SDL.h>

#include <string>

#include "platform/log/platform_log.h"

namespace mivo::sdl_events {
namespace {

SDL_Scancode ScancodeOf(Key key) {
    switch (key) {
        case Key::Back: return SDL_SCANCODE_ESCAPE;
        case Key::Left: return SDL_SCANCODE_LEFT;
        case Key::Right: return SDL_SCANCODE_RIGHT;
        case Key::Up: return SDL_SCANCODE_UP;
        case Key::Down: return SDL_SCANCODE_DOWN;
        case Key::A: return SDL_SCANCODE_A;
        case Key::D: return SDL_SCANCODE_D;
        case Key::W: return SDL_SCANCODE_W;
        case Key::S: return SDL_SCANCODE_S;
        case Key::Space: return SDL_SCANCODE_SPACE;
        case Key::Enter: return SDL_SCANCODE_RETURN;
        case Key::P: return SDL_SCANCODE_P;
        case Key::F11: return SDL_SCANCODE_F11;
        case Key::Count: break;
    }
    return SDL_SCANCODE_UNKNOWN;
}

bool Push(SDL_Event& event) {
    if (SDL_PushEvent(&event) == 1) return true;
    PlatformLog::Error(std::string("SDL: an injected event was refused: ") + SDL_GetError());
    return false;
}

bool PushWindowEvent(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    event.window.timestamp = SDL_GetTicks();
    return Push(event);
}

}  // namespace

bool PushKey(Key key, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.timestamp = SDL_GetTicks();
    event.key.keysym.scancode = ScancodeOf(key);
    event.key.keysym.sym = SDL_GetKeyFromScancode(event.key.keysym.scancode);
    return Push(event);
}

bool PushWindowFocus(bool gained) {
    if (gained) return PushWindowEvent(SDL_WINDOWEVENT_RESTORED) && PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    return PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED) && PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
}

}  // namespace mivo::sdl_events
