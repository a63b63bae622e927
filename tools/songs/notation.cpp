/*
 * Turns melody and chord text into notes and chord spans placed in ticks from the section's start.
 * The text is first cut into tokens; small readers then move a position through each token, taking
 * pitch, accidental, octave and duration strictly from left to right. ParseMelody adds up lengths
 * and tests the sum at bar lines, while ParseChords divides each bar equally among its symbols.
 */
#include "notation.h"

#include <cctype>
#include <sstream>
#include <stdexcept>

namespace mivo::songs {
namespace {

const int kLetterClass[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G

// Empty parts are kept: "C||G" gives three parts and an empty text gives one. ParseChords needs
// this to count bars and to catch an empty one.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : text) {
        if (c == separator) {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    parts.push_back(part);
    return parts;
}

std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    std::string word;
    while (in >> word) words.push_back(word);
    return words;
}

// Reads a letter and an optional '#' or 'b' at `pos`; returns the pitch class.
int ReadPitchClass(const std::string& text, std::size_t& pos) {
    if (pos >= text.size() || text[pos] < 'A' || text[pos] > 'G') {
        throw std::runtime_error("expected a note letter A-G in \"" + text + "\"");
    }
    int pc = kLetterClass[text[pos] - 'A'];
    ++pos;
    if (pos < text.size() && text[pos] == '#') {
        pc += 1;
        ++pos;
    } else if (pos < text.size() && text[pos] == 'b') {
        // Eleven semitones up equals one down after the modulo, without going negative: Cb is 11,
        // and Bb is 22 % 12 = 10.
        pc += 11;
        ++pos;
    }
    return pc % 12;
}

// Reads durations joined by '+' from pos to the end of the token and throws on anything left over.
// A trailing '+' fails too, since the next pass finds no letter. With q = 480, "q+e" is 480 + 240
// = 720 ticks.
std::uint32_t ReadDurations(const std::string& token, std::size_t pos, std::uint16_t q) {
    std::uint32_t total = 0;
    while (true) {
        if (pos >= token.size()) throw std::runtime_error("missing duration in \"" + token + "\"");
        std::uint32_t ticks = 0;
        switch (token[pos]) {
            case 'w': ticks = 4u * q; break;
            case 'h': ticks = 2u * q; break;
            case 'q': ticks = q; break;
            case 'e': ticks = q / 2u; break;
            case 's': ticks = q / 4u; break;
            default: throw std::runtime_error("bad duration in \"" + token + "\"");
        }
        ++pos;
        while (pos < token.size() && (token[pos] == '.' || token[pos] == '3')) {
            // Multiplies before dividing to lose less to rounding: with q = 480, "e." is 360 ticks
            // and "e3" is 240 * 2 / 3 = 160.
            ticks = token[pos] == '.' ? ticks * 3u / 2u : ticks * 2u / 3u;
            ++pos;
        }
        total += ticks;
        if (pos == token.size()) return total;
        if (token[pos] != '+') throw std::runtime_error("unexpected \"" + token.substr(pos) + "\" in \"" + token + "\"");
        ++pos;
    }
}

}  // namespace

// Takes the first interval from 2 to 5, so sus2 gives 2 and sus4 gives 5. A ninth is stored as 14
// and is not mistaken for a second.
int Chord::Third() const {
    for (int i : intervals) {
        if (i >= 2 && i <= 5) return i;
    }
    return 4;
}

int Chord::Fifth() const {
    for (int i : intervals) {
        if (i >= 6 && i <= 8) return i;
    }
    return 7;
}

// The range starts at 9, so a "6" or "m6" chord returns its sixth here.
int Chord::Seventh() const {
    for (int i : intervals) {
        if (i >= 9 && i <= 11) return i;
    }
    return 10;
}

int ParsePitch(const std::string& name) {
    std::size_t pos = 0;
    const int pc = ReadPitchClass(name, pos);
    // "Cb4" is B3 and "B#3" is C4: the octave belongs to the letter.
    int letterClass = kLetterClass[name[0] - 'A'];
    int octaveShift = 0;
    if (letterClass == 0 && pc == 11) octaveShift = -1;
    if (letterClass == 11 && pc == 0) octaveShift = 1;
    if (pos >= name.size() || !std::isdigit(static_cast<unsigned char>(name[pos]))) {
        throw std::runtime_error("missing octave in \"" + name + "\"");
    }
    const int octave = name[pos] - '0';
    // C4 is 60, hence the + 1: "Bb3" is 4 * 12 + 10 = 58, and "Cb4" is (4 + 1 - 1) * 12 + 11 = 59.
    const int pitch = (octave + 1 + octaveShift) * 12 + pc;
    if (pitch < 0 || pitch > 127) throw std::runtime_error("pitch out of range: \"" + name + "\"");
    return pitch;
}

std::vector<MelodyNote> ParseMelody(const std::string& text, std::uint16_t q, std::uint32_t ticksPerBar) {
    std::vector<MelodyNote> notes;
    std::uint32_t at = 0;
    int bar = 0;
    for (const std::string& token : Words(text)) {
        if (token == "|") {
            ++bar;
            // The sum since the section's start must be exact at each '|', so a note cannot be
            // held across one. A last bar with no closing '|' is not tested here.
            if (at != static_cast<std::uint32_t>(bar) * ticksPerBar) {
                throw std::runtime_error("bar " + std::to_string(bar) + " of the melody is " +
                                         std::to_string(static_cast<long>(at) - static_cast<long>((bar - 1) * ticksPerBar)) +
                                         " ticks long, not " + std::to_string(ticksPerBar) + " (near \"" + token + "\")");
            }
            continue;
        }
        std::size_t pos = 0;
        MelodyNote note;
        if (token[pos] == '>') {
            note.accent = true;
            ++pos;
        }
        // After a lone '>' pos equals the size, where a string yields a null character;
        // ReadPitchClass then throws.
        if (token[pos] == 'r') {
            at += ReadDurations(token, pos + 1, q);
            continue;
        }
        std::size_t pitchEnd = pos;
        // Called only to find where the pitch text ends. In ">F#5e." it moves pitchEnd from 1 to
        // 3, the octave digit makes it 4, and the duration is read from there.
        ReadPitchClass(token, pitchEnd);
        if (pitchEnd >= token.size() || !std::isdigit(static_cast<unsigned char>(token[pitchEnd]))) {
            throw std::runtime_error("missing octave in \"" + token + "\"");
        }
        ++pitchEnd;
        note.pitch = ParsePitch(token.substr(pos, pitchEnd - pos));
        note.offset = at;
        note.length = ReadDurations(token, pitchEnd, q);
        at += note.length;
        notes.push_back(note);
    }
    return notes;
}

Chord ParseChord(const std::string& symbol) {
    Chord chord;
    const std::vector<std::string> slash = Split(symbol, '/');
    if (slash.size() > 2) throw std::runtime_error("bad chord \"" + symbol + "\"");
    std::size_t pos = 0;
    // For "F#m7/C#" the root is 6, the remaining "m7" must match a table name in full, and the
    // bass is 1.
    chord.root = ReadPitchClass(slash[0], pos);
    const std::string quality = slash[0].substr(pos);
    struct Quality {
        const char* name;
        std::vector<int> intervals;
    };
    static const Quality kQualities[] = {
        {"", {0, 4, 7}},          {"m", {0, 3, 7}},         {"7", {0, 4, 7, 10}},     {"maj7", {0, 4, 7, 11}},
        {"m7", {0, 3, 7, 10}},    {"sus2", {0, 2, 7}},      {"sus4", {0, 5, 7}},      {"7sus4", {0, 5, 7, 10}},
        {"add9", {0, 4, 7, 14}},  {"madd9", {0, 3, 7, 14}}, {"6", {0, 4, 7, 9}},      {"m6", {0, 3, 7, 9}},
        {"9", {0, 4, 7, 10, 14}}, {"maj9", {0, 4, 7, 11, 14}}, {"m9", {0, 3, 7, 10, 14}}, {"dim", {0, 3, 6}},
        {"aug", {0, 4, 8}},       {"m7b5", {0, 3, 6, 10}},
    };
    bool found = false;
    for (const Quality& q : kQualities) {
        if (quality == q.name) {
            chord.intervals = q.intervals;
            found = true;
        }
    }
    if (!found) throw std::runtime_error("unknown chord quality in \"" + symbol + "\"");
    chord.bass = chord.root;
    if (slash.size() == 2) {
        std::size_t bassPos = 0;
        chord.bass = ReadPitchClass(slash[1], bassPos);
        if (bassPos != slash[1].size()) throw std::runtime_error("bad bass note in \"" + symbol + "\"");
    }
    return chord;
}

std::vector<ChordSpan> ParseChords(const std::string& text, int bars, std::uint32_t ticksPerBar) {
    std::vector<ChordSpan> spans;
    const std::vector<std::string> fields = Split(text, '|');
    if (static_cast<int>(fields.size()) != bars) {
        throw std::runtime_error("chords give " + std::to_string(fields.size()) + " bars, the section has " +
                                 std::to_string(bars) + ": \"" + text + "\"");
    }
    for (int bar = 0; bar < bars; ++bar) {
        const std::vector<std::string> symbols = Words(fields[bar]);
        // Shares must be whole ticks: a 1920-tick bar takes three chords of 640 but rejects seven.
        if (symbols.empty() || ticksPerBar % symbols.size() != 0) {
            throw std::runtime_error("bar " + std::to_string(bar + 1) + " of \"" + text + "\" cannot share its beats");
        }
        const std::uint32_t share = ticksPerBar / static_cast<std::uint32_t>(symbols.size());
        for (std::size_t i = 0; i < symbols.size(); ++i) {
            const std::uint32_t offset = static_cast<std::uint32_t>(bar) * ticksPerBar + static_cast<std::uint32_t>(i) * share;
            if (symbols[i] == ".") {
                if (spans.empty()) throw std::runtime_error("'.' with no chord to hold in \"" + text + "\"");
                // The hold lengthens the last span, even one begun in an earlier bar, so spans
                // leave no gaps: "F . G ." in 1920 ticks gives two spans of 960.
                spans.back().length += share;
                continue;
            }
            spans.push_back({offset, share, ParseChord(symbols[i])});
        }
    }
    return spans;
}

}  // namespace mivo::songs
