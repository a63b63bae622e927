#pragma once
// Pointers (touches and the mouse), keys, gamepad axes and the screen size, as the
// backend saw them this frame.
//
// Screen positions are pixels of the game's screen (the letterboxed 9:16 area of
// the window), origin at the BOTTOM-left, y up, so that they map onto the world
// without a flip. Touch pointers have ids >= 0; the mouse is pointer kMousePointerId.
//
// The backend calls BeginFrame(), then feeds the frame's events, then runs the
// frame; game code only reads.

#include <array>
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

    // Game side.
    const std::vector<Pointer>& Pointers() const { return m_pointers; }
    const Pointer* FindPointer(int id) const;
    // Every pointer event of this frame, in the order it happened.
    const std::vector<PointerEvent>& PointerEvents() const { return m_events; }
    bool KeyHeld(Key key) const { return m_held[Index(key)]; }
    bool KeyPressed(Key key) const { return m_pressed[Index(key)]; }
    bool KeyReleased(Key key) const { return m_released[Index(key)]; }
    bool BackPressed() const { return KeyPressed(Key::Back); }
    float Axis(GamepadAxis axis) const { return m_axes[static_cast<int>(axis)]; }
    ScreenSize Screen() const { return m_screen; }

private:
    static constexpr int Index(Key key) { return static_cast<int>(key); }
    Pointer* Find(int id);

    std::vector<Pointer> m_pointers;
    std::vector<PointerEvent> m_events;
    std::array<bool, static_cast<int>(Key::Count)> m_held{};
    std::array<bool, static_cast<int>(Key::Count)> m_pressed{};
    std::array<bool, static_cast<int>(Key::Count)> m_released{};
    std::array<float, static_cast<int>(GamepadAxis::Count)> m_axes{};
    ScreenSize m_screen;
};

}  // namespace mivo
