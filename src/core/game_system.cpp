/*
 * Filters the game's log, checks the build's version against the stored one and works out the
 * screen factors that other code reads as static values. Awake claims the service slot and loads
 * the log level; Initialize, which relies on buildConfig being filled, then runs once and
 * subscribes to later settings changes. The configured level and the factors are static, so they
 * outlive the object, while both subscriptions end with it.
 */
#include "core/game_system.h"

#include <algorithm>
#include <string>

#include "core/canvas_util.h"
#include "core/setting_manager.h"
#include "core/setting_name.h"
#include "core/setting_value.h"
#include "platform/engine/component_service.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/log/platform_log.h"
#include "platform/store/key_value_store.h"

namespace mivo {
namespace {

LogLevel g_configuredLevel = LogLevel::None;
bool g_initialized = false;

// 9:16, the reference canvas' width over its height.
constexpr float kReferenceAspect = 0.5625f;

}  // namespace

// Levels are matched one to one, not as a threshold: with Warning configured, an Error message is
// dropped. With None configured, the four named levels are all dropped and just messages sent as
// None get through.
void GameSystem::Log(std::string_view message, LogLevel level) {
    const LogLevel configured = g_configuredLevel;
    const bool verbose = configured == LogLevel::Verbose;
    switch (level) {
        case LogLevel::Debug:
            if (configured == LogLevel::Debug || verbose) PlatformLog::Info(message);
            return;
        case LogLevel::Warning:
            if (configured == LogLevel::Warning || verbose) PlatformLog::Warning(message);
            return;
        case LogLevel::Error:
            if (configured == LogLevel::Error || verbose) PlatformLog::Error(message);
            return;
        case LogLevel::Verbose:
            if (verbose) PlatformLog::Info(message);
            return;
        case LogLevel::None:
            break;
    }
    // None, and any value outside the enumeration: always written.
    PlatformLog::Info(message);
}

GameSystem* GameSystem::Instance() { return LiveService<GameSystem>(); }

LogLevel GameSystem::ConfiguredLogLevel() { return g_configuredLevel; }

void GameSystem::SetConfiguredLogLevel(LogLevel level) { g_configuredLevel = level; }

bool GameSystem::IsEditor() {
    // A phone build defines MIVO_PHONE_BUILD (Android toolchains also define __ANDROID__).
#if defined(__ANDROID__) || defined(MIVO_PHONE_BUILD)
    return false;
#else
    return true;
#endif
}

bool GameSystem::IsInitialized() { return g_initialized; }

void GameSystem::Awake() {
    // A second copy leaves before it touches the settings, so its scene value of logLevel cannot
    // replace the default set by the live instance.
    if (!ProvideSelf(*this, m_provided)) {
        GetGameObject().GetWorld().Destroy(GetGameObject());
        return;
    }
    // The default has to be in place before LoadSettings reads the setting back into logLevel, or
    // the scene's value would be overwritten unused.
    SettingManager::SetDefault(SettingName::LogLevel, static_cast<int>(logLevel));
    LoadSettings();
    GetGameObject().GetWorld().KeepAcrossLoads(GetGameObject());
}

void GameSystem::OnDestroy() {
    // Give up the instance so a later bootstrap (a new engine, a test) takes over
    // instead of finding a dead object.
    m_provided.Reset();
    // The callback captures this, so it must not stay subscribed once the object is gone.
    m_settingsChanged.Reset();
}

void GameSystem::LoadSettings() {
    logLevel = static_cast<LogLevel>(SettingManager::GetInt(SettingName::LogLevel));
    g_configuredLevel = logLevel;
}

void GameSystem::Initialize() {
    if (g_initialized) return;

    KeyValueStore& store = SettingManager::Store();
    const int stored = store.GetInt(CURRENT_VERSION, 0);
    // With 3 stored and build 5, lastVersion becomes 3 and the store holds 5. An equal or lower
    // build version leaves the store alone and lastVersion unchanged.
    if (stored < buildConfig.buildVersion) {
        lastVersion = stored;
        store.SetInt(LAST_VERSION, stored);
        store.SetInt(CURRENT_VERSION, buildConfig.buildVersion);
        store.Save();
    }
    currentVersion = buildConfig.buildVersion;

    m_settingsChanged = SettingManager::OnSettingsChanged.Subscribe([this] { LoadSettings(); });

    ComputeScreenFactors();
    Log("Ratio Scale = " + FloatToText(ratioScale) + "   Canvas Scale = " + FloatToText(canvasScale), LogLevel::Debug);

    g_initialized = true;
}

void GameSystem::ComputeScreenFactors() {
    Engine* engine = Engine::Current();
    // Without a running engine the size is 0 x 0, which takes the error branch below.
    const ScreenSize screen = engine ? engine->GetInput().Screen() : ScreenSize{0, 0};
    if (screen.width <= 0 || screen.height <= 0) {
        // Direct, not filtered: a broken screen report must show whatever the log level.
        PlatformLog::Error("GameSystem: screen size " + std::to_string(screen.width) + " x " +
                           std::to_string(screen.height) + " is unusable; canvas and ratio scale stay 1");
        canvasScale = 1.0f;
        ratioScale = 1.0f;
        return;
    }
    const float width = static_cast<float>(screen.width);
    const float height = static_cast<float>(screen.height);
    canvasScale = CanvasUtil::ScaleFactorFor(screen, {static_cast<float>(refWidth), static_cast<float>(refHeight)});
    // A 1536 x 2048 tablet gives 0.75 / 0.5625 = 1.33; a 1080 x 2340 phone gives 0.82, raised to
    // 1. This runs opposite to CanvasUtil's ratioScale, which falls below 1 on wide screens.
    ratioScale = std::max(1.0f, (width / height) / kReferenceAspect);
}

void GameSystem::ResetForTests() {
    g_initialized = false;
    g_configuredLevel = LogLevel::None;
    canvasScale = 1.0f;
    ratioScale = 1.0f;
    lastVersion = 0;
    currentVersion = 0;
}

}  // namespace mivo
