/*
 * Edits a line of text as an array of code points and keeps a UTF-8 copy beside it for readers.
 * Incoming bytes pass through Clean, which decodes them and drops control characters; edits then
 * change m_chars and the caret, and Rebuild encodes m_text afresh. The composition is held apart
 * and joined in at the caret only by the Display methods. The caret must stay within 0..Length(),
 * because it is used directly as an insert and erase position.
 */
#include "platform/ui/text_edit_buffer.h"

#include <algorithm>

#include "platform/log/platform_log.h"

namespace mivo {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

}  // namespace

// The lead byte gives the number of continuation bytes, and each of those adds six bits: E2 82 AC
// goes 0x2, 0x82, 0x20AC. A failed sequence skips only its first byte, so what follows is tried
// again: E2 82 41 yields two U+FFFD and then the letter A.
std::u32string DecodeUtf8(std::string_view utf8, int* replaced) {
    std::u32string out;
    // A code point takes at least one byte, so the byte count is an upper bound.
    out.reserve(utf8.size());
    int bad = 0;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto b0 = static_cast<unsigned char>(utf8[i]);
        int extra = 0;
        char32_t c = 0;
        // The smallest code point that needs this many bytes; a lower result is an overlong form.
        // C0 80 decodes to 0, below 0x80, and is refused.
        char32_t least = 0;
        if (b0 < 0x80) {
            out.push_back(b0);
            ++i;
            continue;
        } else if ((b0 & 0xE0) == 0xC0) {
            extra = 1, c = b0 & 0x1F, least = 0x80;
        } else if ((b0 & 0xF0) == 0xE0) {
            extra = 2, c = b0 & 0x0F, least = 0x800;
        } else if ((b0 & 0xF8) == 0xF0) {
            extra = 3, c = b0 & 0x07, least = 0x10000;
        } else {
            out.push_back(kReplacement), ++bad, ++i;
            continue;
        }
        bool ok = true;
        for (std::size_t k = 1; ok && k <= static_cast<std::size_t>(extra); ++k) {
            if (i + k >= utf8.size()) {
                ok = false;
                break;
            }
            const auto b = static_cast<unsigned char>(utf8[i + k]);
            if ((b & 0xC0) != 0x80) ok = false;
            else c = (c << 6) | (b & 0x3F);
        }
        if (!ok || c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            out.push_back(kReplacement), ++bad, ++i;
            continue;
        }
        out.push_back(c);
        i += static_cast<std::size_t>(extra) + 1;
    }
    if (replaced) *replaced = bad;
    return out;
}

std::string EncodeUtf8(std::u32string_view chars) {
    std::string out;
    out.reserve(chars.size());
    for (char32_t c : chars) {
        // Surrogates and values past U+10FFFF have no UTF-8 form, so replacing them first keeps
        // the output well formed.
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

TextEditBuffer::TextEditBuffer(int maxLength) : m_maxLength(std::max(0, maxLength)) {}

// Control characters are removed after decoding, not from the bytes: 0x80..0x9F are controls as
// code points but also ordinary continuation bytes inside a sequence.
std::u32string TextEditBuffer::Clean(std::string_view utf8, const char* what) const {
    int replaced = 0;
    std::u32string chars = DecodeUtf8(utf8, &replaced);
    if (replaced > 0) {
        PlatformLog::Warning(m_name + ": " + what + " held " + std::to_string(replaced) +
                             " byte(s) that are not UTF-8; they show as U+FFFD");
    }
    chars.erase(std::remove_if(chars.begin(), chars.end(), IsControl), chars.end());
    return chars;
}

// Has to follow every change to m_chars, or Text() would return the old text.
void TextEditBuffer::Rebuild() { m_text = EncodeUtf8(m_chars); }

void TextEditBuffer::SetMaxLength(int maxLength) {
    m_maxLength = std::max(0, maxLength);
    if (m_maxLength > 0 && Length() > m_maxLength) {
        m_chars.resize(static_cast<std::size_t>(m_maxLength));
        // The cut may leave the caret past the end, where the next insert would throw.
        m_caret = std::min(m_caret, m_maxLength);
        Rebuild();
    }
}

void TextEditBuffer::SetText(std::string_view utf8) {
    m_chars = Clean(utf8, "its text");
    if (m_maxLength > 0 && Length() > m_maxLength) {
        PlatformLog::Warning(m_name + ": a text of " + std::to_string(Length()) + " characters is cut to its limit of " +
                             std::to_string(m_maxLength));
        m_chars.resize(static_cast<std::size_t>(m_maxLength));
    }
    m_caret = Length();
    ClearComposition();
    Rebuild();
}

void TextEditBuffer::SetCaret(int caret) { m_caret = std::clamp(caret, 0, Length()); }

// Ends the composition even when nothing gets inserted. With a limit of 12 and 10 characters held,
// five typed ones find room for 2, and the first two go in.
bool TextEditBuffer::Insert(std::string_view utf8) {
    ClearComposition();
    std::u32string chars = Clean(utf8, "typed text");
    if (m_maxLength > 0) {
        const int room = std::max(0, m_maxLength - Length());
        if (static_cast<int>(chars.size()) > room) chars.resize(static_cast<std::size_t>(room));
    }
    if (chars.empty()) return false;
    m_chars.insert(static_cast<std::size_t>(m_caret), chars);
    m_caret += static_cast<int>(chars.size());
    Rebuild();
    return true;
}

// Removes one code point, so a letter followed by a separate combining mark takes two presses.
bool TextEditBuffer::Backspace() {
    if (m_caret == 0) return false;
    m_chars.erase(static_cast<std::size_t>(m_caret - 1), 1);
    --m_caret;
    Rebuild();
    return true;
}

bool TextEditBuffer::Delete() {
    if (m_caret >= Length()) return false;
    m_chars.erase(static_cast<std::size_t>(m_caret), 1);
    Rebuild();
    return true;
}

// Stepping past either end is harmless, as SetCaret clamps.
void TextEditBuffer::MoveLeft() { SetCaret(m_caret - 1); }
void TextEditBuffer::MoveRight() { SetCaret(m_caret + 1); }
void TextEditBuffer::Home() { m_caret = 0; }
void TextEditBuffer::End() { m_caret = Length(); }

// The UTF-8 form is encoded from the cleaned characters, so both forms agree, and the cursor is
// clamped to what is left after cleaning. The length limit is not applied here; Insert applies it
// to committed text.
void TextEditBuffer::SetComposition(std::string_view utf8, int cursor) {
    m_compositionChars = Clean(utf8, "its composition");
    m_composition = EncodeUtf8(m_compositionChars);
    m_compositionCursor = std::clamp(cursor, 0, static_cast<int>(m_compositionChars.size()));
}

void TextEditBuffer::ClearComposition() {
    m_compositionChars.clear();
    m_composition.clear();
    m_compositionCursor = 0;
}

// Builds the joined text in a copy, so m_chars never contains the composition.
std::string TextEditBuffer::DisplayText() const {
    if (m_compositionChars.empty()) return m_text;
    std::u32string shown = m_chars;
    shown.insert(static_cast<std::size_t>(m_caret), m_compositionChars);
    return EncodeUtf8(shown);
}

// With the caret at 3 and the composition cursor at 2, the drawn caret is at 5.
int TextEditBuffer::DisplayCaret() const { return m_caret + m_compositionCursor; }

// Encodes the first `chars` characters and counts the bytes, since characters differ in width: in
// "aé" the offset of character 2 is 3. Counts outside the text are clamped to its ends.
std::size_t TextEditBuffer::DisplayByteOffset(int chars) const {
    std::u32string shown = m_chars;
    shown.insert(static_cast<std::size_t>(m_caret), m_compositionChars);
    chars = std::clamp(chars, 0, static_cast<int>(shown.size()));
    return EncodeUtf8(std::u32string_view(shown).substr(0, static_cast<std::size_t>(chars))).size();
}

}  // namespace mivo
