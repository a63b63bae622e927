/*
 * Checks the bootstrap component that filters log messages, tracks the build version and computes
 * screen factors. Its results sit in static members, so they outlast a component and must be reset
 * between tests. Waking settles the single instance and the log level, taken from the scene value
 * or from a stored setting. Initialize then runs once, compares the build version with the store
 * and measures the screen, which is why tests put the screen size and build version in place
 * before calling it.
 */
#include "core/game_system.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/setting_manager.h"
#include "core/setting_name.h"
#include "platform/engine/engine.h"
#include "platform/log/platform_log.h"
#include "platform/store/key_value_store.h"
#include "services_fixture.h"
#include "support/temp_folder.h"

namespace mivo {
namespace {

using services_test::ServicesTest;

// --- The log filter ---------------------------------------------------------------

// One row per message level, one column per configured level: '-' not written,
// 'I' written as information, 'W' as a warning, 'E' as an error.
struct FilterRow {
    // Held as an int and cast to LogLevel at the call, so that rows can also use values outside
    // the named levels.
    int messageLevel;
    const char* byConfigured;  // configured None, Debug, Warning, Error, Verbose, then 7 (outside the range)
};

TEST(GameSystemLog, WritesEachMessageLevelOnlyUnderTheConfiguredLevelsThatLetItThrough) {
    // The order has to match the characters of byConfigured, which is read by the same column
    // index. In the last column, 7 matches no message level, so only None and the out-of-range
    // messages get through.
    const std::vector<int> configuredLevels = {0, 1, 2, 3, 4, 7};
    const std::vector<FilterRow> table = {
        {0, "IIIIII"},   // None: always
        {1, "-I--I-"},   // Debug: Debug or Verbose
        {2, "--W-W-"},   // Warning: Warning or Verbose
        {3, "---EE-"},   // Error: Error or Verbose
        {4, "----I-"},   // Verbose: Verbose only
        {7, "IIIIII"},   // outside 1..4: always, as information
        {-1, "IIIIII"},
    };
    for (const FilterRow& row : table) {
        for (std::size_t column = 0; column < configuredLevels.size(); ++column) {
            SCOPED_TRACE("message level " + std::to_string(row.messageLevel) + ", configured " +
                         std::to_string(configuredLevels[column]));
            GameSystem::SetConfiguredLogLevel(static_cast<LogLevel>(configuredLevels[column]));
            // Opened after the level is set, so the entries hold only what Log writes.
            ScopedLogCapture log;
            GameSystem::Log("the message", static_cast<LogLevel>(row.messageLevel));
            const char expected = row.byConfigured[column];
            if (expected == '-') {
                EXPECT_TRUE(log.Entries().empty());
                // Nothing was written, so there is no entry to look at; the checks below would
                // stop the test.
                continue;
            }
            ASSERT_EQ(log.Entries().size(), 1u);
            EXPECT_EQ(log.Entries()[0].message, "the message");
            const LogSeverity severity = expected == 'I'   ? LogSeverity::Info
                                         : expected == 'W' ? LogSeverity::Warning
                                                           : LogSeverity::Error;
            EXPECT_EQ(log.Entries()[0].severity, severity);
        }
    }
    // The configured level is static and this test has no fixture to put it back.
    GameSystem::ResetForTests();
}

// --- The version check --------------------------------------------------------------

struct VersionRun {
    const char* label;
    int buildVersion;
    // The upgraded-from version as this run sees it, and 0 when the run was not an upgrade. The
    // third run therefore reports 0 although the store still holds 15.
    int lastVersion;      // GameSystem::lastVersion after Initialize
    int storedLast;       // "last_version" in the store afterwards
    int storedCurrent;    // "current_version" in the store afterwards
    bool writesTheStore;  // an upgrade writes and commits at once
};

// One process per run: the store is closed and opened again between runs, so
// what a later run sees is what the earlier one left on disk.
TEST(GameSystemVersion, FreshInstallThenUpgradeThenSameVersion) {
    test_support::TempFolder folder;
    const std::string path = folder.File("prefs.db");
    // The rows depend on their order. The first stores 0 and 15, the second finds 15 below 20 and
    // stores 15 and 20, and the last two find 20 already there, so 20 and 18 leave both keys as
    // they are.
    const std::vector<VersionRun> runs = {
        {"fresh install counts as an upgrade from 0", 15, 0, 0, 15, true},
        {"a newer build remembers the previous one", 20, 15, 15, 20, true},
        {"the same build again changes nothing", 20, 0, 15, 20, false},
        {"an older build changes nothing either", 18, 0, 15, 20, false},
    };
    for (const VersionRun& run : runs) {
        SCOPED_TRACE(run.label);
        // Statics would survive from the previous run, whereas a new process starts without them;
        // among them is the initialised state that would turn Initialize into a no-op.
        services_test::ResetClassWideServices();
        std::unique_ptr<KeyValueStore> store = KeyValueStore::Open(path);
        ASSERT_TRUE(store->IsPersistent());
        SettingManager::UseStore(store.get());
        {
            // The inner scope ends the engine before the store it was given is closed.
            Engine engine(EngineServices{nullptr, nullptr, store.get()});
            GameSystem& system = engine.GetWorld().CreateObject("GameSystem").AddComponent<GameSystem>();
            system.buildConfig.buildVersion = run.buildVersion;
            system.Initialize();

            EXPECT_TRUE(GameSystem::IsInitialized());
            EXPECT_EQ(GameSystem::lastVersion, run.lastVersion);
            EXPECT_EQ(GameSystem::currentVersion, run.buildVersion);
            EXPECT_FALSE(store->HasPendingChanges()) << "an upgrade is committed at once, not at exit";
            // The fallback of -1 tells a missing key from a stored 0, which is what the fresh
            // install writes as its last version.
            EXPECT_EQ(store->GetInt(GameSystem::LAST_VERSION, -1), run.storedLast);
            EXPECT_EQ(store->GetInt(GameSystem::CURRENT_VERSION, -1), run.storedCurrent);
        }
        // SettingManager was given a bare pointer, so it has to let go before the store is
        // destroyed.
        SettingManager::UseStore(nullptr);
        store.reset();
    }
    services_test::ResetClassWideServices();
}

class GameSystemTest : public ServicesTest {
protected:
    // A GameSystem whose scene values are set before it wakes, as a scene sets them.
    GameSystem& CreateSystem(LogLevel sceneLevel, int buildVersion = 1) {
        GameObject& object = GetWorld().CreateObject("GameSystem");
        // Adding a component to an active object would wake it at once, with the default field
        // values. While the object is inactive the fields can be filled in, and activating it then
        // wakes the component with them.
        object.SetActive(false);
        GameSystem& system = object.AddComponent<GameSystem>();
        system.logLevel = sceneLevel;
        system.buildConfig.buildVersion = buildVersion;
        object.SetActive(true);
        return system;
    }
};

TEST_F(GameSystemTest, InitializeRunsOnce) {
    GameSystem& system = CreateSystem(LogLevel::None, 5);
    system.Initialize();
    // If the second call did any work, the current version would become 9.
    system.buildConfig.buildVersion = 9;
    system.Initialize();
    EXPECT_EQ(GameSystem::currentVersion, 5);
    EXPECT_EQ(store->GetInt(GameSystem::CURRENT_VERSION), 5);
}

// --- Screen factors -----------------------------------------------------------------

struct ScreenRow {
    // Expected factors for one screen size in pixels. The ratio is width / height divided by 9 /
    // 16, but at least 1: 1536 x 2048 gives 0.75 / 0.5625 = 1.3333, while 720 x 1600 gives 0.8 and
    // so counts as 1.
    int width;
    int height;
    float canvasScale;
    float ratioScale;
};

TEST_F(GameSystemTest, ScreenFactorsFollowTheScreenAgainstTheReferenceCanvas) {
    const std::vector<ScreenRow> rows = {
        {1080, 1920, 1.0f, 1.0f},
        // Canvas units per pixel as the UI canvases count them: the reference
        // fits, so the tighter side decides, max(1080 / width, 1920 / height).
        {1536, 2048, 0.9375f, 1.3333334f},  // 3:4 tablet: wider than 9:16, the height decides
        {540, 960, 2.0f, 1.0f},
        {720, 1600, 1.5f, 1.0f},  // narrower than 9:16: the width decides; ratio never below 1
        {1920, 1080, 1.7777778f, 3.1604939f},
    };
    GameSystem& system = CreateSystem(LogLevel::None);
    for (const ScreenRow& row : rows) {
        SCOPED_TRACE(std::to_string(row.width) + " x " + std::to_string(row.height));
        // Initialize does its work once, so without this reset the later rows would still see the
        // factors of the first.
        GameSystem::ResetForTests();
        engine->GetInput().SetScreenSize({row.width, row.height});
        system.Initialize();
        EXPECT_FLOAT_EQ(GameSystem::canvasScale, row.canvasScale);
        EXPECT_FLOAT_EQ(GameSystem::ratioScale, row.ratioScale);
    }
}

TEST_F(GameSystemTest, ScreenFactorsAreLoggedAtDebugLevel) {
    GameSystem& system = CreateSystem(LogLevel::Debug);
    engine->GetInput().SetScreenSize({1536, 2048});
    // Opened after the system has woken, because waking writes a line of its own about the
    // setting's default.
    ScopedLogCapture log;
    system.Initialize();
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].message, "Ratio Scale = 1.3333334   Canvas Scale = 0.9375");
    EXPECT_EQ(log.Entries()[0].severity, LogSeverity::Info);
}

TEST_F(GameSystemTest, AnUnusableScreenSizeKeepsTheFactorsAtOneWithAnError) {
    GameSystem& system = CreateSystem(LogLevel::None);
    // One zero side is enough to make the size unusable, since the factors divide by width and
    // height. The error is written even though the configured level is None, under which
    // GameSystem::Log would drop a message of level Error.
    engine->GetInput().SetScreenSize({0, 1920});
    ScopedLogCapture log;
    system.Initialize();
    EXPECT_FLOAT_EQ(GameSystem::canvasScale, 1.0f);
    EXPECT_FLOAT_EQ(GameSystem::ratioScale, 1.0f);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].severity, LogSeverity::Error);
}

// --- The bootstrap object -------------------------------------------------------------

TEST_F(GameSystemTest, TheSceneLevelBecomesTheDefaultOfTheLogLevelSetting) {
    // Opened before the system exists, since the line of interest is written while it wakes.
    ScopedLogCapture log;
    GameSystem& system = CreateSystem(LogLevel::Warning);
    EXPECT_EQ(GameSystem::Instance(), &system);
    EXPECT_EQ(SettingManager::GetIntDefault(SettingName::LogLevel), 2);
    EXPECT_EQ(system.logLevel, LogLevel::Warning);
    EXPECT_EQ(GameSystem::ConfiguredLogLevel(), LogLevel::Warning);
    ASSERT_FALSE(log.Entries().empty());
    EXPECT_EQ(log.Entries()[0].message, "SetDefault:LogLevel=2");
    EXPECT_TRUE(GetWorld().FindByName("GameSystem")->KeptAcrossLoads());
}

TEST_F(GameSystemTest, ALevelThePlayerStoredWinsOverTheSceneLevel) {
    // Written straight to the store under the setting's key, and before the system wakes, because
    // waking is when the level is read.
    store->SetInt("LogLevel", static_cast<int>(LogLevel::Verbose));
    GameSystem& system = CreateSystem(LogLevel::Warning);
    EXPECT_EQ(system.logLevel, LogLevel::Verbose);
    EXPECT_EQ(GameSystem::ConfiguredLogLevel(), LogLevel::Verbose);
}

TEST_F(GameSystemTest, AppliedSettingsReloadTheLevelOnceInitialised) {
    GameSystem& system = CreateSystem(LogLevel::None);
    system.Initialize();
    // This changes the stored setting only; the system picks it up when ApplySettings announces
    // the change.
    SettingManager::SetInt(SettingName::LogLevel, static_cast<int>(LogLevel::Error));
    EXPECT_EQ(GameSystem::ConfiguredLogLevel(), LogLevel::None) << "nothing changes before the settings are applied";
    SettingManager::ApplySettings();
    EXPECT_EQ(system.logLevel, LogLevel::Error);
    EXPECT_EQ(GameSystem::ConfiguredLogLevel(), LogLevel::Error);
}

TEST_F(GameSystemTest, ALaterCopyDestroysItsOwnObjectAndTheFirstStays) {
    GameSystem& first = CreateSystem(LogLevel::None);
    CreateSystem(LogLevel::Verbose);
    // The copy's object is still in the world until a frame has run, so the count would be too
    // high before it.
    Frame();
    EXPECT_EQ(GameSystem::Instance(), &first);
    EXPECT_EQ(GetWorld().ObjectCount(), 1u);
    EXPECT_EQ(GameSystem::ConfiguredLogLevel(), LogLevel::None) << "the copy never configured the log";
}

TEST_F(GameSystemTest, TheInstanceIsGivenUpWhenItsObjectIsDestroyed) {
    GameSystem& system = CreateSystem(LogLevel::None);
    GetWorld().Destroy(system.GetGameObject());
    Frame();
    EXPECT_EQ(GameSystem::Instance(), nullptr);
    // With the old instance given up, a new system is a first one again and not a copy that
    // removes itself.
    GameSystem& next = CreateSystem(LogLevel::Debug);
    EXPECT_EQ(GameSystem::Instance(), &next);
}

}  // namespace
}  // namespace mivo
