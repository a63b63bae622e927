/*
 * Stores a note's values unchecked and joins them into one log line, with local helpers fixing how
 * doubles and booleans look.
 */
#include "chart/note_data.h"

#include <charconv>
#include <utility>

namespace mivo {
namespace {

// Shortest text that reads back to the same double: whole milliseconds print
// without a fraction ("250"), float times keep every digit they carry.
std::string Number(double value) {
    char buffer[32];
    // Plain to_chars takes the shorter of fixed and exponent form, fixed on a tie: 250 gives
    // "250", 100000 gives "1e+05". No double needs more than 24 characters here, so the buffer
    // suffices.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating zero, so the end pointer sets the length.
    return std::string(buffer, result.ptr);
}

const char* Flag(bool value) { return value ? "True" : "False"; }

}  // namespace

NoteData::NoteData(std::int32_t noteIndex, std::string label, double duration, std::int32_t noteVelocity,
                   double timeSinceMidiPlayedMs, bool longNote, bool specialEffect)
    : index(noteIndex),
      noteLabel(std::move(label)),
      durationMilliseconds(duration),
      velocity(noteVelocity),
      timeSinceMidiPlayed(timeSinceMidiPlayedMs),
      isLong(longNote),
      haveSpecialEffect(specialEffect) {}

std::string NoteData::ToString() const {
    std::string text;
    // Only a starting capacity; a long label makes the string grow.
    text.reserve(128);
    text += "Index = ";
    text += std::to_string(index);
    text += " Label = ";
    text += noteLabel;
    text += "Duration = ";
    text += Number(durationMilliseconds);
    text += " msVelocity = ";
    text += std::to_string(velocity);
    text += "Time Midi = ";
    text += Number(timeSinceMidiPlayed);
    text += " msIs Long = ";
    text += Flag(isLong);
    text += "Special Effect = ";
    text += Flag(haveSpecialEffect);
    return text;
}

}  // namespace mivo
