// What scripts find and press: elements by id or by the text they show, only
// when a player could see them, and a press that takes the pointer's path.

#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace mivo {
namespace {

class UiLookup : public UiFixture {
protected:
    // The order of these members matters: the button needs the canvas and the counter needs the
    // button. Destruction runs backwards, so the counter goes while the button still exists.
    UiCanvas canvas{ui, "home"};
    UiButton& play = AddButton(canvas, "play", {0, 0}, "Play");
    ClickCounter clicks{play};
};

TEST_F(UiLookup, FindsByIdAndByVisibleText) {
    // FindById ignores visibility, which is what the hidden cases below rely on to tell it from
    // the FindVisible calls.
    EXPECT_EQ(ui.FindById("play"), &play);
    EXPECT_EQ(ui.FindVisibleById("play"), &play);
    UiText* label = ui.FindVisibleText("Play");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->id, "play/label");
    EXPECT_EQ(ui.FindVisibleText("Pla"), nullptr) << "the whole text, not a part";
    EXPECT_EQ(ui.FindById("nothing"), nullptr);
}

// `hide` receives both the canvas and the button, so a case can hide the button itself or
// something above it. A plain function pointer is enough because the lambdas capture nothing.
struct HiddenCase {
    const char* name;
    void (*hide)(UiCanvas& canvas, UiButton& button);
};

// Off screen means a centre at y 960 + 2000 = 2960 on a canvas 1920 high. The label is a stretched
// child of the button, so each way of hiding has to hide it as well.
const HiddenCase kHidden[] = {
    {"inactive", [](UiCanvas&, UiButton& b) { b.SetActive(false); }},
    {"inactive canvas", [](UiCanvas& c, UiButton&) { c.SetActive(false); }},
    {"transparent group", [](UiCanvas& c, UiButton&) { c.group.alpha = 0; }},
    {"off screen", [](UiCanvas&, UiButton& b) { b.rect.anchoredPosition = {0, 2000}; }},
    {"zero size", [](UiCanvas&, UiButton& b) { b.rect.sizeDelta = {0, 150}; }},
};

class UiLookupHidden : public UiLookup, public ::testing::WithParamInterface<HiddenCase> {};

TEST_P(UiLookupHidden, HiddenElementsAreNotVisible) {
    // No frame or layout is run between the change and the lookups, so they must answer from the
    // current state of the tree.
    GetParam().hide(canvas, play);
    EXPECT_EQ(ui.FindById("play"), &play) << "by id it is still there";
    EXPECT_EQ(ui.FindVisibleById("play"), nullptr);
    EXPECT_EQ(ui.FindVisibleText("Play"), nullptr);
    EXPECT_FALSE(ui.TapPoint(play).has_value());
    EXPECT_FALSE(ui.Press(play));
    EXPECT_EQ(clicks.clicks, 0);
}

INSTANTIATE_TEST_SUITE_P(Ways, UiLookupHidden, ::testing::ValuesIn(kHidden), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name) {
        if (ch == ' ') ch = '_';
    }
    return name;
});

TEST_F(UiLookup, PressGoesThroughTheButtonLikeATap) {
    // The test runs no frame of its own: the click has been counted by the time Press returns.
    EXPECT_TRUE(ui.Press(play));
    EXPECT_EQ(clicks.clicks, 1);
    // By its label too: the label's tap lands on the button.
    EXPECT_TRUE(ui.Press(*ui.FindVisibleText("Play")));
    EXPECT_EQ(clicks.clicks, 2);
}

TEST_F(UiLookup, CoveredElementCannotBePressed) {
    UiCanvas popup(ui, "popup", 10);
    // Half transparent, so the button below stays visible, but the image covers the whole screen
    // and takes the pointer. Being visible and being pressable are separate questions.
    popup.Add<UiImage>("dim", "", Color{0, 0, 0, 0.5f}).rect = UiRectTransform::Stretch();
    EXPECT_EQ(ui.FindVisibleText("Play"), ui.FindById("play/label")) << "it shows through the dimming";
    EXPECT_FALSE(ui.TapPoint(play).has_value());
    EXPECT_FALSE(ui.Press(play));
    EXPECT_EQ(clicks.clicks, 0);
}

TEST_F(UiLookup, TapPointIsWhereAPointerReachesIt) {
    // The result is in screen pixels, not canvas units: the centre (540, 960) at 0.5 pixels per
    // unit is (270, 480), ready to be fed to Input as it is.
    const std::optional<Vec2> point = ui.TapPoint(play);
    ASSERT_TRUE(point.has_value());
    EXPECT_NEAR(point->x, 270, 0.01f);
    EXPECT_NEAR(point->y, 480, 0.01f);
    Tap(1, *point);
    EXPECT_EQ(clicks.clicks, 1);
}

TEST_F(UiLookup, VisibleTextsListWhatThePlayerCanRead) {
    UiCanvas popup(ui, "popup", 10);
    AddButton(popup, "ok", {0, 400}, "OK");
    AddButton(popup, "hidden", {0, -400}, "Hidden").SetActive(false);
    canvas.Add<UiText>("empty", "", 40).rect = UiRectTransform::Stretch();
    // The higher canvas comes first, although it was created later. The inactive button's label
    // and the empty text are left out.
    EXPECT_EQ(ui.VisibleTexts(), (std::vector<std::string>{"OK", "Play"}));
}

TEST_F(UiLookup, TopCanvasIsSearchedFirst) {
    UiCanvas popup(ui, "popup", 10);
    // The same id and label exist in both canvases, so only the sort order decides which one is
    // found.
    UiButton& other = AddButton(popup, "play", {0, 400}, "Play");
    EXPECT_EQ(ui.FindById("play"), &other);
    EXPECT_EQ(ui.FindVisibleText("Play"), other.Find("play/label"));
}

}  // namespace
}  // namespace mivo
