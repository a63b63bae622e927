#pragma once
// A headless engine with a UI system and one canvas on a 540 x 960 screen (half a
// pixel per canvas unit), driven frame by frame with pointers and keys given in
// canvas units, as the widget tests need it.

#include <functional>

#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_system.h"

namespace mivo {

struct WidgetBench {
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr float kPixelsPerUnit = 0.5f;

    Engine engine;
    UiSystem ui{engine};
    UiCanvas canvas{ui, "bench"};

    WidgetBench() {
        engine.GetInput().SetScreenSize({540, 960});
        Frame();
    }

    Input& In() { return engine.GetInput(); }

    // One frame: the events, then the engine's frame (the UI routes them first).
    void Frame(const std::function<void(Input&)>& events = {}, float dt = kFrame) {
        In().BeginFrame();
        if (events) events(In());
        engine.RunFrame(dt);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    static Vec2 Screen(Vec2 canvasPoint) { return canvasPoint * kPixelsPerUnit; }
    void Down(Vec2 p, int id = 0) {
        Frame([&](Input& in) { in.PointerDown(id, Screen(p)); });
    }
    void Move(Vec2 p, int id = 0) {
        Frame([&](Input& in) { in.PointerMove(id, Screen(p)); });
    }
    void Up(Vec2 p, int id = 0) {
        Frame([&](Input& in) { in.PointerUp(id, Screen(p)); });
    }
    void Tap(Vec2 p) {
        Down(p);
        Up(p);
    }
    // Down at `from`, `steps` moves to `to` (one per frame), up there.
    void Drag(Vec2 from, Vec2 to, int steps, bool release = true) {
        Down(from);
        for (int i = 1; i <= steps; ++i) Move(from + (to - from) * (static_cast<float>(i) / steps));
        if (release) Up(to);
    }
    void Press(Key key) {
        Frame([&](Input& in) { in.KeyDown(key); });
        Frame([&](Input& in) { in.KeyUp(key); });
    }
};

inline Vec2 Centre(const Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

}  // namespace mivo
