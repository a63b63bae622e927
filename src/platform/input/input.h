#pragma once
// Pointers (touches and the mouse), keys, gamepad axes and the screen size, as the
// backend saw them this frame.
//
// Screen positions are pixels of the game's screen (the game area of the window,
// screen_fit.h), origin at the BOTTOM-left, y up, so that they map onto the world
// without a flip. Touch pointers have ids >= 0; the mouse is pointer kMousePointerId.
//
// The backend calls BeginFrame(), then feeds the frame's events, then runs the
// frame; game code only reads.
//
// Claims: the UI runs before the game's Update each frame and claims what it
// takes. A pointer that went down on a UI element is claimed for its whole life
// (until its up has been seen); a key the UI used for navigation is claimed until
// it is released. Game code that reads pointers or keys skips claimed ones
// (PointerClaimed, KeyClaimed), so a tap on a button never moves a cat.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/math.h"

namespace mivo {

enum class PointerPhase { Down, Moved, Up };

struct PointerEvent {
    int id = 0;
    PointerPhase phase = PointerPhase::Down;
    Vec2 position;
};

struct Pointer {
    int id = 0;
    Vec2 position;
    Vec2 pressPosition;
    Vec2 deltaThisFrame;
    bool pressedThisFrame = false;
};

enum class Key {
    Back,  // Escape on a desktop, the back key on a phone
    Left,
    Right,
    Up,
    Down,
    A,
    D,
    W,
    S,
    Space,
    Enter,
    P,
    F11,
    // Text editing and focus moves (the UI's navigation and text fields).
    Tab,
    Shift,  // either shift key, held (Shift+Tab moves the focus back)
    Backspace,
    Delete,
    Home,
    End,
    // A gamepad's buttons as the backend maps them: the d-pad moves the UI's focus,
    // A presses. The pad's B arrives as Back.
    PadUp,
    PadDown,
    PadLeft,
    PadRight,
    PadA,
    Count
};

enum class GamepadAxis { LeftX, LeftY, RightX, RightY, Count };

struct ScreenSize {
    int width = 540;
    int height = 960;
};

class Input {
public:
    static constexpr int kMousePointerId = -1;

    // Backend side.
    void BeginFrame();
    void PointerDown(int id, Vec2 position);
    void PointerMove(int id, Vec2 position);
    void PointerUp(int id, Vec2 position);
    // Lifts every pointer (focus lost, a window that vanished under the finger).
    void ReleaseAllPointers();
    void KeyDown(Key key);
    void KeyUp(Key key);
    void SetAxis(GamepadAxis axis, float value);
    void SetScreenSize(ScreenSize size) { m_screen = size; }
    // The mouse's place whether or not a button is down (scroll wheels act where
    // it hovers), and wheel turns this frame: notches, x right, y away from the
    // player (up). Desktop only.
    void MouseAt(Vec2 position) { m_mouse = position; }
    void Wheel(Vec2 notches) { m_wheel += notches; }
    // UTF-8 text the player typed this frame (SDL text input: IME and on-screen
    // keyboards included), in order.
    void TextTyped(const std::string& utf8) { m_typed += utf8; }
    // An IME's composition, not yet committed, and its cursor in characters (SDL
    // text editing). It stays until the IME changes it: an empty text ends it.
    void TextEditing(const std::string& utf8, int cursor) {
        m_editing = utf8;
        m_editingCursor = cursor;
    }
    // Whether a text field wants typed text (the backend turns its text input on
    // and off after each frame from this; a phone shows its keyboard).
    bool TextInputWanted() const { return m_textInputWanted; }

    // Game side.
    const std::vector<Pointer>& Pointers() const { return m_pointers; }
    const Pointer* FindPointer(int id) const;
    // Every pointer event of this frame, in the order it happened.
    const std::vector<PointerEvent>& PointerEvents() const { return m_events; }
    bool KeyHeld(Key key) const { return m_held[Index(key)]; }
    bool KeyPressed(Key key) const { return m_pressed[Index(key)]; }
    bool KeyReleased(Key key) const { return m_released[Index(key)]; }
    // The back key, unless the UI claimed it this frame (an open drop-down list
    // closes on it, and the screen under it must not also go back).
    bool BackPressed() const { return KeyPressed(Key::Back) && !KeyClaimed(Key::Back); }
    float Axis(GamepadAxis axis) const { return m_axes[static_cast<int>(axis)]; }
    ScreenSize Screen() const { return m_screen; }
    const std::string& TypedText() const { return m_typed; }
    // Where the mouse last was; none before it moved over the game.
    const std::optional<Vec2>& MousePosition() const { return m_mouse; }
    Vec2 WheelThisFrame() const { return m_wheel; }
    // Where the editing field is (game pixels, origin bottom-left): the window
    // puts the IME's candidate list beside it, a phone keeps it above the keyboard.
    void SetTextInputArea(const Rect& area) { m_textInputArea = area; }
    const Rect& TextInputArea() const { return m_textInputArea; }
    const std::string& EditingText() const { return m_editing; }
    int EditingCursor() const { return m_editingCursor; }
    // Off also ends a composition: the IME is closed with it.
    void SetTextInputWanted(bool wanted) {
        m_textInputWanted = wanted;
        if (!wanted) TextEditing({}, 0);
    }

    // Claims (see the top of this file). A pointer that went down and up within
    // this frame can still be claimed: the claim covers this frame's events.
    void ClaimPointer(int id);
    bool PointerClaimed(int id) const;
    void ClaimKey(Key key);
    bool KeyClaimed(Key key) const { return m_claimedKeys[Index(key)]; }
    // Held and not claimed by the UI: what steering and other game keys read.
    bool GameKeyHeld(Key key) const { return KeyHeld(key) && !KeyClaimed(key); }

private:
    static constexpr int Index(Key key) { return static_cast<int>(key); }
    Pointer* Find(int id);

    std::vector<Pointer> m_pointers;
    std::vector<PointerEvent> m_events;
    std::array<bool, static_cast<int>(Key::Count)> m_held{};
    std::array<bool, static_cast<int>(Key::Count)> m_pressed{};
    std::array<bool, static_cast<int>(Key::Count)> m_released{};
    std::array<bool, static_cast<int>(Key::Count)> m_claimedKeys{};
    std::array<float, static_cast<int>(GamepadAxis::Count)> m_axes{};
    std::vector<int> m_claimedPointers;
    std::string m_typed;
    std::optional<Vec2> m_mouse;
    Rect m_textInputArea;
    Vec2 m_wheel;
    std::string m_editing;
    int m_editingCursor = 0;
    bool m_textInputWanted = false;
    ScreenSize m_screen;
};

}  // namespace mivo
