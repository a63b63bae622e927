#pragma once
// The text of a one-line input field and its caret, edited the way the keyboard and
// the platform's text input deliver it: typed (or IME-committed) text is inserted
// at the caret, Backspace and Delete remove one character, Left / Right / Home /
// End move the caret, and an IME's not-yet-committed composition is shown at the
// caret without being part of the text.
//
// Lengths and the caret count characters (Unicode code points), not bytes, so a
// limit of 12 takes 12 letters of any script. The text stays valid UTF-8: bytes
// that are not UTF-8 become U+FFFD, and control characters (line breaks, tabs) are
// left out: Enter submits a one-line field, it never types a line break. Text that
// does not fit the limit is cut at a character boundary.
//
// Plain value type; the input field widget owns one.

#include <string>
#include <string_view>

namespace mivo {

class TextEditBuffer {
public:
    // 0: no limit.
    explicit TextEditBuffer(int maxLength = 0);

    void SetName(std::string name) { m_name = std::move(name); }

    // A limit of 0 (or less) means none; a shorter limit cuts the text.
    void SetMaxLength(int maxLength);
    int MaxLength() const { return m_maxLength; }

    // Replaces the text (from code: a stored name); the caret goes to its end. Text
    // over the limit is cut, with a log line naming the field.
    void SetText(std::string_view utf8);
    const std::string& Text() const { return m_text; }
    int Length() const { return static_cast<int>(m_chars.size()); }
    bool Empty() const { return m_chars.empty(); }

    int Caret() const { return m_caret; }
    void SetCaret(int caret);

    // Typed or IME-committed text at the caret; ends any composition. What does
    // not fit the limit is dropped. True when the text changed.
    bool Insert(std::string_view utf8);
    bool Backspace();  // the character before the caret
    bool Delete();     // the character after the caret
    void MoveLeft();
    void MoveRight();
    void Home();
    void End();

    // The IME's composition and its cursor within it (in characters).
    void SetComposition(std::string_view utf8, int cursor);
    void ClearComposition();
    const std::string& Composition() const { return m_composition; }
    bool Composing() const { return !m_composition.empty(); }

    // The text as drawn: the composition at the caret.
    std::string DisplayText() const;
    // The caret as drawn, in characters of DisplayText().
    int DisplayCaret() const;
    // Byte offset in DisplayText() of its character `chars` (for measuring the
    // caret's x with a text measurer).
    std::size_t DisplayByteOffset(int chars) const;

private:
    void Rebuild();
    std::u32string Clean(std::string_view utf8, const char* what) const;

    std::string m_name = "text field";
    int m_maxLength = 0;
    std::u32string m_chars;
    std::string m_text;  // m_chars as UTF-8
    int m_caret = 0;
    std::u32string m_compositionChars;
    std::string m_composition;
    int m_compositionCursor = 0;
};

// UTF-8 <-> code points for the field's use. Decoding turns every byte that does
// not start a well-formed sequence (overlong forms, surrogates, values past
// U+10FFFF, cut sequences) into one U+FFFD; `replaced` counts them.
std::u32string DecodeUtf8(std::string_view utf8, int* replaced = nullptr);
std::string EncodeUtf8(std::u32string_view chars);

}  // namespace mivo
