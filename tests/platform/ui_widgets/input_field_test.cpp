/*
 * Drives a text field with simulated taps, typed text, editing keys and IME composition, and
 * checks its text, its label and whether the platform's text input is wanted. FieldBench collects
 * submitted texts and value changes. A test starts editing by a tap or by BeginEdit() before it
 * types, and each event goes in through a frame's input.
 */
#include "platform/ui/ui_input_field.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/ui_widgets/widget_bench.h"

namespace mivo {
namespace {

struct FieldBench : WidgetBench {
    UiInputField& field;
    std::vector<std::string> submitted;
    std::vector<std::string> changes;
    Subscription s1, s2;

    // With the default of 0 the ten characters typed in the repeat test all stay, so 0 does not
    // act as a limit of no characters.
    explicit FieldBench(int maxLength = 0) : field(canvas.Add<UiInputField>("name", maxLength)) {
        field.rect = UiRectTransform::At({0.5f, 0.5f}, {0, 0}, {700, 120});
        s1 = field.OnSubmitted.Subscribe([this](const std::string& t) { submitted.push_back(t); });
        s2 = field.OnValueChanged.Subscribe([this](const std::string& t) { changes.push_back(t); });
        Frame();
    }
    void Type(const std::string& text) {
        Frame([&](Input& in) { in.TextTyped(text); });
    }
};

TEST(UiInputField, AClickStartsEditingAndTurnsTextInputOn) {
    FieldBench b;
    EXPECT_FALSE(b.In().TextInputWanted());
    b.Tap(Centre(b.field.CanvasRect()));
    EXPECT_TRUE(b.field.IsEditing());
    EXPECT_TRUE(b.In().TextInputWanted()) << "a phone shows its keyboard";
    const std::optional<Rect> shown = b.ui.ScreenRect(b.field);
    ASSERT_TRUE(shown);
    EXPECT_EQ(b.In().TextInputArea().y, shown->y) << "the IME's candidates open beside the field";
    EXPECT_EQ(b.In().TextInputArea().width, shown->width);
    b.Type("Mivo");
    b.Type(" cat");
    EXPECT_EQ(b.field.Text(), "Mivo cat");
    EXPECT_EQ(b.field.textLabel->text, "Mivo cat");
    // Each typed piece reports one change, carrying the whole text and not just the new part.
    EXPECT_EQ((std::vector<std::string>{"Mivo", "Mivo cat"}), b.changes);
}

TEST(UiInputField, EditingKeysWorkAtTheCaretAndEnterSubmits) {
    FieldBench b;
    b.field.BeginEdit();
    b.Type("abcd");
    // Left puts the caret between c and d, so Backspace leaves "abd". Delete at the start leaves
    // "bd", and End makes "!" land last.
    b.Press(Key::Left);
    b.Press(Key::Backspace);  // removes c
    b.Press(Key::Home);
    b.Press(Key::Delete);     // removes a
    b.Press(Key::End);
    b.Type("!");
    EXPECT_EQ(b.field.Text(), "bd!");
    b.Press(Key::Enter);
    EXPECT_EQ(b.submitted, std::vector<std::string>{"bd!"});
    EXPECT_FALSE(b.field.IsEditing());
    EXPECT_FALSE(b.In().TextInputWanted());
}

TEST(UiInputField, AHeldBackspaceRepeats) {
    FieldBench b;
    b.field.BeginEdit();
    b.Type("0123456789");
    b.Frame([](Input& in) { in.KeyDown(Key::Backspace); });
    b.Frames(30);  // 0.5 s held: the press and two repeats
    // Three of the ten digits are gone by the release, which leaves seven.
    b.Frame([](Input& in) { in.KeyUp(Key::Backspace); });
    EXPECT_EQ(b.field.Text(), "0123456");
}

TEST(UiInputField, WhileEditingTheKeysAreNotTheGamesAndAPressElsewhereEnds) {
    FieldBench b;
    b.field.BeginEdit();
    b.Frame([](Input& in) {
        in.KeyDown(Key::A);
        in.KeyDown(Key::Right);
    });
    EXPECT_FALSE(b.In().GameKeyHeld(Key::A)) << "typing an a must not steer the left cat";
    EXPECT_FALSE(b.In().GameKeyHeld(Key::Right));
    // The keys are released so that they are not still held during the tap that follows.
    b.Frame([](Input& in) {
        in.KeyUp(Key::A);
        in.KeyUp(Key::Right);
    });
    b.Tap({100, 100});
    EXPECT_FALSE(b.field.IsEditing());
    EXPECT_FALSE(b.In().TextInputWanted());
}

TEST(UiInputField, TheLimitAndTheCompositionShowAsTyped) {
    FieldBench b(5);
    b.field.BeginEdit();
    // The limit counts characters, not bytes: six kana are typed and five stay, though each takes
    // three bytes in UTF-8.
    b.Type("ねこねこねこ");
    EXPECT_EQ(b.field.Text(), "ねこねこね");
    b.Press(Key::Backspace);
    // The label shows four characters of text plus two being composed, six in all, so the limit of
    // 5 does not cut the composition.
    b.Frame([](Input& in) { in.TextEditing("にゃ", 2); });
    EXPECT_EQ(b.field.Text(), "ねこねこ") << "a composition is not text yet";
    EXPECT_EQ(b.field.textLabel->text, "ねこねこにゃ");
    // The composition is cleared and its result typed in the same frame. The one character brings
    // the text back to exactly five.
    b.Frame([](Input& in) {
        in.TextEditing("", 0);
        in.TextTyped("猫");
    });
    EXPECT_EQ(b.field.Text(), "ねこねこ猫");
    EXPECT_EQ(b.field.textLabel->text, "ねこねこ猫");
}

}  // namespace
}  // namespace mivo
