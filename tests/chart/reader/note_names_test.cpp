// The note-number table and the text form of a note: both are read by chart
// authors and by log lines of other parts, so their exact form matters.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "chart/note_data.h"
#include "chart/note_label_table.h"

namespace mivo {
namespace {

TEST(NoteLabelTable, NamesPitchThenOctaveThenSharp) {
    struct Row {
        int number;
        const char* label;
    };
    // The octave is the number divided by 12 and the pitch is the remainder: 94 = 7 * 12 + 10
    // gives A7#, with the sharp after the octave. Numbers just outside 0 to 127 give "xx".
    const Row rows[] = {
        {0, "C0"},    {1, "C0#"},  {11, "B0"},   {12, "C1"},   {60, "C5"},   {67, "G5"},   {79, "G6"},
        {93, "A7"},   {94, "A7#"}, {96, "C8"},   {97, "C8#"},  {98, "D8"},   {99, "D8#"},
        {100, "E8"},  {101, "F8"}, {102, "F8#"}, {120, "C10"}, {121, "C10#"}, {127, "G10"},
        {-1, "xx"},   {128, "xx"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(NoteLabelTable::Label(row.number), row.label) << "note number " << row.number;
    }
}

TEST(NoteLabelTable, EveryNoteNumberHasItsOwnLabel) {
    std::set<std::string> labels;
    for (int n = NoteLabelTable::kLowestNote; n <= NoteLabelTable::kHighestNote; ++n) {
        labels.insert(std::string(NoteLabelTable::Label(n)));
    }
    // The set drops duplicates, so a size of 128 proves that no two numbers share a label.
    EXPECT_EQ(labels.size(), 128u);
    EXPECT_EQ(labels.count("xx"), 0u);
}

TEST(NoteDataText, RunsTheFieldsTogetherWithCapitalisedFlags) {
    const NoteData plain(3, "F8", 250, 100, 1000, false, false);
    // No separator stands between a value and the next field name, hence "F8Duration"; adding one
    // would change the expected text.
    EXPECT_EQ(plain.ToString(),
              "Index = 3 Label = F8Duration = 250 msVelocity = 100Time Midi = 1000 msIs Long = FalseSpecial Effect = False");
    // 1234.5 is exact as a float, so widening it to double adds no stray digits to the printed
    // time.
    const NoteData fraction(12, "C8#", 521, 7, static_cast<double>(1234.5f), true, true);
    EXPECT_EQ(fraction.ToString(),
              "Index = 12 Label = C8#Duration = 521 msVelocity = 7Time Midi = 1234.5 msIs Long = TrueSpecial Effect = True");
}

}  // namespace
}  // namespace mivo
