#pragma once
// The names charts give their notes: a MIDI note number (0..127) becomes the letter
// of its pitch class, then the octave (number div 12) in decimal, then "#" for a
// sharp, the sign AFTER the octave digits: 0 "C0", 1 "C0#", 60 "C5", 101 "F8",
// 127 "G10". Chart authors and the classifier's label lists use these names, so
// they must never change form.
//
// Who calls it: the chart reader for every note-on it reads, the chart tool.
// Pure and allocation-free (the 128 names are built once), safe on any thread.

#include <string_view>

namespace mivo {

class NoteLabelTable {
public:
    static constexpr int kLowestNote = 0;
    static constexpr int kHighestNote = 127;
    // The name of a number outside 0..127 (never produced by a valid file).
    static constexpr std::string_view kOutOfRangeLabel = "xx";

    // The name of `noteNumber`, or kOutOfRangeLabel. The view stays valid for the
    // whole run of the program.
    static std::string_view Label(int noteNumber);
};

}  // namespace mivo
