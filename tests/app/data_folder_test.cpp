// One game per data folder: a second game started on a folder in use says so and
// leaves the folder alone, so neither overwrites the other's progress.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "app/command_line.h"
#include "app/game_app.h"
#include "platform/store/data_folder_lock.h"
#include "support/temp_folder.h"

namespace mivo {
namespace {

TEST(DataFolder, ASecondGameOnAFolderInUseSaysSoAndExits) {
    test_support::TempFolder folder;
    CommandLine options;
    options.headless = true;
    options.demo = true;
    options.frames = 2;
    options.assetDir = MIVO_TEST_ASSET_DIR;
    options.dataDir = folder.File("data");

    DataFolderLock::Outcome outcome = DataFolderLock::Outcome::Unavailable;
    std::string problem;
    auto running = DataFolderLock::Acquire(options.dataDir, outcome, problem);  // the game already running
    ASSERT_TRUE(running);
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunGame(options), 1);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("another Mivo Cats is already running with the data folder " + options.dataDir),
              std::string::npos)
        << said;
    EXPECT_FALSE(std::filesystem::exists(folder.File("data/mivocats.db"))) << "the store was never opened";

    running.reset();  // that game ends
    testing::internal::CaptureStdout();
    EXPECT_EQ(RunGame(options), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(std::filesystem::exists(folder.File("data/mivocats.db")));
}

}  // namespace
}  // namespace mivo
