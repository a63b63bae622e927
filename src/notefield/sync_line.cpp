/*
 * Supplies the sync line's world y and keeps the last answer in file-wide state. That answer is
 * reused only while engine, tuning values object and frame number all match, so a change in one of
 * them forces a fresh read.
 */
#include "notefield/sync_line.h"

#include <cstdint>

#include "chart/gameplay_scene_tester_setting.h"
#include "core/game_system.h"
#include "platform/engine/engine.h"

namespace mivo {

namespace {

struct Cached {
    const Engine* engine = nullptr;
    const GameplaySceneTesterSetting* setting = nullptr;
    std::int64_t frame = -1;
    float y = kDefaultSyncLineY;
};

Cached g_cached;
bool g_reportedMissing = false;

}  // namespace

float SyncLineY() {
    Engine* engine = Engine::Current();
    const GameplaySceneTesterSetting* setting = GameplaySceneTesterSetting::Instance();
    const std::int64_t frame = engine ? engine->GetTime().FrameCount() : -1;
    // Without an engine the frame is -1, like the empty cache's, so the engine test keeps that
    // case from being answered from the cache.
    if (engine && g_cached.engine == engine && g_cached.setting == setting && g_cached.frame == frame) {
        return g_cached.y;
    }
    float y = kDefaultSyncLineY;
    if (setting) {
        y = setting->GetSyncPositionY();
        // Finding the tuning values rearms the error, so losing them later is logged once more.
        g_reportedMissing = false;
    } else if (!g_reportedMissing) {
        g_reportedMissing = true;
        GameSystem::Log("Note field: no GameplaySceneTesterSetting in the scene; the sync line is taken at y = -3",
                        LogLevel::Error);
    }
    g_cached = {engine, setting, frame, y};
    return y;
}

}  // namespace mivo
