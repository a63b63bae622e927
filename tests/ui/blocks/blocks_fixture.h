#pragma once
// Shared by the building-block tests: an engine whose game time stands still
// (time scale 0, as while a screen is up over a paused round), stepped at 60 fps
// of real time, and a plain-field stand-in for an interface element.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/back_press_handler.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "ui/animated_ui_target.h"

namespace mivo::blocks_test {

inline constexpr double kFrame = 1.0 / 60;

class BlocksTest : public testing::Test {
protected:
    BlocksTest() {
        BackPressHandler::ClearListenersForTests();
        engine->GetTime().SetTimeScale(0);
    }
    ~BlocksTest() override {
        engine.reset();
        BackPressHandler::ClearListenersForTests();
    }

    // One frame of real time, with the back key going down in it when asked.
    void Frame(bool backPressed = false) {
        Input& input = engine->GetInput();
        input.BeginFrame();
        if (backPressed) input.KeyDown(Key::Back);
        engine->RunFrame(kFrame);
        if (backPressed) input.KeyUp(Key::Back);
    }
    // Whole frames for `seconds` of real time.
    void Advance(double seconds) {
        const int frames = static_cast<int>(std::lround(seconds / kFrame));
        for (int i = 0; i < frames; ++i) Frame();
    }

    World& GetWorld() { return engine->GetWorld(); }

    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
};

// An element as plain fields; writes are counted to catch tweens that outlive it.
class FakeElement final : public AnimatedUiTarget {
public:
    bool canvasGroup = true;
    float alpha = 1;
    Vec2 scale{1, 1};
    Vec2 position{0, 0};
    bool active = true;
    int writes = 0;

    bool HasCanvasGroup() const override { return canvasGroup; }
    float Alpha() const override { return alpha; }
    void SetAlpha(float a) override {
        alpha = a;
        ++writes;
    }
    Vec2 Scale() const override { return scale; }
    void SetScale(Vec2 s) override {
        scale = s;
        ++writes;
    }
    Vec2 Position() const override { return position; }
    void SetPosition(Vec2 p) override {
        position = p;
        ++writes;
    }
    bool Active() const override { return active; }
    void SetActive(bool a) override { active = a; }
};

}  // namespace mivo::blocks_test
