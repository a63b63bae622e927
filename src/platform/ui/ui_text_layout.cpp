/*
 * Splits text at '\n' into paragraphs and fills the lines of each greedily. A word joins the
 * current line while the whole line still measures within the width; otherwise it starts the next
 * one, and a word too wide for a line of its own is cut between UTF-8 characters. Each finished
 * line carries its measured pixel width, so the caller can align it without measuring again.
 */
#include "platform/ui/ui_text_layout.h"

#include <algorithm>

namespace mivo {
namespace {

float Width(std::string_view s, const std::string& font, int pixelHeight, TextMeasurer& measurer) {
    if (s.empty()) return 0;
    return measurer.MeasureText(TextKey{font, pixelHeight, std::string(s)}).x;
}

// Appends the lines of one paragraph (no '\n' in it).
void BreakParagraph(std::string_view paragraph, const std::string& font, int pixelHeight, float maxWidth,
                    TextMeasurer& measurer, std::vector<UiTextLine>& out) {
    if (maxWidth <= 0) {
        out.push_back({std::string(paragraph), Width(paragraph, font, pixelHeight, measurer)});
        return;
    }
    std::string line;
    float lineWidth = 0;
    // Clears the line as well as storing it, because an empty line is how the loop knows that the
    // next word starts a new one.
    const auto flush = [&] {
        out.push_back({line, lineWidth});
        line.clear();
        lineWidth = 0;
    };
    std::size_t at = 0;
    while (at < paragraph.size()) {
        // Next word and the spaces before it.
        std::size_t wordStart = at;
        while (wordStart < paragraph.size() && paragraph[wordStart] == ' ') ++wordStart;
        std::size_t wordEnd = wordStart;
        while (wordEnd < paragraph.size() && paragraph[wordEnd] != ' ') ++wordEnd;
        if (wordStart == wordEnd) break;  // trailing spaces
        const std::string_view word = paragraph.substr(wordStart, wordEnd - wordStart);
        // The joined string is measured as a whole instead of adding word widths. Spaces between
        // words are kept as written, but those before the first word of a line are dropped.
        const std::string candidate = line.empty() ? std::string(word) : line + std::string(paragraph.substr(at, wordEnd - at));
        const float candidateWidth = Width(candidate, font, pixelHeight, measurer);
        if (candidateWidth <= maxWidth) {
            line = candidate;
            lineWidth = candidateWidth;
            at = wordEnd;
            continue;
        }
        if (!line.empty()) {
            // The same word is tried again with an empty line, where it either fits or is cut, so
            // the loop cannot repeat this step for it.
            flush();
            at = wordStart;  // the word starts the next line, without its spaces
            continue;
        }
        // A word alone wider than the line: break it between characters.
        std::size_t piece = wordStart;
        while (piece < wordEnd) {
            std::size_t end = piece;
            std::string fitted;
            float fittedWidth = 0;
            while (end < wordEnd) {
                // The limit keeps a sequence cut short at the end of the word from reaching past
                // it.
                const std::size_t next = std::min(wordEnd, end + Utf8SequenceLength(static_cast<unsigned char>(paragraph[end])));
                const std::string trial(paragraph.substr(piece, next - piece));
                const float w = Width(trial, font, pixelHeight, measurer);
                // The first character is accepted even when it is wider than the line; without
                // that, the piece would stay empty and the loop would never advance.
                if (w > maxWidth && !fitted.empty()) break;
                fitted = trial;
                fittedWidth = w;
                end = next;
            }
            line = fitted;
            lineWidth = fittedWidth;
            piece = end;
            // The last piece stays open for the next word. With 10 pixel characters and a width of
            // 50, "abcdefg hi" gives "abcde" and then "fg hi".
            if (piece < wordEnd) flush();
        }
        at = wordEnd;
    }
    if (!line.empty()) flush();
}

}  // namespace

std::size_t Utf8SequenceLength(unsigned char lead) {
    if (lead >= 0xF0 && lead <= 0xF7) return 4;
    if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
    if (lead >= 0xC0) return 2;
    return 1;
}

std::vector<UiTextLine> BreakTextLines(std::string_view text, const std::string& font, int pixelHeight,
                                       float maxWidthPixels, TextMeasurer& measurer) {
    std::vector<UiTextLine> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t nl = text.find('\n', start);
        const std::string_view paragraph = text.substr(start, nl == std::string_view::npos ? text.npos : nl - start);
        const std::size_t before = lines.size();
        BreakParagraph(paragraph, font, pixelHeight, maxWidthPixels, measurer, lines);
        // A paragraph that added nothing still takes up a line, so "a\n\nb" gives three lines and
        // an empty text gives one.
        if (lines.size() == before) lines.push_back({});
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return lines;
}

}  // namespace mivo
