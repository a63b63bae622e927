/*
 * Drives the popup manager and its two popups against fake windows, so every check is about order
 * and timing and not about drawing. A test asks the manager for a popup, moves time on with
 * Advance or Frame, answers through the popup or the back key, then compares what the actions
 * wrote to one shared list. A window closes at once, but its closing action runs about 0.2 s
 * later, so most tests look on both sides of that moment. The popup that is showing is also
 * expected in the BackPressHandler's listener list, and to have left it as soon as it starts
 * closing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "blocks_fixture.h"
#include "core/back_press_handler.h"
#include "platform/log/platform_log.h"
#include "ui/notice_popup.h"
#include "ui/popup_manager.h"

namespace mivo {
namespace {

using blocks_test::BlocksTest;

// Notes what the popup asks of its window.
class FakeWindow final : public NoticeWindow {
public:
    bool open = false;
    std::string title;
    std::string message;
    void SetOpen(bool o) override { open = o; }
    void SetTexts(const std::string& t, const std::string& m) override {
        title = t;
        message = m;
    }
};

class Popups : public BlocksTest {
protected:
    // The root stays inactive until both popups have a window and the manager knows them, so
    // nothing wakes up half wired. A new popup belongs between the two SetActive calls.
    Popups() {
        GetWorld().CreateObject("BackPressHandler").AddComponent<BackPressHandler>();
        GameObject& root = GetWorld().CreateObject("PopupManager");
        root.SetActive(false);
        manager = &root.AddComponent<PopupManager>();
        notice = &AddPopup(root, "NoticePopup", noticeWindow);
        confirm = &AddPopup(root, "ConfirmPopup", confirmWindow);
        manager->noticePopup = notice;
        manager->confirmPopup = confirm;
        root.SetActive(true);
        Frame();
    }

    NoticePopup& AddPopup(GameObject& root, const char* name, FakeWindow& window) {
        GameObject& object = GetWorld().CreateObject(name);
        object.SetParent(&root);
        auto& popup = object.AddComponent<NoticePopup>();
        popup.SetNoticeWindow(window);
        return popup;
    }
    // The text is captured by value because the action runs long after this call has returned.
    PopupManager::Action Note(std::string what) {
        return [this, what] { heard.push_back(what); };
    }

    FakeWindow noticeWindow;
    FakeWindow confirmWindow;
    PopupManager* manager = nullptr;
    NoticePopup* notice = nullptr;
    NoticePopup* confirm = nullptr;
    // Holds the actions in the order they ran. Comparing the whole list catches a wrong order, a
    // missing action and one that ran twice.
    std::vector<std::string> heard;
};

TEST_F(Popups, TheManagerIsFoundThroughItsEngineAndASecondOneRemovesItself) {
    EXPECT_EQ(PopupManager::Instance(), manager);
    GameObject& second = GetWorld().CreateObject("PopupManager (copy)");
    second.AddComponent<PopupManager>();
    Frame();
    EXPECT_EQ(PopupManager::Instance(), manager);
    EXPECT_EQ(GetWorld().FindByName("PopupManager (copy)"), nullptr);
    EXPECT_TRUE(manager->GetGameObject().KeptAcrossLoads());

    // The Frame lets the destruction take effect. Instance must then give null twice: first with
    // an engine that has no manager, then with no engine at all.
    GetWorld().Destroy(manager->GetGameObject());
    Frame();
    EXPECT_EQ(PopupManager::Instance(), nullptr);
    engine.reset();
    EXPECT_EQ(PopupManager::Instance(), nullptr);
}

TEST_F(Popups, AConfirmRunsItsActionOnceClosedAndCancelOrBackRunTheClosingOne) {
    struct Case {
        const char* label;
        enum { Confirm, Cancel, Back } how;
        const char* runs;
    };
    // All three rounds reuse the same popup, so each also shows that the one before left no
    // listener, text or action behind.
    for (const Case c : {Case{"confirm", Case::Confirm, "confirmed"}, Case{"cancel", Case::Cancel, "closed"},
                         Case{"back key", Case::Back, "closed"}}) {
        SCOPED_TRACE(c.label);
        heard.clear();
        manager->ShowConfirm("Quit game", "Do you want to quit the game?", Note("confirmed"), Note("closed"));
        EXPECT_TRUE(confirmWindow.open);
        EXPECT_EQ(confirmWindow.title, "Quit game");
        EXPECT_EQ(confirmWindow.message, "Do you want to quit the game?");
        EXPECT_EQ(BackPressHandler::Listeners(), (std::vector<IBackPressListener*>{confirm}));
        // A popup has appeared by 0.25 s, so 0.3 s makes the answer below meet a fully open one.
        Advance(0.3);

        if (c.how == Case::Confirm) confirm->OnConfirm();
        if (c.how == Case::Cancel) confirm->OnCancel();
        if (c.how == Case::Back) Frame(true);
        EXPECT_FALSE(confirmWindow.open);
        EXPECT_TRUE(BackPressHandler::Listeners().empty());
        Advance(0.15);  // the window is still going (0.2 s), though game time stands still
        EXPECT_TRUE(heard.empty());
        // 0.15 + 0.1 = 0.25 s since the answer, just past the 0.2 s closing time. Shortening
        // either wait can move a check to the wrong side of it.
        Advance(0.1);
        EXPECT_EQ(heard, (std::vector<std::string>{c.runs}));
        EXPECT_FALSE(manager->IsShowing());
    }
}

TEST_F(Popups, ASecondNoticeWaitsUntilTheFirstHasGoneAndItsActionHasRun) {
    manager->ShowNotice("Sorry!", "You do not have enough coin", Note("first closed"));
    // The check inside the action runs at the moment of closing: the window must already be shut
    // when the caller's code is told.
    manager->ShowNotice("Not available", "Play more songs to unlock", [this] {
        heard.push_back("second closed");
        EXPECT_FALSE(noticeWindow.open);
    });
    EXPECT_EQ(noticeWindow.title, "Sorry!");
    EXPECT_EQ(manager->QueuedCount(), 1u);
    EXPECT_EQ(BackPressHandler::Listeners().size(), 1u);

    Advance(0.3);
    notice->OnCancel();
    // One wait covers two steps: the first notice's action runs at about 0.2 s, and the queued
    // notice then takes over the same window.
    Advance(0.25);
    EXPECT_EQ(heard, (std::vector<std::string>{"first closed"}));
    EXPECT_TRUE(noticeWindow.open);
    EXPECT_EQ(noticeWindow.title, "Not available");
    EXPECT_EQ(noticeWindow.message, "Play more songs to unlock");
    EXPECT_EQ(BackPressHandler::Listeners().size(), 1u);

    Frame(true);  // the back key closes the one in front
    Advance(0.25);
    EXPECT_EQ(heard, (std::vector<std::string>{"first closed", "second closed"}));
    EXPECT_TRUE(BackPressHandler::Listeners().empty());
    EXPECT_FALSE(manager->IsShowing());
}

TEST_F(Popups, OneBackPressClosesOnlyThePopupInFrontOfTheScreenBelow) {
    struct Screen : IBackPressListener {
        int presses = 0;
        bool OnBackPress() override {
            ++presses;
            return false;
        }
    } screen;
    // The screen registers before either popup, so it stands below them. It lives on this test's
    // stack and has to be removed again before the test returns.
    BackPressHandler::AddListener(&screen);
    manager->ShowConfirm("Quit game", "Do you want to quit the game?", Note("confirmed"), Note("closed"));
    manager->ShowNotice("Sorry", "Video ad is not available. Please try again later!", Note("notice closed"));
    // Three presses are traced. The first closes the confirm popup, although the notice was
    // requested after it, the second closes the notice, and only the third reaches the screen.
    Frame(true);
    EXPECT_EQ(screen.presses, 0);
    Advance(0.25);
    EXPECT_EQ(heard, (std::vector<std::string>{"closed"}));
    EXPECT_TRUE(noticeWindow.open);
    Frame(true);
    Advance(0.25);
    EXPECT_EQ(screen.presses, 0);
    Frame(true);
    EXPECT_EQ(screen.presses, 1);
    EXPECT_EQ(heard, (std::vector<std::string>{"closed", "notice closed"}));
    BackPressHandler::RemoveListener(&screen);
}

TEST_F(Popups, ANoticeClosesThroughEitherOfItsButtonsAndACloseRequestedTwiceRunsOnce) {
    for (bool byConfirm : {true, false}) {
        SCOPED_TRACE(byConfirm ? "its confirm button" : "its cancel button");
        heard.clear();
        // An error is shown by the same popup as a notice, which is why the answers below go to
        // notice.
        manager->ShowError("Sorry", "Video ad is not available. Please try again later!", Note("closed"));
        Advance(0.3);
        if (byConfirm) {
            notice->OnConfirm();
            notice->OnConfirm();
        } else {
            notice->OnCancel();
            // Here the second request comes from the back key while the popup is already closing.
            Frame(true);
        }
        // Well over twice the closing time, so a second run of the action would have shown up in
        // the list.
        Advance(0.5);
        EXPECT_EQ(heard, (std::vector<std::string>{"closed"}));
    }
}

TEST_F(Popups, APopupSaysWhenItHasAppearedAndItsClosingActionOutlivesItsObjectsDeactivation) {
    notice->Show(Note("shown"), Note("closed"));
    Advance(0.15);
    EXPECT_TRUE(heard.empty());
    Advance(0.1);
    EXPECT_EQ(heard, (std::vector<std::string>{"shown"}));
    notice->Hide();
    // Deactivated straight after Hide, before the closing time is over. The action must still run,
    // or a caller waiting for it would hang.
    notice->GetGameObject().SetActive(false);
    Advance(0.3);
    EXPECT_EQ(heard, (std::vector<std::string>{"shown", "closed"}));
}

TEST_F(Popups, TheRatingPlacesSayTheyAreMissingAndGoOnAtOnce) {
    ScopedLogCapture log;
    manager->ShowRate(Note("rate closed"));
    manager->ShowFeedback(Note("feedback closed"));
    // No time has passed since the calls, so both actions ran inside them.
    EXPECT_EQ(heard, (std::vector<std::string>{"rate closed", "feedback closed"}));
    ASSERT_EQ(log.Entries().size(), 2u);
    EXPECT_EQ(log.Count(LogSeverity::Info), 2u);
    EXPECT_TRUE(log.Contains("rating popup"));
    EXPECT_TRUE(log.Contains("feedback popup"));
    EXPECT_FALSE(manager->IsShowing());
}

TEST_F(Popups, AManagerWithoutItsPopupSaysSoAndClosesTheRequestAtOnce) {
    ScopedLogCapture log;
    // Without its popup the request ends as if it had been closed: the closing action runs inside
    // the call and the confirming one does not.
    manager->confirmPopup = nullptr;
    manager->ShowConfirm("Quit game", "Do you want to quit the game?", Note("confirmed"), Note("closed"));
    EXPECT_EQ(heard, (std::vector<std::string>{"closed"}));
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Count(LogSeverity::Error), 1u);
    EXPECT_TRUE(log.Contains("no confirm popup that can show 'Quit game'"));
    EXPECT_FALSE(manager->IsShowing());
}

}  // namespace
}  // namespace mivo
