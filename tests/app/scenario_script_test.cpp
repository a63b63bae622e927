// The script format of `mivocats --script`: what each good line becomes, and the
// one message a bad line gets (with its line number) before the game starts.
#include "app/scenario_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace mivo {
namespace {

using Kind = ScriptStep::Kind;

// The rows fill these fields by position and leave the rest at their defaults, so a new field
// belongs at the end; one put in the middle would shift the values of the longer rows. A default
// such as Key::Back also serves as filler where the step has no key.
struct GoodLine {
    const char* line;
    Kind kind;
    std::string target = {};
    bool byText = false;
    Key key = Key::Back;
    bool leftHalf = true;
    GameState state = GameState::None;
    double seconds = 0;
};

TEST(ScenarioScript, EachGoodLineBecomesItsStep) {
    const std::vector<GoodLine> cases = {
        {"tap play_button", Kind::Tap, "play_button"},
        {"tap \"Play now\"", Kind::Tap, "Play now", true},
        {"tap \"say \\\"hi\\\" \\\\ bye\"", Kind::Tap, "say \"hi\" \\ bye", true},
        {"key escape", Kind::Key, "", false, Key::Back},
        {"key Enter", Kind::Key, "", false, Key::Enter},
        {"key f11", Kind::Key, "", false, Key::F11},
        {"hold left", Kind::Hold, "", false, Key::Back, true},
        {"hold RIGHT", Kind::Hold, "", false, Key::Back, false},
        {"release right", Kind::Release, "", false, Key::Back, false},
        {"wait-state Playing", Kind::WaitState, "", false, Key::Back, true, GameState::Playing, kDefaultStateWaitSeconds},
        {"wait-state Complete 120", Kind::WaitState, "", false, Key::Back, true, GameState::Complete, 120},
        {"wait 1.5", Kind::Wait, "", false, Key::Back, true, GameState::None, 1.5},
        {"wait 0", Kind::Wait, "", false, Key::Back, true, GameState::None, 0},
        {"screenshot out/shot.PNG", Kind::Screenshot, "out/shot.PNG"},
        {"expect-text \"Song complete!\"", Kind::ExpectText, "Song complete!"},
        {"expect-text Miss", Kind::ExpectText, "Miss"},
        {"song caramel_catwalk", Kind::Song, "caramel_catwalk"},
        {"wait-text \"Replay\"", Kind::WaitText, "Replay", false, Key::Back, true, GameState::None, kDefaultStateWaitSeconds},
        {"wait-text Next 4", Kind::WaitText, "Next", false, Key::Back, true, GameState::None, 4},
        {"steer off", Kind::Steer},
        {"steer ON", Kind::Steer},
        {"autoplay off", Kind::Autoplay},
        {"autoplay on", Kind::Autoplay},
        {"  wait 2   # a comment after the step\r", Kind::Wait, "", false, Key::Back, true, GameState::None, 2},
        {"expect-text \"# not a comment\"", Kind::ExpectText, "# not a comment"},
    };
    for (const GoodLine& c : cases) {
        SCOPED_TRACE(c.line);
        const ScriptParse parsed = ParseScript(c.line);
        // Stops the test on a parse error or a wrong number of steps, so that steps[0] below is
        // there to read.
        ASSERT_TRUE(parsed.Ok()) << parsed.error;
        ASSERT_EQ(parsed.steps.size(), 1u);
        const ScriptStep& step = parsed.steps[0];
        EXPECT_EQ(step.kind, c.kind);
        EXPECT_EQ(step.line, 1);
        EXPECT_EQ(step.target, c.target);
        // Compared for each kind, which pins down that only tap tells a quoted text from an id. A
        // quoted expect-text leaves the flag false, since its argument is a text either way.
        EXPECT_EQ(step.byText, c.byText);
        // The fields of one kind are compared only for that kind, so what the parser leaves in
        // them for other steps is not fixed here.
        if (c.kind == Kind::Key) {
            EXPECT_EQ(step.key, c.key);
        }
        if (c.kind == Kind::Hold || c.kind == Kind::Release) {
            EXPECT_EQ(step.leftHalf, c.leftHalf);
        }
        if (c.kind == Kind::WaitState) {
            EXPECT_EQ(step.state, c.state);
        }
        if (c.kind == Kind::Steer || c.kind == Kind::Autoplay) {
            // The expected switch is read from the row itself: steer off contains "off" and gives
            // false, steer ON does not and gives true. That saves a column in the table.
            EXPECT_EQ(step.on, std::string(c.line).find("off") == std::string::npos);
        }
        // Compared for each row, so steps without a time must leave it at 0, and waits given no
        // limit must carry the default one.
        EXPECT_DOUBLE_EQ(step.seconds, c.seconds);
    }
}

TEST(ScenarioScript, CommentsAndBlankLinesAreSkippedAndStepsKeepTheirLineNumbers) {
    const ScriptParse parsed = ParseScript("# start-up\n\n   \nwait-state Home\n  # holds\nhold left\n");
    ASSERT_TRUE(parsed.Ok()) << parsed.error;
    ASSERT_EQ(parsed.steps.size(), 2u);
    EXPECT_EQ(parsed.steps[0].line, 4);
    EXPECT_EQ(parsed.steps[0].source, "wait-state Home");
    EXPECT_EQ(parsed.steps[1].line, 6);
}

// The error is compared as a whole, so any change to the parser's wording has to be made here as
// well.
struct BadLine {
    const char* script;
    const char* error;  // the whole message
};

TEST(ScenarioScript, ABadLineIsRefusedWithItsNumberAndWhatIsWrong) {
    // The two kinds of number differ at the bottom: a time limit must be above 0, while a plain
    // wait may be 0, and both end at 3600. State names, unlike keys and halves, must match in
    // case, so playing is refused. A picture needs a name before its ending, so out/.png is
    // refused too.
    const std::vector<BadLine> cases = {
        {"wait 1\nclick play",
         "line 2: unknown step 'click' (steps: tap, key, hold, release, wait-state, wait, screenshot, expect-text, "
         "wait-text, steer, autoplay, song)"},
        {"wait-text", "line 1: wait-text takes one \"text\" and, if you like, a time limit in seconds"},
        {"wait-text Next 0", "line 1: bad time limit '0' (seconds, above 0 and up to 3600)"},
        {"steer", "line 1: steer takes on or off"},
        {"steer maybe", "line 1: steer takes on or off, not 'maybe'"},
        {"autoplay", "line 1: autoplay takes on or off"},
        {"tap", "line 1: tap takes an element id or a \"text\""},
        {"tap \"\"", "line 1: tap needs an element id or a text that is not empty"},
        {"tap a b", "line 1: tap takes an element id or a \"text\""},
        {"key home",
         "line 1: unknown key 'home' (keys: escape, enter, space, left, right, up, down, a, d, w, s, p, f11)"},
        {"hold middle", "line 1: hold takes left or right, not 'middle'"},
        {"release", "line 1: release takes left or right"},
        {"wait-state Dancing", "line 1: unknown game state 'Dancing' (e.g. Home, ActionPhase, Playing, Complete, Failed)"},
        {"wait-state playing", "line 1: unknown game state 'playing' (e.g. Home, ActionPhase, Playing, Complete, Failed)"},
        {"wait-state Playing 0", "line 1: bad time limit '0' (seconds, above 0 and up to 3600)"},
        {"wait-state Playing soon", "line 1: bad time limit 'soon' (seconds, above 0 and up to 3600)"},
        {"wait -1", "line 1: bad number of seconds '-1' (0 to 3600)"},
        {"wait 4000", "line 1: bad number of seconds '4000' (0 to 3600)"},
        {"wait nan", "line 1: bad number of seconds 'nan' (0 to 3600)"},
        {"screenshot shot.jpg", "line 1: screenshot writes PNG only: 'shot.jpg' does not end in .png"},
        {"screenshot out/.png", "line 1: screenshot writes PNG only: 'out/.png' does not end in .png"},
        {"expect-text \"Song complete!", "line 1: a text in quotes has no closing quote"},
        {"expect-text Song complete!", "line 1: expect-text takes one \"text\" (in quotes when it has spaces)"},
        {"expect-text a\"b\"", "line 1: a quote in the middle of a word"},
        {"\"tap\" play", "line 1: a step starts with its name, not a text in quotes"},
        {"song", "line 1: song takes a song id"},
    };
    for (const BadLine& c : cases) {
        SCOPED_TRACE(c.script);
        const ScriptParse parsed = ParseScript(c.script);
        EXPECT_EQ(parsed.error, c.error);
        EXPECT_TRUE(parsed.steps.empty()) << "a bad script plays no step at all";
    }
}

TEST(ScenarioScript, AFileThatCannotBeReadIsNamed) {
    test_support::TempFolder folder;
    // The folder exists but the file was never made. The message has no line number, because no
    // line was read.
    const ScriptParse missing = LoadScriptFile(folder.File("nowhere.txt"));
    EXPECT_EQ(missing.error, "cannot read the script '" + folder.File("nowhere.txt") + "'");
}

}  // namespace
}  // namespace mivo
