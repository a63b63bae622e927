/*
 * Plays the popups that CreatePopupManager builds on the real UI system, through what a player can
 * see and press. A test opens a popup, finds its nodes by id or text, then taps or presses keys
 * and compares the list that the popup actions and the screen's own button both write to. Because
 * they share that list, a tap leaking through to the screen shows up as an extra entry. The last
 * fixture takes the UI away altogether and expects each request to end by itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "blocks_fixture.h"
#include "core/back_press_handler.h"
#include "platform/log/platform_log.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "ui/popup_manager.h"
#include "ui/popup_setup.h"

namespace mivo {
namespace {

using blocks_test::BlocksTest;

// The app's popups as the program makes them, over a screen with a button of its own.
class ToolkitPopups : public BlocksTest {
protected:
    ToolkitPopups() {
        GetWorld().CreateObject("BackPressHandler").AddComponent<BackPressHandler>();
        manager = &CreatePopupManager(*engine);
        UiButton& button = screen.Add<UiButton>("screen/button");
        button.rect = UiRectTransform::At({0.5f, 0.5f}, {0, -700}, {600, 200});
        button.Add<UiImage>().rect = UiRectTransform::Stretch();
        // The subscription is kept in a member so that the button goes on reporting for the whole
        // test.
        screenClicked = button.OnClick.Subscribe([this] { heard.push_back("screen button"); });
        Frame();
    }

    void Ask() {
        manager->ShowConfirm("Quit game", "Do you want to quit the game?", [this] { heard.push_back("confirmed"); },
                             [this] { heard.push_back("closed"); });
        Advance(0.3);  // opened
    }
    void TapVisible(const char* id) {
        UiNode* node = ui->FindVisibleById(id);
        ASSERT_NE(node, nullptr) << id;
        Tap(CentreOf(*node));
    }
    // Looks for visible text only, so a popup that still exists but is hidden counts as not
    // showing.
    bool Showing(const char* text) const { return ui->FindVisibleText(text) != nullptr; }

    PopupManager* manager = nullptr;
    // Built on the base fixture's ui before the constructor body runs. It is declared before
    // screenClicked, so on destruction the subscription ends before the canvas does.
    UiCanvas screen{*ui, "screen"};
    Subscription screenClicked;
    std::vector<std::string> heard;
};

TEST_F(ToolkitPopups, AConfirmPopupShowsItsTextsOverEverythingAndAnswersThePointer) {
    struct Case {
        const char* button;
        const char* runs;
    };
    for (const Case c : {Case{"popup/ok", "confirmed"}, Case{"popup/cancel", "closed"}}) {
        SCOPED_TRACE(c.button);
        heard.clear();
        Ask();
        EXPECT_TRUE(Showing("Quit game"));
        EXPECT_TRUE(Showing("Do you want to quit the game?"));
        EXPECT_TRUE(Showing("OK"));
        EXPECT_TRUE(Showing("Cancel"));
        TapVisible(c.button);
        Advance(0.1);
        EXPECT_TRUE(heard.empty());  // it is still going
        // 0.1 + 0.15 = 0.25 s after the tap, just past the closing time of 0.2 s.
        Advance(0.15);
        EXPECT_EQ(heard, (std::vector<std::string>{c.runs}));
        EXPECT_FALSE(Showing("Quit game"));
        EXPECT_EQ(ui->FindVisibleById("popup/backdrop"), nullptr);
    }
}

TEST_F(ToolkitPopups, TheBackdropTakesEveryPointerSoTheScreenBelowIsNotPressed) {
    UiNode* below = ui->FindVisibleById("screen/button");
    ASSERT_NE(below, nullptr);
    // The point is taken while the button is still uncovered, then used twice: under the popup and
    // after it has gone.
    const Vec2 at = CentreOf(*below);
    Ask();
    Tap(at);
    Advance(0.5);
    // The tap outside the popup's buttons does two nothings: it neither presses the screen's
    // button nor closes the popup.
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(Showing("Quit game"));
    // Once it has gone, the screen's button is the player's again.
    Frame(true);
    Advance(0.3);
    Tap(at);
    EXPECT_EQ(heard, (std::vector<std::string>{"closed", "screen button"}));
}

TEST_F(ToolkitPopups, KeysMoveBetweenTheButtonsAndPressThemAndEscapeCloses) {
    struct Case {
        const char* label;
        std::vector<Key> keys;
        bool back;
        const char* runs;
    };
    const Case cases[] = {
        {"Tab shows the focus on Cancel, Enter presses it", {Key::Tab, Key::Enter}, false, "closed"},
        {"Right moves it to OK, Space presses it", {Key::Tab, Key::Right, Key::Space}, false, "confirmed"},
        {"Escape", {}, true, "closed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        heard.clear();
        Ask();
        // For the second case, Tab lands on Cancel, Right moves on to OK and Space presses it,
        // giving "confirmed". The Escape case has no keys and goes through the back flag instead.
        for (Key key : c.keys) PressKey(key);
        if (c.back) Frame(true);
        Advance(0.3);
        EXPECT_EQ(heard, (std::vector<std::string>{c.runs}));
        EXPECT_FALSE(Showing("Quit game"));
    }
}

TEST_F(ToolkitPopups, ATapOnAClosingPopupDoesNothingMore) {
    Ask();
    UiNode* ok = ui->FindVisibleById("popup/ok");
    ASSERT_NE(ok, nullptr);
    // Remembered before the first tap, since a popup that is closing need not be found again by
    // its id.
    const Vec2 at = CentreOf(*ok);
    Tap(at);
    Tap(at);  // while it fades out
    Advance(0.5);
    EXPECT_EQ(heard, (std::vector<std::string>{"confirmed"}));
}

TEST_F(ToolkitPopups, NoticesQueueOnTheRealWindowAndShowOneAfterTheOther) {
    manager->ShowNotice("Sorry!", "You do not have enough coin", [this] { heard.push_back("first"); });
    manager->ShowNotice("Not available", "Play more songs to unlock", [this] { heard.push_back("second"); });
    Advance(0.3);
    EXPECT_TRUE(Showing("Sorry!"));
    EXPECT_FALSE(Showing("Not available"));
    EXPECT_EQ(ui->FindVisibleById("popup/cancel"), nullptr);  // a notice has its OK only
    TapVisible("popup/ok");
    // Long enough for the first notice to finish closing and for the second to take its place.
    Advance(0.3);
    EXPECT_EQ(heard, (std::vector<std::string>{"first"}));
    EXPECT_TRUE(Showing("Not available"));
    EXPECT_TRUE(Showing("Play more songs to unlock"));
    TapVisible("popup/ok");
    Advance(0.3);
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second"}));
    EXPECT_FALSE(Showing("Not available"));
}

// Separate from ToolkitPopups, whose canvas is built on the very ui this test removes.
class PopupsWithoutUi : public BlocksTest {};

TEST_F(PopupsWithoutUi, SayTheyCannotShowAndCloseAtOnceWithoutTakingTheBackKey) {
    // Must come before CreatePopupManager, so that the popups are made with no UI system to show
    // them.
    ui.reset();
    ScopedLogCapture log;
    PopupManager& manager = CreatePopupManager(*engine);
    int closed = 0;
    manager.ShowConfirm("Quit game", "Do you want to quit the game?", [] {}, [&] { ++closed; });
    manager.ShowNotice("Sorry", "Video ad is not available. Please try again later!", [&] { ++closed; });
    // Counted without advancing a frame: both closing actions ran inside their calls. The
    // confirming action is empty and so cannot add to the count.
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(log.Count(LogSeverity::Error), 2u);
    EXPECT_TRUE(log.Contains("'Quit game'"));
    EXPECT_TRUE(BackPressHandler::Listeners().empty());
    EXPECT_FALSE(manager.IsShowing());
}

}  // namespace
}  // namespace mivo
