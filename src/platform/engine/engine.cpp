/*
 * Builds the engine's subsystems, runs them in a fixed order each frame and takes them down in the
 * order their users need. RunFrame passes control from one subsystem to the next, all of them
 * reading the one clock that was advanced at its start. The external services are borrowed
 * pointers that may be null, so they are tested or asserted before use. A file-wide pointer to the
 * running engine serves callers that hold no reference to one.
 */
#include "platform/engine/engine.h"

#include <cassert>

#include "platform/audio/audio_device.h"
#include "platform/physics/physics_world.h"
#include "platform/routines/routine_runner.h"
#include "platform/store/key_value_store.h"
#include "platform/tween/tween_manager.h"

namespace mivo {
namespace {
Engine* g_current = nullptr;
}

Engine::Engine(EngineServices services)
    : m_services(services),
      m_routines(std::make_unique<RoutineRunner>()),
      m_tweens(std::make_unique<TweenManager>()),
      m_physics(std::make_unique<PhysicsWorld>()),
      m_world(std::make_unique<World>(*this)) {
    assert(!g_current && "Only one Engine runs at a time");
    g_current = this;
}

Engine::~Engine() {
    // Objects go first, while routines, tweens, physics and the world itself still
    // exist for their OnDestroy (during m_world.reset() the world is already gone).
    m_world->DestroyEverything();
    m_world.reset();
    // The pointer stays set until the world is gone, so OnDestroy code can still call Current().
    // The test keeps an engine that is not the current one from clearing another's entry.
    if (g_current == this) g_current = nullptr;
}

Engine* Engine::Current() { return g_current; }

AudioDevice& Engine::Audio() {
    assert(m_services.audio && "This engine was started without an audio device");
    return *m_services.audio;
}

Resources& Engine::GetResources() {
    assert(m_services.resources && "This engine was started without resources");
    return *m_services.resources;
}

KeyValueStore& Engine::Store() {
    assert(m_services.store && "This engine was started without a store");
    return *m_services.store;
}

void Engine::RunFrame(double realDeltaSeconds) {
    m_time.BeginFrame(realDeltaSeconds);
    // Tests the raw pointer because Audio() would assert in an engine started without a device.
    if (m_services.audio) m_services.audio->Update(m_time.RawRealDeltaTime());
    m_mainThread.Drain();
    BeforeUpdate.Raise();

    m_world->CommitCreated();
    m_world->RunStarts();
    // Commits again so that objects created by a Start join before physics and Update run.
    m_world->CommitCreated();

    m_physics->Step();
    m_world->RunUpdates();
    m_routines->Update(m_time);
    m_tweens->Update(m_time);
    m_world->RunLateUpdates();

    m_world->CommitDestroyed();
    m_scenes.CommitPendingLoad(*m_world);
    // Progress that could not be saved (disk full, file read-only) goes out once it can.
    if (m_services.store) m_services.store->RetryFailedSave(m_time.RealtimeSinceStartup());
}

void Engine::SetFocus(bool hasFocus) {
    if (m_hasFocus == hasFocus) return;
    m_hasFocus = hasFocus;
    // Pointers are released before components and listeners hear of the loss, so their handlers
    // already see the released input.
    if (!hasFocus) m_input.ReleaseAllPointers();
    m_world->SendFocus(hasFocus);
    FocusChanged.Raise(hasFocus);
}

}  // namespace mivo
