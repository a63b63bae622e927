// The program's start-up path as `mivocats` runs it, in-process: what it refuses
// before any window opens, when a scripted run stops, what it logs, and the
// pictures it saves for windows of any shape.

#include "app/game_app.h"

#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "core/game_system.h"
#include "platform/host/screen_fit.h"
#include "platform/log/platform_log.h"
#include "support/temp_folder.h"

namespace mivo {
namespace {

// Gives each test a temporary folder of its own for the game's data and for pictures, so no saved
// progress passes from one test to another. Runs within one test do share it.
class RunGameTest : public testing::Test {
protected:
    // Goes through the real parser, so the tests exercise the same options a user types. Arguments
    // that do not parse fail the test without stopping it, and default options are returned in
    // their place.
    CommandLine Options(std::vector<std::string> args) const {
        args.insert(args.end(), {"--assets", MIVO_TEST_ASSET_DIR, "--data-dir", folder.File("data")});
        CommandLineResult parsed = ParseCommandLine(args);
        EXPECT_TRUE(parsed.options) << parsed.error;
        return parsed.options.value_or(CommandLine{});
    }
    test_support::TempFolder folder;
};

TEST_F(RunGameTest, AnUnknownSongStopsWithStatusTwoBeforeAnyWindowOpens) {
    for (const bool headless : {true, false}) {
        SCOPED_TRACE(headless ? "headless" : "window");
        // The debug level matters: with logging off, the empty log checked below would prove
        // nothing about how far the start-up got.
        std::vector<std::string> args = {"--song", "no_such_song", "--log-level", "debug"};
        if (headless) args.push_back("--headless");
        // Made anew in each pass, so the second pass cannot see lines from the first.
        ScopedLogCapture log;
        EXPECT_EQ(RunGame(Options(args)), 2);
        EXPECT_FALSE(log.Contains("Window ")) << "no window was opened";
        EXPECT_TRUE(log.Lines().empty()) << "the one line goes to the console, nothing else is logged";
    }
}

TEST_F(RunGameTest, AWrongAssetFolderStopsWithStatusTwo) {
    CommandLine options = Options({"--headless", "--frames", "10"});
    // Changed after parsing, so the folder that does not exist is met by RunGame and not by the
    // parser.
    options.assetDir = folder.File("nowhere");
    ScopedLogCapture log;
    EXPECT_EQ(RunGame(options), 2);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(RunGameTest, ARoundThatFailsEndsARunWaitingForTheSongsEnd) {
    RunReport report;
    // Frames of a quarter second: the built-in player cannot reach every note.
    const int status = RunGame(Options({"--headless", "--autoplay", "--song", "sprinkle_dash", "--until-song-end",
                                        "--step", "0.25", "--log-level", "none"}),
                               &report);
    // Status 1 means the game ran but missed its goal; status 2, as in the tests above, means it
    // was refused at the start.
    EXPECT_EQ(status, 1);
    EXPECT_EQ(report.finalState, "Failed");
    EXPECT_FALSE(report.reachedEnd);
    EXPECT_LT(report.gameSeconds, 90) << "stops when the round fails, not at a time limit";
}

TEST_F(RunGameTest, WithoutAPlayerAStateOfPlayCannotCome) {
    RunReport report;
    // With no --autoplay nobody touches the field, so the game stays in ActionPhase. The run gives
    // up within 5 game seconds instead of waiting for a state that cannot come.
    EXPECT_EQ(RunGame(Options({"--headless", "--until-state", "Playing", "--log-level", "none"}), &report), 1);
    EXPECT_EQ(report.finalState, "ActionPhase");
    EXPECT_LT(report.gameSeconds, 5);
}

TEST_F(RunGameTest, TheLogLevelDecidesWhatReachesTheLog) {
    struct Row {
        const char* level;
        bool setDefaultLine;  // the settings store's own information line
        bool anyLine;
    };
    // The error row expects an empty log just as none does, because a cleanly played round reports
    // no error. Only debug lets the information line through.
    for (const Row& row : {Row{"none", false, false}, Row{"error", false, false}, Row{"debug", true, true}}) {
        SCOPED_TRACE(row.level);
        ScopedLogCapture log;
        EXPECT_EQ(RunGame(Options({"--headless", "--autoplay", "--song", "paw_practice", "--until-song-end",
                                   "--log-level", row.level})),
                  0);
        EXPECT_EQ(log.Contains("SetDefault:LogLevel="), row.setDefaultLine);
        EXPECT_EQ(!log.Lines().empty(), row.anyLine);
    }
}

TEST_F(RunGameTest, RoundsOfPlayLogNoWarningEvenWhenVerbose) {
    struct Row {
        const char* what;
        std::vector<std::string> args;
    };
    // Misses, forgiven or costly, and a failed song are play, not faults.
    const Row rows[] = {
        {"a clean round", {"--song", "paw_practice", "--until-song-end"}},
        {"a round lost to misses", {"--song", "sprinkle_dash", "--until-state", "Failed", "--step", "0.25"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::vector<std::string> args = {"--headless", "--autoplay", "--log-level", "verbose"};
        args.insert(args.end(), row.args.begin(), row.args.end());
        ScopedLogCapture log;
        // Both rows reach the goal they name, so both return 0. Losing sprinkle_dash counts as
        // success here because Failed is the state asked for, while the same song and step with
        // --until-song-end return 1.
        ASSERT_EQ(RunGame(Options(args)), 0);
        // Also keeps the loop below from passing on an empty log.
        EXPECT_GT(log.Count(LogSeverity::Info), 10u) << "verbose writes the game's own trace";
        for (const LogEntry& entry : log.Entries()) {
            EXPECT_EQ(entry.severity, LogSeverity::Info) << entry.message;
        }
    }
}

TEST_F(RunGameTest, AScreenshotThatCannotBeWrittenFailsTheRun) {
    const std::string full = folder.File("full.png");
    // On Linux /dev/full can be opened but refuses each write for lack of space, so the failure
    // comes while the picture is being written, not when its file is opened.
    std::filesystem::create_symlink("/dev/full", full);
    ScopedLogCapture log;
    EXPECT_EQ(RunGame(Options({"--headless", "--screenshot", "0.5:" + full})), 1);
    EXPECT_TRUE(log.Contains("No space left on device")) << "says why";
}

// Every shape of picture is filled by the game up to the shapes it plays in
// (9:21 to square): past them the bars stay black while notes fall. The lanes
// spread exactly on the game areas wider than 9:16.
TEST_F(RunGameTest, EveryPictureShapeIsFilledUpToTheShapesTheGamePlaysIn) {
    // The ratio belongs to the game area, not to the picture. 960x540 is cut to a square area,
    // giving 1 / 0.5625 = 1.78; 720x960 is used as it is, giving 0.75 / 0.5625 = 1.33; 400x1000 is
    // narrower than 9:16, so the factor stays at 1.
    struct Shape {
        const char* size;
        float ratioScale;  // max(1, area width / height / 0.5625)
    };
    for (const Shape& shape : {Shape{"960x540", 1.0f / 0.5625f}, Shape{"600x600", 1.0f / 0.5625f},
                               Shape{"400x1000", 1.0f}, Shape{"540x960", 1.0f}, Shape{"720x960", 0.75f / 0.5625f}}) {
        const char* size = shape.size;
        SCOPED_TRACE(size);
        const std::string path = folder.File(std::string("field_") + size + ".png");
        GameSystem::ResetForTests();  // the screen factors are computed once per process
        ASSERT_EQ(RunGame(Options({"--headless", "--autoplay", "--song", "sprinkle_dash", "--size", size,
                                   "--screenshot", "12:" + path, "--log-level", "none"})),
                  0);
        EXPECT_NEAR(GameSystem::ratioScale, shape.ratioScale, 1e-4f) << "the lanes spread only when wider";
        SDL_Surface* loaded = IMG_Load(path.c_str());
        ASSERT_NE(loaded, nullptr) << IMG_GetError();
        // RGBA32 puts the bytes in the order red, green, blue, alpha on any machine, which the
        // indexing below relies on.
        SDL_Surface* picture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        // The conversion made a new surface, so the loaded one is released before the assertion
        // can leave the test.
        SDL_FreeSurface(loaded);
        ASSERT_NE(picture, nullptr);
        const PixelRect area = FitGameArea(picture->w, picture->h);
        long long litInBars = 0, litInArea = 0;
        for (int y = 0; y < picture->h; ++y) {
            // Rows are found by pitch, in bytes, because a surface may pad its rows beyond width *
            // 4.
            const auto* row = static_cast<const Uint8*>(picture->pixels) + static_cast<std::ptrdiff_t>(y) * picture->pitch;
            for (int x = 0; x < picture->w; ++x) {
                // A channel must exceed 8 out of 255 to count, so nearly black pixels pass as
                // black. Alpha is not looked at.
                const bool lit = row[x * 4] > 8 || row[x * 4 + 1] > 8 || row[x * 4 + 2] > 8;
                // The right and bottom edges are exclusive: the pixel at area.x + area.w already
                // belongs to a bar.
                const bool inArea = x >= area.x && x < area.x + area.w && y >= area.y && y < area.y + area.h;
                (inArea ? litInArea : litInBars) += lit;
            }
        }
        EXPECT_EQ(litInBars, 0) << "nothing drawn beside the field";
        // Nine tenths leaves room for dark pixels in the field itself. An area of 540 by 960 has
        // 518400 pixels, so more than 466560 must be lit.
        EXPECT_GT(litInArea, static_cast<long long>(area.w) * area.h * 9 / 10) << "the field fills its area";
        SDL_FreeSurface(picture);
    }
}

}  // namespace
}  // namespace mivo
