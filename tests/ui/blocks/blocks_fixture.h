#pragma once
// Shared by the building-block tests: an engine with its UI system on a 540 x 960
// screen (0.5 pixels per canvas unit), whose game time stands still (time scale
// 0, as while a screen is up over a paused round), stepped at 60 fps of real
// time; taps go through the engine's input as a player's do; and a plain-field
// stand-in for an interface element.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/back_press_handler.h"
#include "core/game_system.h"
#include "core/setting_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/store/key_value_store.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_system.h"
#include "ui/animated_ui_target.h"

namespace mivo::blocks_test {

inline constexpr double kFrame = 1.0 / 60;

class BlocksTest : public testing::Test {
protected:
    BlocksTest() {
        ResetClassWideServices();
        SettingManager::UseStore(store.get());
        engine->GetTime().SetTimeScale(0);
        engine->GetInput().SetScreenSize({540, 960});
    }
    ~BlocksTest() override {
        ui.reset();
        engine.reset();  // objects go first, while the store still exists
        ResetClassWideServices();
    }

    // The app's bootstrap object, as the program starts it (kept across loads).
    GameSystem& AddGameSystem() { return GetWorld().CreateObject("GameSystem").AddComponent<GameSystem>(); }

    // One frame of real time, with the back key going down in it when asked.
    void Frame(bool backPressed = false) {
        Input& input = engine->GetInput();
        input.BeginFrame();
        if (backPressed) input.KeyDown(Key::Back);
        engine->RunFrame(kFrame);
        if (backPressed) input.KeyUp(Key::Back);
    }
    // A pointer down in one frame and up in the next, at a canvas point.
    void Tap(Vec2 canvasPoint, int pointerId = 1) {
        const Vec2 at = canvasPoint * 0.5f;
        Input& input = engine->GetInput();
        input.BeginFrame();
        input.PointerDown(pointerId, at);
        engine->RunFrame(kFrame);
        input.BeginFrame();
        input.PointerUp(pointerId, at);
        engine->RunFrame(kFrame);
    }
    // A key pressed in one frame and released in the next.
    void PressKey(Key key) {
        Input& input = engine->GetInput();
        input.BeginFrame();
        input.KeyDown(key);
        engine->RunFrame(kFrame);
        input.BeginFrame();
        input.KeyUp(key);
        engine->RunFrame(kFrame);
    }
    // The centre of a laid-out element, in canvas units.
    static Vec2 CentreOf(const UiNode& node) {
        const Rect r = node.CanvasRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    // Whole frames for `seconds` of real time.
    void Advance(double seconds) {
        const int frames = static_cast<int>(std::lround(seconds / kFrame));
        for (int i = 0; i < frames; ++i) Frame();
    }

    World& GetWorld() { return engine->GetWorld(); }

    std::unique_ptr<KeyValueStore> store = KeyValueStore::OpenInMemory();
    std::unique_ptr<Engine> engine = std::make_unique<Engine>(EngineServices{nullptr, nullptr, store.get()});
    std::unique_ptr<UiSystem> ui = std::make_unique<UiSystem>(*engine);

private:
    static void ResetClassWideServices() {
        SettingManager::UseStore(nullptr);
        SettingManager::ResetDefaultsForTests();
        GameSystem::ResetForTests();
        BackPressHandler::ClearListenersForTests();
    }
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
