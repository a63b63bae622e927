/*
 * Computes the note names into one table on the first in-range lookup, then hands out views of its
 * strings.
 */
#include "chart/note_label_table.h"

#include <array>
#include <string>

namespace mivo {
namespace {

struct Labels {
    std::array<std::string, NoteLabelTable::kHighestNote + 1> byNumber;

    Labels() {
        static constexpr std::array<const char*, 12> kLetters = {"C", "C", "D", "D", "E", "F",
                                                                  "F", "G", "G", "A", "A", "B"};
        static constexpr std::array<bool, 12> kSharp = {false, true,  false, true,  false, false,
                                                        true,  false, true,  false, true,  false};
        for (int n = NoteLabelTable::kLowestNote; n <= NoteLabelTable::kHighestNote; ++n) {
            // For 61: 61 % 12 = 1 picks "C" and the sharp, 61 / 12 = 5 is the octave, giving
            // "C5#".
            const int pitchClass = n % 12;
            std::string label = kLetters[pitchClass];
            label += std::to_string(n / 12);
            if (kSharp[pitchClass]) label += '#';
            byNumber[n] = std::move(label);
        }
    }
};

const Labels& AllLabels() {
    // Built on first use, once even if threads race; being const afterwards, it keeps earlier
    // views valid.
    static const Labels labels;
    return labels;
}

}  // namespace

std::string_view NoteLabelTable::Label(int noteNumber) {
    // Must come before the indexing, which has no bounds check.
    if (noteNumber < kLowestNote || noteNumber > kHighestNote) return kOutOfRangeLabel;
    return AllLabels().byNumber[noteNumber];
}

}  // namespace mivo
