#pragma once
// One playable note of a chart, as the chart reader makes it. The chart reader
// creates one per lane-or-other note-on (signal notes never become NoteData) and
// sets only `haveSpecialEffect` afterwards, while it is still loading; everyone
// else (note generator, score keeper, floor and cat effects) reads it.

#include <cstdint>
#include <string>

namespace mivo {

struct NoteData {
    // Position in the chart reader's note list, from 0, in reading order.
    std::int32_t index = 0;
    // Name from the note-number table, e.g. "F8", "C8#".
    std::string noteLabel;
    // Length in milliseconds as the MIDI reader rounds it (always a whole number).
    double durationMilliseconds = 0;
    // Note-on velocity, 0..127.
    std::int32_t velocity = 0;
    // Start in milliseconds from the start of the chart: the reader's 32-bit float
    // time, widened, so equal ticks always give bit-equal values.
    double timeSinceMidiPlayed = 0;
    // Lasts an eighth note (half a quarter in ticks) or more.
    bool isLong = false;
    // A special-effect signal starts at exactly the same time.
    bool haveSpecialEffect = false;

    NoteData() = default;
    NoteData(std::int32_t noteIndex, std::string label, double duration, std::int32_t noteVelocity,
             double timeSinceMidiPlayedMs, bool longNote, bool specialEffect);

    // The form every log line about a note uses, fields run together on purpose:
    // "Index = 3 Label = F8Duration = 250 msVelocity = 100Time Midi = 1000 msIs Long = FalseSpecial Effect = False".
    // Numbers in their shortest exact form ("250", "1000.5"), booleans "True"/"False".
    std::string ToString() const;

    bool operator==(const NoteData&) const = default;
};

}  // namespace mivo
