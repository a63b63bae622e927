#pragma once
// Shared by the building-block tests: an engine whose game time stands still
// (time scale 0, as while a screen is up over a paused round), stepped at 60 fps
// of real time, and a plain-field stand-in for an interface element.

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
#include "ui/animated_ui_target.h"
#include "ui/button_control.h"

namespace mivo::blocks_test {

inline constexpr double kFrame = 1.0 / 60;

class BlocksTest : public testing::Test {
protected:
    BlocksTest() {
        ResetClassWideServices();
        SettingManager::UseStore(store.get());
        engine->GetTime().SetTimeScale(0);
    }
    ~BlocksTest() override {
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
    // Whole frames for `seconds` of real time.
    void Advance(double seconds) {
        const int frames = static_cast<int>(std::lround(seconds / kFrame));
        for (int i = 0; i < frames; ++i) Frame();
    }

    World& GetWorld() { return engine->GetWorld(); }

    std::unique_ptr<KeyValueStore> store = KeyValueStore::OpenInMemory();
    std::unique_ptr<Engine> engine = std::make_unique<Engine>(EngineServices{nullptr, nullptr, store.get()});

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

// A toolkit button as plain fields; `alive` goes when the button is destroyed.
class FakeButton final : public ButtonControl {
public:
    bool interactable = true;
    Vec2 scale{1, 1};
    std::shared_ptr<const bool> alive = std::make_shared<const bool>(true);

    bool Interactable() const override { return interactable; }
    void SetInteractable(bool i) override { interactable = i; }
    Vec2 Scale() const override { return scale; }
    void SetScale(Vec2 s) override { scale = s; }
    std::weak_ptr<const bool> AliveToken() const override { return alive; }

    // A tap as the toolkit reports it: down, up, click.
    void Tap() {
        PressedDown.Raise();
        Released.Raise();
        Clicked.Raise();
    }
};

}  // namespace mivo::blocks_test
