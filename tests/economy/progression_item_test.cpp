// The result screen's progression picture: its label and fill from a table of
// progressions, the step of one song (stored at once, animated in real time,
// reported when the price is reached), and its states.
#include "economy/progression_item.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "economy_fixture.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"

namespace mivo::economy_test {
namespace {

// Runs one progression widget against a real shop manager filled with the small list, checking its
// label, fill and visible parts as well as the stored count. SetData picks the character and takes
// the starting fill from the store, so a test writes the key before calling it.
// IncreaseProgression then stores the step and starts a tween, which moves only as the test
// advances frames and reports through a callback at its end. The tween's id lets other code stop
// it.
class Progression : public EconomyTest {
protected:
    Progression() {
        shop->Initialize(SmallList());
        item.rect = UiRectTransform::At({0.5f, 0.5f}, {0, 0}, {360, 420});
    }
    // The canvas owns the widget, so the reference dies with it: a test that called Restart would
    // be left with a dangling one.
    ProgressionItem& item = canvas->Add<ProgressionItem>();
    // Three songs to earn it.
    const ShopItemData& Hazel() const { return *shop->GetItemDataById("hazel"); }
};

TEST_F(Progression, TheLabelIsTheFloorOfThePercentage) {
    struct Case {
        int progression, price;
        const char* label;
        bool locked;
    };
    // Two of three is 66.7 percent and shows 66%, not 67%. As floats, 0.53 and 0.59 lie slightly
    // below their decimal values, so a bare floor after multiplying by 100 would give 52 and 58.
    // Seven of six is held at 100%, and the silhouette goes once the fraction reaches 1.
    for (const Case c : {Case{0, 3, "0%", true}, Case{1, 3, "33%", true}, Case{2, 3, "66%", true},
                         Case{3, 3, "100%", false}, Case{53, 100, "53%", true}, Case{59, 100, "59%", true},
                         Case{7, 6, "100%", false}}) {
        SCOPED_TRACE(std::to_string(c.progression) + " of " + std::to_string(c.price));
        item.SetProgress(static_cast<float>(c.progression) / static_cast<float>(c.price));
        EXPECT_EQ(item.Label().text, c.label);
        EXPECT_EQ(item.PreviewLocked().Active(), c.locked);
        EXPECT_LE(item.ItemPreview().fillAmount, 1.0f);
    }
    item.SetProgress(-0.5f);
    EXPECT_EQ(item.Label().text, "0%");
    EXPECT_EQ(item.ItemPreview().fillAmount, 0.0f);
}

TEST_F(Progression, ShowingACharacterStartsFromItsStoredProgression) {
    store->SetInt("itemProgression.hazel", 1);
    // Puts the widget into its final state first, so that SetData has something to undo: shine and
    // collected mark must go, label and silhouette come back.
    item.Activate();
    item.SetUnlocked();
    item.SetData(Hazel());
    EXPECT_EQ(item.ItemPreview().picture, Hazel().previewImage);
    EXPECT_EQ(item.PreviewLocked().picture, Hazel().previewLocked);
    EXPECT_EQ(item.Label().text, "33%");
    EXPECT_TRUE(item.Label().Active());
    EXPECT_TRUE(item.PreviewLocked().Active());
    EXPECT_FALSE(item.ShineFx().Active());
    EXPECT_FALSE(item.Collected().Active());
}

TEST_F(Progression, OneSongIsStoredAtOnceAndFillsOverHalfASecondOfRealTime) {
    struct Case {
        int before;
        const char* label;
        bool available;
    };
    for (const Case c : {Case{0, "33%", false}, Case{1, "66%", false}, Case{2, "100%", true}}) {
        SCOPED_TRACE(c.before);
        store->SetInt("itemProgression.hazel", c.before);
        item.SetData(Hazel());
        // Empty until the callback runs, which keeps "not reported yet" apart from "reported as
        // not available".
        std::optional<bool> reported;
        item.IncreaseProgression(1, [&](bool available) { reported = available; }, std::string("result.progress"));
        // Checked before any frame has run: the count does not wait for the animation, so closing
        // the game during the fill loses nothing.
        EXPECT_EQ(store->GetInt("itemProgression.hazel"), c.before + 1);
        // The game's time scale is 0 all along: the fill follows real time.
        Advance(0.25);
        EXPECT_FALSE(reported.has_value());
        EXPECT_GT(item.ItemPreview().fillAmount, c.before / 3.0f);
        EXPECT_LT(item.ItemPreview().fillAmount, (c.before + 1) / 3.0f);
        // Together 0.55 seconds have passed, just beyond the half second of the fill. In the last
        // case 2 + 1 reaches the price of 3, so the report is true.
        Advance(0.3);
        ASSERT_TRUE(reported.has_value());
        EXPECT_EQ(*reported, c.available);
        EXPECT_EQ(item.Label().text, c.label);
    }
}

TEST_F(Progression, KillingItsTweenStopsTheFillWithoutAReport) {
    item.SetData(Hazel());
    bool reported = false;
    item.IncreaseProgression(1, [&](bool) { reported = true; }, std::string("result.progress"));
    Advance(0.1);
    // Finds the tween by the id given to IncreaseProgression. The count is still 1 afterwards,
    // because it was stored before the fill began.
    engine->Tweens().Kill(std::string("result.progress"));
    Advance(1);
    EXPECT_FALSE(reported);
    EXPECT_EQ(shop->GetProgression("hazel"), 1);
}

TEST_F(Progression, AWidgetGoneBeforeItsFillEndsIsLeftAlone) {
    ProgressionItem& shortLived = canvas->Add<ProgressionItem>("short");
    shortLived.SetData(Hazel());
    bool reported = false;
    // The id may be a number as well as a text.
    shortLived.IncreaseProgression(1, [&](bool) { reported = true; }, 7);
    Frame();
    canvas->RemoveChild(shortLived);  // destroyed at once
    // Runs well past the planned end of the fill, where a tween that still held the removed widget
    // would touch freed memory or report.
    Advance(1);
    EXPECT_FALSE(reported);
}

TEST_F(Progression, ActivatedShinesWithoutSilhouetteOrLabelThenIsCollected) {
    item.SetData(Hazel());
    // No progression is stored here, so the look comes from the call itself and not from a full
    // count.
    item.Activate();
    EXPECT_FALSE(item.PreviewLocked().Active());
    EXPECT_FALSE(item.Label().Active());
    EXPECT_TRUE(item.ShineFx().Active());
    EXPECT_FALSE(item.Collected().Active());
    item.SetUnlocked();
    EXPECT_TRUE(item.Collected().Active());
}

TEST_F(Progression, NothingToIncreaseBeforeACharacterIsShown) {
    bool reported = false;
    // Without SetData there is no character to credit, so the call starts no fill, stores nothing
    // and never reports.
    item.IncreaseProgression(1, [&](bool) { reported = true; }, 1);
    Advance(1);
    EXPECT_FALSE(reported);
    EXPECT_EQ(shop->GetProgression("hazel"), 0);
}

}  // namespace
}  // namespace mivo::economy_test
