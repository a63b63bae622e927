// Which analytics sinks a run of the program gets: the file when the store has
// a folder, the upload only when an address is set; and the splash's step
// that makes the service ready.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/analytics_setup.h"
#include "app/command_line.h"
#include "core/setting_manager.h"
#include "core/startup_services.h"
#include "platform/engine/engine.h"
#include "platform/headless/headless_host.h"
#include "services/analytics/analytics_manager.h"
#include "services/analytics/http_batch_uploader.h"
#include "services/analytics/json_lines_file_sink.h"
#include "support/game_statics.h"
#include "support/temp_folder.h"

namespace mivo {
namespace {

// Each row gets its own host, because the sinks are chosen while StartAnalytics runs.
TEST(AnalyticsSetup, TheSinksFollowTheDataFolderAndTheAddress) {
    struct Case {
        const char* label;
        bool dataFolder;
        // Unset means no address was given; an empty text means one was given and emptied. Neither
        // may lead to an upload.
        std::optional<std::string> url;
        bool file;
        bool upload;
    };
    const std::vector<Case> cases = {
        {"no folder, no address", false, std::nullopt, false, false},
        {"a folder", true, std::nullopt, true, false},
        {"a folder and an address", true, "http://127.0.0.1:9/events", true, true},
        {"an address emptied on the command line", true, "", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Clears the static state that the row before may have left behind.
        test_support::ResetGameStatics(LogLevel::None);
        test_support::TempFolder folder;
        {
            // The inner block ends the host's life before the temporary folder goes. An empty path
            // here means a run without a data folder.
            HeadlessHost host(HostOptions{MIVO_TEST_ASSET_DIR, c.dataFolder ? folder.Path().string() : ""});
            Engine& engine = host.GetEngine();
            SettingManager::UseStore(&engine.Store());
            auto& startup = engine.GetWorld().CreateObject("StartupServices").AddComponent<StartupServices>();
            CommandLine options;
            options.analyticsUrl = c.url;
            StartAnalytics(engine, options, startup);
            host.StepFrame();

            AnalyticsManager* analytics = AnalyticsManager::Instance();
            // An assert, since the lines below use the pointer.
            ASSERT_NE(analytics, nullptr);
            EXPECT_EQ(analytics->FindSink<JsonLinesFileSink>() != nullptr, c.file);
            EXPECT_EQ(analytics->FindSink<HttpBatchUploader>() != nullptr, c.upload);
            // Only rows with a file sink get here; whether there should be one is checked above.
            if (JsonLinesFileSink* file = analytics->FindSink<JsonLinesFileSink>()) {
                EXPECT_EQ(file->Path(), (folder.Path() / JsonLinesFileSink::kFileName).string());
            }
            // StartAnalytics only registers the step. The service becomes ready when the startup
            // object runs it, so it must read false before Initialize and true after.
            EXPECT_FALSE(analytics->IsInitialized());
            ASSERT_TRUE(startup.Has(StartupStep::Analytics));
            startup.Initialize(StartupStep::Analytics);
            EXPECT_TRUE(analytics->IsInitialized());
        }
        // The host and its store are gone by now, so the settings must not keep a pointer to that
        // store.
        SettingManager::UseStore(nullptr);
        test_support::ClearGameSeams();
    }
}

}  // namespace
}  // namespace mivo
