/*
 * Turns a scripted key, pointer or focus change into the SDL events that SdlHost::HandleEvent
 * reads. Each public function fills a zeroed event and hands it to Push, which queues it and logs
 * a refusal. Nothing acts on the event until the host polls the queue, so a true result means
 * queued, not handled.
 */
#include "platform/sdl/sdl_event_injection.h"

#include <SDL.h>

#include <string>

#include "platform/log/platform_log.h"

namespace mivo::sdl_events {
namespace {

// The reverse of KeyOf in the host. Where several scancodes give one key, a single one stands for
// it: Shift goes out as left shift, Enter as the main return key.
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
        case Key::Tab: return SDL_SCANCODE_TAB;
        case Key::Shift: return SDL_SCANCODE_LSHIFT;
        case Key::Backspace: return SDL_SCANCODE_BACKSPACE;
        case Key::Delete: return SDL_SCANCODE_DELETE;
        case Key::Home: return SDL_SCANCODE_HOME;
        case Key::End: return SDL_SCANCODE_END;
        // The pad's buttons are no keys: PushKey sends them as the pad's own events.
        case Key::PadUp:
        case Key::PadDown:
        case Key::PadLeft:
        case Key::PadRight:
        case Key::PadA:
        case Key::Count: break;
    }
    return SDL_SCANCODE_UNKNOWN;
}

// SDL_CONTROLLER_BUTTON_INVALID tells PushKey that the key is to be sent as a keyboard event.
int PadButtonOf(Key key) {
    switch (key) {
        case Key::PadUp: return SDL_CONTROLLER_BUTTON_DPAD_UP;
        case Key::PadDown: return SDL_CONTROLLER_BUTTON_DPAD_DOWN;
        case Key::PadLeft: return SDL_CONTROLLER_BUTTON_DPAD_LEFT;
        case Key::PadRight: return SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
        case Key::PadA: return SDL_CONTROLLER_BUTTON_A;
        default: return SDL_CONTROLLER_BUTTON_INVALID;
    }
}

bool Push(SDL_Event& event) {
    // SDL copies the event into its queue, so callers may pass a local. The result is 1 when
    // queued, 0 when an event filter dropped it and negative on an error.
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
    // Pad keys must be caught first, as ScancodeOf knows them only as SDL_SCANCODE_UNKNOWN, which
    // the host ignores.
    if (const int button = PadButtonOf(key); button != SDL_CONTROLLER_BUTTON_INVALID) {
        event.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        event.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.cbutton.timestamp = SDL_GetTicks();
        event.cbutton.button = static_cast<Uint8>(button);
        return Push(event);
    }
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.timestamp = SDL_GetTicks();
    event.key.keysym.scancode = ScancodeOf(key);
    // The keycode follows the current keyboard layout; the host goes by the scancode alone.
    event.key.keysym.sym = SDL_GetKeyFromScancode(event.key.keysym.scancode);
    return Push(event);
}

bool PushMouse(PointerPhase phase, int windowX, int windowY) {
    // The zeroed `which` differs from SDL_TOUCH_MOUSEID, whose events the host skips as touches.
    SDL_Event event{};
    if (phase == PointerPhase::Moved) {
        event.type = SDL_MOUSEMOTION;
        event.motion.timestamp = SDL_GetTicks();
        event.motion.x = windowX;
        event.motion.y = windowY;
        event.motion.state = SDL_BUTTON_LMASK;
        return Push(event);
    }
    event.type = phase == PointerPhase::Down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.timestamp = SDL_GetTicks();
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = phase == PointerPhase::Down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = windowX;
    event.button.y = windowY;
    return Push(event);
}

bool PushWindowFocus(bool gained) {
    // Both events make the host call SetFocus with the same value. If the first is refused, the
    // second is not sent and the result is false.
    if (gained) return PushWindowEvent(SDL_WINDOWEVENT_RESTORED) && PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    return PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED) && PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
}

}  // namespace mivo::sdl_events
