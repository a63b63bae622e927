// The start-up script of the headless smoke run (tests/scripts/startup_to_song_end.txt),
// played in the window on the real clock: the splash, the play field, the holds
// that start the song, the song's end and its picture. The song is the short
// flow song, so the run lasts seconds (CTest runs it under Xvfb).
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/game_app.h"
#include "support/flow_song.h"
#include "support/game_statics.h"

namespace mivo::test_support {
namespace {

// The script writes its picture beside where it runs; the test runs it in a folder of its own.
class ScopedWorkingFolder {
public:
    explicit ScopedWorkingFolder(const std::filesystem::path& folder) : m_previous(std::filesystem::current_path()) {
        std::filesystem::create_directories(folder);
        std::filesystem::current_path(folder);
    }
    ~ScopedWorkingFolder() { std::filesystem::current_path(m_previous); }

private:
    std::filesystem::path m_previous;
};

TEST(WindowScript, TheStartUpScriptPlaysTheCurrentSongToItsEnd) {
    ResetGameStatics(LogLevel::None);
    FlowSongAssets assets;
    const std::filesystem::path work = std::filesystem::path(assets.DataDir()).parent_path() / "work";
    const ScopedWorkingFolder inside(work);
    const std::string script = std::string(MIVO_SOURCE_DIR) + "/tests/scripts/startup_to_song_end.txt";
    const CommandLineResult parsed = ParseCommandLine({"--autoplay", "--script", script, "--assets", assets.Dir(),
                                                       "--data-dir", assets.DataDir(), "--log-level", "none"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    RunReport report;
    EXPECT_EQ(RunGame(*parsed.options, &report), 0);
    EXPECT_EQ(report.finalState, "Complete");
    EXPECT_GT(report.gameSeconds, 2.0) << "the splash's two seconds come first, on the real clock";
    SDL_Surface* picture = IMG_Load((work / "startup_to_song_end.png").c_str());
    ASSERT_NE(picture, nullptr) << "the script's picture was written";
    EXPECT_GT(picture->w, 0);
    SDL_FreeSurface(picture);
    ClearGameSeams();
}

}  // namespace
}  // namespace mivo::test_support
