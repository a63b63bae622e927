#pragma once
// A bare engine with its UI system on a 540 x 960 screen (0.5 pixels per canvas
// unit, canvas 1080 x 1920). Frames are run by hand: Step() starts the input
// frame, lets the test feed input, then runs one frame of 1/60 s real time.

#include <gtest/gtest.h>

#include <functional>

#include "platform/engine/engine.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"

namespace mivo {

class UiFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;
    // Inside a button AddButton pinned at the centre (the screen is 540 x 960 pixels).
    static constexpr Vec2 kOnButton{270, 480};

    UiFixture() { engine.GetInput().SetScreenSize({540, 960}); }

    void Step(const std::function<void(Input&)>& feed = {}) {
        Input& input = engine.GetInput();
        input.BeginFrame();
        if (feed) feed(input);
        engine.RunFrame(kFrame);
    }
    void Steps(int frames) {
        for (int i = 0; i < frames; ++i) Step();
    }
    // Pointer events in screen pixels (origin bottom-left), one frame each.
    void Down(int id, Vec2 at) {
        Step([&](Input& in) { in.PointerDown(id, at); });
    }
    void Move(int id, Vec2 to) {
        Step([&](Input& in) { in.PointerMove(id, to); });
    }
    void Up(int id, Vec2 at) {
        Step([&](Input& in) { in.PointerUp(id, at); });
    }
    void Tap(int id, Vec2 at) {
        Down(id, at);
        Up(id, at);
    }
    void PressKey(Key key) {
        Step([&](Input& in) { in.KeyDown(key); });
        Step([&](Input& in) { in.KeyUp(key); });
    }

    // A canvas point in screen pixels at this screen's 0.5 pixels per unit.
    static Vec2 Px(Vec2 canvasUnits) { return canvasUnits * 0.5f; }

    // A button with a picture and a label, pinned at the canvas centre + `at`.
    UiButton& AddButton(UiNode& parent, const std::string& id, Vec2 at, const std::string& label = {},
                        Vec2 size = {400, 150}) {
        UiButton& button = parent.Add<UiButton>(id);
        button.rect = UiRectTransform::At({0.5f, 0.5f}, at, size);
        button.Add<UiImage>(id + "/art").rect = UiRectTransform::Stretch();
        if (!label.empty()) button.Add<UiText>(id + "/label", label, 60).rect = UiRectTransform::Stretch();
        return button;
    }

    Engine engine;
    UiSystem ui{engine};
};

// Counts a button's clicks while it lives.
struct ClickCounter {
    explicit ClickCounter(UiButton& button) : subscription(button.OnClick.Subscribe([this] { ++clicks; })) {}
    int clicks = 0;
    Subscription subscription;
};

}  // namespace mivo
