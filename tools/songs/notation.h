#pragma once
// Parses the text notation of song_description.h: melodies, chord symbols and chord
// progressions. Errors throw std::runtime_error naming the token, so a typo in a song
// stops the tool with a message instead of writing a wrong chart.

#include <cstdint>
#include <string>
#include <vector>

namespace mivo::songs {

struct MelodyNote {
    std::uint32_t offset = 0;  // ticks from the start of the section
    std::uint32_t length = 0;
    int pitch = 60;
    bool accent = false;
};

struct Chord {
    int root = 0;                 // pitch class 0..11 (C = 0)
    int bass = 0;                 // pitch class of the lowest note (the slash bass, else the root)
    std::vector<int> intervals;   // semitones above the root, 0 first, ascending
    int Third() const;            // the chord's third (or its sus note) in semitones
    int Fifth() const;
    int Seventh() const;          // 10 when the chord has none
};

struct ChordSpan {
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
    Chord chord;
};

// "E5q" and the rest of the melody notation; `ticksPerBar` checks '|' bar lines.
std::vector<MelodyNote> ParseMelody(const std::string& text, std::uint16_t ticksPerQuarter, std::uint32_t ticksPerBar);
// "F#m7/C#" and friends.
Chord ParseChord(const std::string& symbol);
// One field per bar separated by '|'; must give exactly `bars` bars.
std::vector<ChordSpan> ParseChords(const std::string& text, int bars, std::uint32_t ticksPerBar);
// "C4" -> 60, "Bb3" -> 58.
int ParsePitch(const std::string& name);

}  // namespace mivo::songs
