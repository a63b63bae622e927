// The coin display: it shows the balance, follows announcements while shown,
// shows a number it is told without touching the balance, and catches up with
// what it missed while hidden.
#include "economy/currency_display.h"

#include <gtest/gtest.h>

#include "economy_fixture.h"
#include "platform/ui/ui_image.h"

namespace mivo::economy_test {
namespace {

class Display : public EconomyTest {
protected:
    Display() {
        store->SetInt("currency.Coin", 40);
        display.rect = UiRectTransform::At({0.5f, 1}, {0, -80}, {320, 90});
    }
    CurrencyDisplay& display = canvas->Add<CurrencyDisplay>();
};

TEST_F(Display, ShowsTheBalanceWithTheCoinIcon) {
    Frame();
    EXPECT_EQ(display.Text(), "40");
    EXPECT_EQ(display.Icon().picture, CurrencyDisplay::kCoinIcon);
    // The icon is a square as tall as the display, as drawn (drawing lays out again).
    ui->Layout();
    EXPECT_FLOAT_EQ(display.Icon().LayoutRect().width, display.LayoutRect().height);
}

TEST_F(Display, FollowsAnnouncementsButNotSilentAdds) {
    Frame();
    coins->AddCurrency(CurrencyType::Coin, 10, false);
    Frame();
    EXPECT_EQ(display.Text(), "40");
    coins->UpdateCurrency(CurrencyType::Coin);
    EXPECT_EQ(display.Text(), "50");
    EXPECT_TRUE(coins->SpendCurrency(CurrencyType::Coin, 20));
    EXPECT_EQ(display.Text(), "30");
}

TEST_F(Display, ShowsATallyWithoutTouchingTheBalance) {
    Frame();
    coins->AddCurrency(CurrencyType::Coin, 100, false);
    for (int counted : {0, 37, 100}) {
        display.SetValue(40 + counted);
        Frame();
        EXPECT_EQ(display.Text(), std::to_string(40 + counted));
    }
    EXPECT_EQ(coins->GetCurrencyValue(CurrencyType::Coin), 140);
}

TEST_F(Display, HiddenItMissesAnnouncementsAndCatchesUpWhenShown) {
    Frame();
    display.SetActive(false);
    coins->AddCurrency(CurrencyType::Coin, 5, true);
    EXPECT_EQ(display.Text(), "40");
    display.SetActive(true);
    Frame();
    EXPECT_EQ(display.Text(), "45");
}

TEST_F(Display, StopsListeningWhenDestroyed) {
    Frame();
    canvas->RemoveChild(display);
    coins->AddCurrency(CurrencyType::Coin, 5, true);  // would reach a dead display
    EXPECT_EQ(coins->GetCurrencyValue(CurrencyType::Coin), 45);
}

}  // namespace
}  // namespace mivo::economy_test
