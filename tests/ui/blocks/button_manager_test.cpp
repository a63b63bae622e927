/*
 * Checks how a ButtonManager merges the clicks of several buttons into one stream, letting one
 * through and then dropping the rest for half a second of real time. InvokeOnClick stands in for a
 * tap, the manager hears it while its object is active, and what it passes on is collected in
 * reported. ResetClicks lifts the block early.
 */
#include "ui/button_manager.h"

#include <gtest/gtest.h>

#include <vector>

#include "blocks_fixture.h"

namespace mivo {
namespace {

using blocks_test::BlocksTest;

class ScreenButtons : public BlocksTest {
protected:
    ScreenButtons() {
        songs.id = ButtonID::Songs;
        settings.id = ButtonID::Settings;
        GameObject& screen = GetWorld().CreateObject("Screen");
        screen.SetActive(false);  // scene values first, as screens are built
        manager = &screen.AddComponent<ButtonManager>();
        manager->buttons = {&songs, &settings};
        // Activation is when the manager begins to listen to its buttons, so the list has to be
        // filled before this.
        screen.SetActive(true);
        heardClick = manager->OnButtonClicked.Subscribe([this](ButtonID id) { reported.push_back(id); });
        Frame();
    }

    ButtonBase songs;
    ButtonBase settings;
    ButtonManager* manager = nullptr;
    std::vector<ButtonID> reported;
    Subscription heardClick;
};

TEST_F(ScreenButtons, TwoButtonsClickedWithinHalfASecondReportOnlyTheFirst) {
    songs.InvokeOnClick();
    Advance(0.25);
    settings.InvokeOnClick();
    Advance(0.2);  // 0.45 s after the first: still blocked, though game time stands still
    songs.InvokeOnClick();
    EXPECT_EQ(reported, (std::vector<ButtonID>{ButtonID::Songs}));
    Advance(0.1);
    // 0.55 s after the first click. The dropped clicks at 0.25 s and 0.45 s must not have
    // restarted the block, or this one would be lost too.
    settings.InvokeOnClick();
    EXPECT_EQ(reported, (std::vector<ButtonID>{ButtonID::Songs, ButtonID::Settings}));
}

TEST_F(ScreenButtons, AfterResetClicksTheNextClickIsReportedAtOnce) {
    songs.InvokeOnClick();
    manager->ResetClicks();
    settings.InvokeOnClick();
    EXPECT_EQ(reported, (std::vector<ButtonID>{ButtonID::Songs, ButtonID::Settings}));
    // The first click's timer does not cut the second one's block short.
    Advance(0.3);
    // Still inside the half second that the settings click began.
    songs.InvokeOnClick();
    EXPECT_EQ(reported.size(), 2u);
}

TEST_F(ScreenButtons, AListenerThatResetsTheClicksLetsTheNextOneThrough) {
    // A click that opens another screen: that screen resets the clicks as it shows.
    Subscription opensScreen = manager->OnButtonClicked.Subscribe([this](ButtonID) { manager->ResetClicks(); });
    // The reset happens while the click is being reported. A block set after the listeners had run
    // would undo it and swallow the settings click.
    songs.InvokeOnClick();
    settings.InvokeOnClick();
    EXPECT_EQ(reported, (std::vector<ButtonID>{ButtonID::Songs, ButtonID::Settings}));
}

TEST_F(ScreenButtons, ButtonsAreHeardOnlyWhileTheManagerIsEnabled) {
    manager->GetGameObject().SetActive(false);
    songs.InvokeOnClick();
    EXPECT_TRUE(reported.empty());
    manager->GetGameObject().SetActive(true);
    // One report in total: the click made while disabled was not saved up, and enabling again did
    // not subscribe twice.
    songs.InvokeOnClick();
    EXPECT_EQ(reported, (std::vector<ButtonID>{ButtonID::Songs}));
}

TEST_F(ScreenButtons, TheBlockEndsEvenWhenTheScreenIsClosedMeanwhile) {
    songs.InvokeOnClick();
    manager->GetGameObject().SetActive(false);
    // The block's timer has to run on while the object is inactive.
    Advance(0.6);
    manager->GetGameObject().SetActive(true);
    settings.InvokeOnClick();
    EXPECT_EQ(reported, (std::vector<ButtonID>{ButtonID::Songs, ButtonID::Settings}));
}

TEST_F(ScreenButtons, AButtonAddedLaterCountsWithTheOthers) {
    ButtonBase unlock;
    unlock.id = ButtonID::Unlock;
    manager->AddButton(unlock);
    unlock.InvokeOnClick();
    songs.InvokeOnClick();
    EXPECT_EQ(reported, (std::vector<ButtonID>{ButtonID::Unlock}));
    manager->GetGameObject().SetActive(false);
    manager->GetGameObject().SetActive(true);
    // No time has passed since the unlock click, so without this the next click would still be
    // blocked.
    manager->ResetClicks();
    unlock.InvokeOnClick();
    EXPECT_EQ(reported, (std::vector<ButtonID>{ButtonID::Unlock, ButtonID::Unlock}));
    // The manager was given the address of a local button, so its object goes first, while that
    // button still exists.
    GetWorld().Destroy(manager->GetGameObject());
    Frame();
}

}  // namespace
}  // namespace mivo
