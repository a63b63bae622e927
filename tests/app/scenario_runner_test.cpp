// `mivocats --script` as the program runs it, in-process and headless: a script
// that plays through the start-up into a round, pauses it and takes a picture;
// the steps that fail and the one line that names them; a script refused before
// the game starts.
#include "app/game_app.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "support/temp_folder.h"

namespace mivo {
namespace {

// Writes a script to a file, runs the game on it and keeps what the run left behind: the report,
// the stderr text and the script's path. One test may call Run several times; the runs share the
// data folder, and each starts the game again.
class ScriptedRun : public testing::Test {
protected:
    // Runs the game headless on `script`; the status, and what it wrote to stderr in `err`.
    int Run(const std::string& script, std::vector<std::string> extra = {}) {
        // The counter gives each script its own file name, so a message can be matched to the run
        // it came from.
        const std::string path = folder.File("script" + std::to_string(++m_scripts) + ".txt");
        std::ofstream(path) << script;
        std::vector<std::string> args = {"--headless", "--script", path, "--assets", MIVO_TEST_ASSET_DIR,
                                         "--data-dir", folder.File("data"), "--log-level", "none"};
        // Added after the common arguments, for what a single test needs, such as --gallery or
        // --autoplay.
        args.insert(args.end(), extra.begin(), extra.end());
        CommandLineResult parsed = ParseCommandLine(args);
        EXPECT_TRUE(parsed.options) << parsed.error;
        // Capture begins after parsing and ends before anything is checked, so err holds only what
        // RunGame wrote. Googletest allows one capture per stream at a time; stdout is separate,
        // so a test may capture it around Run.
        testing::internal::CaptureStderr();
        const int status = RunGame(parsed.options.value_or(CommandLine{}), &report);
        err = testing::internal::GetCapturedStderr();
        lastScript = path;
        return status;
    }

    test_support::TempFolder folder;
    // The same object is handed to each Run, so a test must read it before starting the next one.
    RunReport report;
    std::string err;
    std::string lastScript;

private:
    int m_scripts = 0;
};

TEST_F(ScriptedRun, HoldsStartTheRoundAKeyPausesItAndThePictureIsSaved) {
    const std::string shot = folder.File("paused.png");
    // Both halves are held before Playing is awaited, since that is how a round starts without the
    // built-in player. They are released before the pause, and the picture comes after the text
    // check, so it shows the paused screen.
    const int status = Run("# the start-up screen first\n"
                           "expect-text \"Mivo Cats\"\n"
                           "wait-state ActionPhase 5\n"
                           "hold left\n"
                           "hold right\n"
                           "wait-state Playing 1\n"
                           "release left\n"
                           "release right\n"
                           "wait 2   # the song's start delay: the back key pauses the music only\n"
                           "key escape\n"
                           "wait-state Paused 1\n"
                           "expect-text \"Paused\"\n"
                           "screenshot " + shot + "\n",
                           {"--song", "caramel_catwalk"});  // past the tutorial, which cannot be paused
    EXPECT_EQ(status, 0) << err;
    EXPECT_EQ(report.finalState, "Paused");
    EXPECT_TRUE(report.reachedEnd);
    EXPECT_TRUE(std::filesystem::exists(shot));
    // The waits in the script are upper limits, not fixed delays: wait-state ActionPhase 5 moves
    // on as soon as the state comes.
    EXPECT_LT(report.gameSeconds, 6.0) << "the run ends with its last step";
}

TEST_F(ScriptedRun, AWaitLetsItsSecondsPass) {
    EXPECT_EQ(Run("wait 1.5\n"), 0) << err;
    // The tolerance is 0.025 s, a frame and a half at 60 frames a second, because a wait can only
    // end on a frame.
    EXPECT_NEAR(report.gameSeconds, 1.5, 1.5 / 60);
}

TEST_F(ScriptedRun, TapsReachButtonsByIdAndByTheirTextAndACoveredOneIsRefused) {
    // One tap by id and one by text reach the same button, hence two clicks. Tapping the disabled
    // button is no failed step, but the count must still read 2 afterwards.
    EXPECT_EQ(Run("wait 0.1   # the gallery comes after the start-up screen's first frame\n"
                  "tap play\n"
                  "tap \"Play\"\n"
                  "expect-text \"Clicks: 2\"\n"
                  "tap disabled\n"
                  "expect-text \"Clicks: 2\"\n"
                  "tap open-popup\n"
                  "expect-text \"A popup\"\n",
                  {"--gallery"}),
              0)
        << err;
    EXPECT_EQ(Run("wait 0.1\ntap open-popup\ntap play\n", {"--gallery"}), 1);
    EXPECT_NE(err.find("line 3 (tap play): it is covered: a tap there reaches something else"), std::string::npos)
        << err;
    EXPECT_EQ(Run("tap no_such_button\n", {"--gallery"}), 1);
    EXPECT_NE(err.find("line 1 (tap no_such_button): no element 'no_such_button' is on screen"), std::string::npos)
        << err;
}

TEST_F(ScriptedRun, ASongStepChoosesAnotherSongInTheRunningGameAndPlaysIt) {
    testing::internal::CaptureStdout();
    // Waiting for Home shows that the song step really left the round in progress. Without it, a
    // Complete from the first song could satisfy the last line.
    const int status = Run("wait-state Playing 5\n"
                           "wait 3\n"
                           "song marshmallow_catnap\n"
                           "wait-state Home 2\n"
                           "wait-state Complete 300\n",
                           {"--autoplay"});
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 0) << err;
    // The summary on stdout names the song played last, which is how the test tells the two songs
    // apart.
    EXPECT_NE(out.find("mivocats: song marshmallow_catnap, score "), std::string::npos) << out;
    EXPECT_NE(out.find(", lives 3, state Complete, "), std::string::npos) << out;

    // Asked for on the start-up screen, the song is the one the play field opens with.
    testing::internal::CaptureStdout();
    // This run stops as soon as play begins, so only the song id is compared and no final state.
    EXPECT_EQ(Run("expect-text \"Mivo Cats\"\nsong caramel_catwalk\nwait-state Playing 10\n", {"--autoplay"}), 0)
        << err;
    const std::string early = testing::internal::GetCapturedStdout();
    EXPECT_NE(early.find("mivocats: song caramel_catwalk, "), std::string::npos) << early;
}

TEST_F(ScriptedRun, TheBuiltInPlayerStopsSteeringSoANoteIsMissedAndThenPlaysOn) {
    // The order carries the test: steering goes off only once the round is on, the miss has to
    // come before steering returns, and the last wait then proves that play resumed after it.
    EXPECT_EQ(Run("wait-state Playing 5\n"
                  "steer off\n"
                  "wait-state Missed 30\n"
                  "wait-text \"Miss\" 1\n"
                  "steer on\n"
                  "wait-state Playing 10   # it touches again after the rewind and plays on\n",
                  {"--autoplay"}),
              0)
        << err;
    EXPECT_EQ(report.finalState, "Playing");
}

// A script and the one complaint it must cause. The file's path is left out because it changes
// with each run.
struct FailingScript {
    const char* script;
    const char* message;  // the line on stderr after "mivocats: <file>, "
};

TEST_F(ScriptedRun, AFailedStepEndsTheRunWithStatusOneAndALineNamingIt) {
    // The message quotes the step without its comment, as the second row shows, and gives the line
    // that failed rather than the first: of two hold right lines, the second is named.
    const std::vector<FailingScript> cases = {
        {"wait 0.1\nwait-state Playing 3\n",
         "line 2 (wait-state Playing 3): Playing did not come in 3 s (the game is in ActionPhase)"},
        {"expect-text \"Song complete!\"   # not yet\n",
         "line 1 (expect-text \"Song complete!\"): no text \"Song complete!\" is on screen (on screen: \"Mivo Cats\", "
         "\"two cats, two fingers\")"},
        {"release left\n", "line 1 (release left): that half is not held"},
        {"hold right\nhold right\n", "line 2 (hold right): that half is held already"},
        {"song no_such_song\n", "line 1 (song no_such_song): no song with the id 'no_such_song'"},
        {"wait-text \"Song complete!\" 1\n",
         "line 1 (wait-text \"Song complete!\" 1): no text \"Song complete!\" came in 1 s (on screen: \"Mivo Cats\", "
         "\"two cats, two fingers\")"},
        {"steer off\n", "line 1 (steer off): there is no built-in player to steer (start the game with --autoplay)"},
        {"screenshot " "/no/such/folder/shot.png\n", "line 1 (screenshot /no/such/folder/shot.png): the picture could not be written"},
    };
    for (const FailingScript& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(Run(c.script), 1);
        // The newline at the end makes sure nothing follows the expected message on its line,
        // while the search still allows other output around it.
        EXPECT_NE(err.find("mivocats: " + lastScript + ", " + c.message + "\n"), std::string::npos) << err;
        EXPECT_FALSE(report.reachedEnd);
    }
}

TEST_F(ScriptedRun, ARunThatEndsBeforeItsScriptSaysWhere) {
    // Ten frames are over long before five seconds of waiting are, so the frame limit ends the run
    // in the middle of its first step.
    EXPECT_EQ(Run("wait 5\n", {"--frames", "10"}), 1);
    EXPECT_NE(err.find("the run ended at line 1 (wait 5), before the script did"), std::string::npos) << err;
}

TEST_F(ScriptedRun, ABadScriptStopsWithStatusTwoBeforeTheGameStarts) {
    EXPECT_EQ(Run("wait 1\nclap hands\n"), 2);
    EXPECT_NE(err.find(", line 2: unknown step 'clap'"), std::string::npos) << err;
    EXPECT_FALSE(std::filesystem::exists(folder.File("data"))) << "no game started, so no store was made";
}

}  // namespace
}  // namespace mivo
