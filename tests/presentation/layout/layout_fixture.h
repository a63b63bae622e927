#pragma once
// An engine over an in-memory settings store with the field's camera (centred
// at y = -1.1, its aspect rule on), for the layout components. The screen is
// set before the camera wakes; a test changes it and runs a frame to resize.

#include <gtest/gtest.h>

#include <memory>

#include "core/game_system.h"
#include "core/setting_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/render/camera.h"
#include "platform/store/key_value_store.h"
#include "presentation/layout/camera_fit.h"
#include "presentation/layout/responsive_layout.h"

namespace mivo::layout_test {

inline constexpr double kFrame = 1.0 / 60;
inline constexpr float kCameraY = -1.1f;
// World units and degrees: the hand-computed values carry four figures.
inline constexpr float kEps = 2e-3f;

class LayoutTest : public testing::Test {
protected:
    LayoutTest() {
        SettingManager::UseStore(nullptr);
        SettingManager::ResetDefaultsForTests();
        GameSystem::ResetForTests();
        SettingManager::UseStore(store.get());
    }
    ~LayoutTest() override {
        engine.reset();
        SettingManager::UseStore(nullptr);
        SettingManager::ResetDefaultsForTests();
        GameSystem::ResetForTests();
    }

    // The camera for a screen of `screen`, with the app's factors for it.
    Camera& MakeCamera(ScreenSize screen) {
        engine->GetInput().SetScreenSize(screen);
        GameSystem::ComputeScreenFactors();
        GameObject& object = GetWorld().CreateObject("Main Camera");
        object.GetTransform().SetPosition({0, kCameraY});
        camera = &object.AddComponent<Camera>();
        camera->isMain = true;
        aspect = &object.AddComponent<CameraAspect>();
        return *camera;
    }

    void Resize(ScreenSize screen) {
        engine->GetInput().SetScreenSize(screen);
        GameSystem::ComputeScreenFactors();
    }

    // A fresh engine over the same store (one engine lives at a time).
    void RestartEngine() {
        camera = nullptr;
        aspect = nullptr;
        engine.reset();
        engine = std::make_unique<Engine>(EngineServices{nullptr, nullptr, store.get()});
    }

    void Frame() {
        engine->GetInput().BeginFrame();
        engine->RunFrame(kFrame);
    }

    World& GetWorld() { return engine->GetWorld(); }

    std::unique_ptr<KeyValueStore> store = KeyValueStore::OpenInMemory();
    std::unique_ptr<Engine> engine = std::make_unique<Engine>(EngineServices{nullptr, nullptr, store.get()});
    Camera* camera = nullptr;
    CameraAspect* aspect = nullptr;
};

}  // namespace mivo::layout_test
