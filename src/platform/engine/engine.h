#pragma once
// The frame loop and everything a frame touches. One Engine per running game (and
// per test); the backend owns it and calls RunFrame() once per frame.
//
// Order of one frame:
//   1. time advances; the audio device advances its clock (real time); what
//      worker threads posted to the main-thread queue runs; BeforeUpdate is
//      raised (the UI routes the frame's input and claims what it takes)
//   2. objects created since the last frame join; Start for new components
//   3. physics step: trigger enter / stay / exit from was/is overlap
//   4. Update
//   5. routines, then tweens (each in the time they follow)
//   6. LateUpdate
//   7. destroyed objects and components go; a requested scene load happens
// The backend feeds input before RunFrame and draws after it.

#include <memory>

#include "platform/engine/event.h"
#include "platform/engine/main_thread_queue.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/service_registry.h"
#include "platform/engine/template.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"

namespace mivo {

class AudioDevice;
class KeyValueStore;
class PhysicsWorld;
class Resources;
class RoutineRunner;
class TweenManager;

// What the backend hands to the engine. Any may be null in a test that does not
// need it; asking the engine for a missing one is a bug (asserts).
struct EngineServices {
    AudioDevice* audio = nullptr;
    Resources* resources = nullptr;
    KeyValueStore* store = nullptr;
};

class Engine {
public:
    explicit Engine(EngineServices services = {});
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    // The running engine, for the game's class-wide services (settings, catalogue)
    // that have no scene object to ask. Null when none runs.
    static Engine* Current();

    Time& GetTime() { return m_time; }
    World& GetWorld() { return *m_world; }
    SceneManager& Scenes() { return m_scenes; }
    TemplateLibrary& Templates() { return m_templates; }
    RoutineRunner& Routines() { return *m_routines; }
    TweenManager& Tweens() { return *m_tweens; }
    PhysicsWorld& Physics() { return *m_physics; }
    Input& GetInput() { return m_input; }
    // The game's services of this engine (catalogue, settings, state machine ...):
    // one provider per type, gone with the engine. See service_registry.h.
    ServiceRegistry& Services() { return m_registry; }
    // Where worker threads hand their results back. See main_thread_queue.h.
    MainThreadQueue& MainThread() { return m_mainThread; }

    bool HasAudio() const { return m_services.audio != nullptr; }
    AudioDevice& Audio();
    bool HasResources() const { return m_services.resources != nullptr; }
    Resources& GetResources();
    bool HasStore() const { return m_services.store != nullptr; }
    KeyValueStore& Store();

    void RunFrame(double realDeltaSeconds);

    // The backend reports focus changes; every live component hears them.
    void SetFocus(bool hasFocus);
    bool HasFocus() const { return m_hasFocus; }
    Event<bool> FocusChanged;
    // Raised each frame after time advanced and before objects start and update:
    // what must see the frame's input before the game does (the UI) listens here.
    Event<> BeforeUpdate;

    // The frame rate the game asks the backend to hold (the app's frame-rate target,
    // moved by the lag simulator); 0, the default, asks for nothing. The window
    // backend holds a rate lower than its own (the display's refresh, or --fps),
    // even when presenting waits for vsync; the headless backend runs its fixed
    // step whatever is asked, so tests stay deterministic.
    void SetTargetFrameRate(int framesPerSecond) { m_targetFrameRate = framesPerSecond > 0 ? framesPerSecond : 0; }
    int TargetFrameRate() const { return m_targetFrameRate; }

    void RequestQuit() { m_quitRequested = true; }
    bool QuitRequested() const { return m_quitRequested; }

private:
    EngineServices m_services;
    ServiceRegistry m_registry;
    MainThreadQueue m_mainThread;
    Time m_time;
    Input m_input;
    SceneManager m_scenes;
    TemplateLibrary m_templates;
    std::unique_ptr<RoutineRunner> m_routines;
    std::unique_ptr<TweenManager> m_tweens;
    std::unique_ptr<PhysicsWorld> m_physics;
    // Declared last: its objects' OnDestroy may still use everything above.
    std::unique_ptr<World> m_world;
    bool m_hasFocus = true;
    bool m_quitRequested = false;
    int m_targetFrameRate = 0;
};

}  // namespace mivo
