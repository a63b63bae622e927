/*
 * Exercises TextEditBuffer, the text and caret behind an input field, and the UTF-8 conversion it
 * rests on. Text goes in and comes out as UTF-8, while caret, length and limit count whole
 * characters, so no edit can split one. Insert, Backspace and Delete work at the caret. A
 * composition is shown there too, but stays apart from the text until an Insert replaces it.
 */
#include "platform/ui/text_edit_buffer.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/log/platform_log.h"

namespace mivo {
namespace {

TEST(TextEditBuffer, EditsAtTheCaretCountCharactersNotBytes) {
    struct Case {
        const char* what;
        std::function<void(TextEditBuffer&)> edit;
        const char* text;
        int caret;
    };
    const Case cases[] = {
        {"typing", [](TextEditBuffer& b) { b.Insert("Mivo"); }, "Mivo", 4},
        {"typing in the middle",
         [](TextEditBuffer& b) {
             b.Insert("Mvo");
             b.SetCaret(1);
             b.Insert("i");
         },
         "Mivo", 2},
        {"backspace removes a whole accented letter",
         [](TextEditBuffer& b) {
             // The accented letter takes two bytes, so removing a single byte would leave broken
             // UTF-8 behind.
             b.Insert("café");
             b.Backspace();
         },
         "caf", 3},
        {"backspace at the start does nothing",
         [](TextEditBuffer& b) {
             b.Insert("ab");
             b.Home();
             b.Backspace();
         },
         "ab", 0},
        {"delete removes the character after the caret",
         [](TextEditBuffer& b) {
             // Each of these takes three bytes; caret 1 stands after the first, and Delete leaves
             // the caret where it is.
             b.Insert("日本語");
             b.SetCaret(1);
             b.Delete();
         },
         "日語", 1},
        {"delete at the end does nothing",
         [](TextEditBuffer& b) {
             b.Insert("ab");
             b.Delete();
         },
         "ab", 2},
        {"left and right stop at the ends",
         [](TextEditBuffer& b) {
             // One move right and three left are more than two letters allow, so the caret has to
             // stop at 2 and then at 0 for both brackets to land outside.
             b.Insert("ab");
             b.MoveRight();
             b.MoveLeft();
             b.MoveLeft();
             b.MoveLeft();
             b.Insert("<");
             b.End();
             b.Insert(">");
         },
         "<ab>", 4},
        {"an emoji is one character",
         [](TextEditBuffer& b) {
             // The cat takes four bytes but one caret step: moving left passes the b, and one
             // backspace removes the whole emoji.
             b.Insert("a🐱b");
             b.MoveLeft();
             b.Backspace();
         },
         "ab", 1},
        {"line breaks and tabs are not typed", [](TextEditBuffer& b) { b.Insert("a\nb\tc\r"); }, "abc", 3},
    };
    for (const Case& c : cases) {
        TextEditBuffer b;
        c.edit(b);
        EXPECT_EQ(b.Text(), c.text) << c.what;
        EXPECT_EQ(b.Caret(), c.caret) << c.what;
    }
}

TEST(TextEditBuffer, TheLimitCountsCharactersAndCutsAtABoundary) {
    TextEditBuffer b(5);
    // Six characters for five places: the first five go in, and true says the text changed even
    // though part was cut.
    EXPECT_TRUE(b.Insert("ねこねこねこ"));
    EXPECT_EQ(b.Text(), "ねこねこね");
    EXPECT_EQ(b.Length(), 5);
    EXPECT_FALSE(b.Insert("x")) << "full";
    b.Backspace();
    b.Home();
    // Four characters remain, so one paw fits and the second is dropped. Typing at the front does
    // not push out the tail.
    EXPECT_TRUE(b.Insert("🐾🐾"));
    EXPECT_EQ(b.Text(), "🐾ねこねこ");
    // A stored text over the limit is cut and logged.
    ScopedLogCapture log;
    b.SetName("player name");
    b.SetText("abcdefgh");
    EXPECT_EQ(b.Text(), "abcde");
    EXPECT_EQ(b.Caret(), 5);
    EXPECT_TRUE(log.Contains("player name: a text of 8 characters is cut to its limit of 5"));
    // Lowering the limit cuts the text at once and pulls the caret from 5 back to the new end.
    b.SetMaxLength(2);
    EXPECT_EQ(b.Text(), "ab");
    EXPECT_EQ(b.Caret(), 2);
}

TEST(TextEditBuffer, BytesThatAreNotUtf8BecomeReplacementCharacters) {
    struct Case {
        const char* what;
        std::string input;
        std::u32string expected;
    };
    // Each byte that cannot be used gives one replacement character, so a cut three-byte sequence
    // gives two and an encoded surrogate three. The literal with the lone byte is split because
    // the b would otherwise be read as another hex digit of the escape.
    const Case cases[] = {
        {"plain", "ok", U"ok"},
        {"a lone continuation byte", "a\x80" "b", U"a\uFFFDb"},
        {"a cut sequence at the end", "a\xE3\x81", U"a\uFFFD\uFFFD"},
        {"an overlong slash", "\xC0\xAF", U"\uFFFD\uFFFD"},
        {"a surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"four bytes", "\xF0\x9F\x90\xB1", U"\U0001F431"},
    };
    for (const Case& c : cases) {
        int replaced = 0;
        EXPECT_EQ(DecodeUtf8(c.input, &replaced), c.expected) << c.what;
        // The expected count comes from the expected text itself, as no input here contains a
        // genuine U+FFFD.
        int expectedReplaced = 0;
        for (char32_t ch : c.expected) expectedReplaced += ch == 0xFFFD;
        EXPECT_EQ(replaced, expectedReplaced) << c.what;
        EXPECT_EQ(DecodeUtf8(EncodeUtf8(c.expected)), c.expected) << c.what << ": round trip";
    }
    ScopedLogCapture log;
    TextEditBuffer b;
    b.SetText("a\xFF");
    // EF BF BD is U+FFFD in UTF-8, so the stored text is valid even though the input was not.
    EXPECT_EQ(b.Text(), "a\xEF\xBF\xBD");
    EXPECT_EQ(log.Count(LogSeverity::Warning), 1u);
}

TEST(TextEditBuffer, ACompositionShowsAtTheCaretUntilItIsCommitted) {
    TextEditBuffer b(4);
    b.Insert("ab");
    b.MoveLeft();
    // The 1 is the caret inside the composition. It adds to the text caret, also 1, to give the
    // display caret of 2.
    b.SetComposition("ねこ", 1);
    EXPECT_EQ(b.Text(), "ab") << "not part of the text yet";
    EXPECT_EQ(b.DisplayText(), "aねこb");
    EXPECT_EQ(b.DisplayCaret(), 2);
    EXPECT_EQ(b.DisplayByteOffset(2), 4u) << "'a' and one three-byte letter";
    // The IME commits: text-input delivers it and the composition ends.
    EXPECT_TRUE(b.Insert("猫"));
    EXPECT_FALSE(b.Composing());
    EXPECT_EQ(b.Text(), "a猫b");
    EXPECT_EQ(b.DisplayText(), "a猫b");
    EXPECT_EQ(b.Caret(), 2);
}

}  // namespace
}  // namespace mivo
