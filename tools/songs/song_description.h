#pragma once
// What a built-in song is made of, as its author writes it in tools/songs/songs/*.cpp.
//
// One description gives both files of a song: the music (rendered to audio) and the
// chart (read by the game, never heard). The chart is derived from the music's own
// notes, section by section, as `chart` says, so every chart note sits on an onset
// the player hears.
//
// Notation (parsed by notation.h):
//   melody   "E5q D5e C5e | >G5h rq" : pitch (scientific: C4 = MIDI 60), then a
//            duration w h q e s (whole .. sixteenth), '.' dots it, '3' makes it a
//            triplet, '+' adds durations ("C5h+e"); "r" is a rest; a leading '>'
//            accents the note; '|' checks that a bar is complete.
//   chords   "C | Am7 G/B | F . G ." : one field per bar, its chords share the bar
//            equally, '.' holds the previous chord.
//   patterns one character per sixteenth (a bar of 4/4 is 16 characters), repeated
//            over the section. Harmony: 'x' all chord notes, digits '0'-'9' one
//            chord note from the bottom (past the top they go up an octave), '-'
//            holds, '.' rests. Bass: 'R' root (the slash bass), '5' fifth, '8' octave,
//            '3' third, '7' seventh, 'r' a soft root, '-' holds, '.' rests. Drums:
//            'x' hit, 'X' accent, 'o' ghost, '.' nothing.

#include <string>
#include <vector>

namespace mivo::songs {

// Where a section's chart notes come from and which cat takes them.
enum class ChartFeed {
    None,          // no chart notes: the player rests
    Lead,          // lead melody onsets; lanes follow its pitch over all six lanes
    LeadLeft,      // lead melody on the left cat only (the tutorial's first steps)
    LeadRight,     // lead melody on the right cat only
    LeadAndBass,   // lead melody on the right cat, bass onsets on the left cat
    LeadAndKick,   // lead melody on the right cat, kick drum on the left cat
    CallResponse,  // lead melody, each two-bar phrase on the other cat
    Counter,       // the counter melody (a hook or riff), lanes by pitch over six lanes
    Drums,         // kick on the left cat, snare and claps on the right cat
};

// One bar of drum patterns (or several: each pattern repeats by its own length).
struct Groove {
    std::string kick;
    std::string snare;
    std::string clap;
    std::string hat;      // closed hi-hat
    std::string openHat;
    std::string ride;
    std::string perc;     // percussion note `percNote` (tambourine unless told)
    int percNote = 54;
    // Replaces the groove in the section's last bar from its first hit on:
    // 's' snare, 'h' high tom, 'm' mid tom, 'l' low tom, 'k' kick, 'c' crash;
    // upper case accents.
    std::string fill;
    bool crash = false;   // crash and kick on the section's first beat
};

struct Section {
    std::string name;
    int bars = 4;
    std::string chords;
    std::string lead;
    std::string counter;
    std::string harmony;  // pattern for the chord instrument ("" = silent)
    std::string pad;      // pattern for the pad ("" = silent)
    std::string bass;     // pattern for the bass ("" = silent)
    Groove drums;
    int level = 2;        // dynamics: 0 pp, 1 p, 2 mf, 3 f, 4 ff
    int leadProgram = -1;     // General MIDI program from this section on (-1 keeps it)
    int counterProgram = -1;
    int harmonyProgram = -1;
    double bpm = 0;       // tempo from the section's first beat (0 keeps the tempo)
    double endBpm = 0;    // tempo reached beat by beat over the last bar (0: none)
    int transpose = 0;    // semitones for every pitched part (a lift for the last chorus)
    ChartFeed chart = ChartFeed::Lead;
    double chartGrid = 0; // chart onsets only on this grid, in beats (0: the song's grid)
    bool special = false; // the section's first chart note is a special note (with the crash)
    bool preview = false; // the song list's preview starts here (the first chorus)
};

// How hard the chart may be: the playability limits the chart builder keeps.
struct ChartRules {
    // Two notes of one cat: at least this far apart (beats and milliseconds, both).
    double catGapBeats = 1.0;
    double catGapMs = 300.0;
    // A cat moving from one outer lane to the other needs at least this long.
    double jumpGapBeats = 1.0;
    double jumpGapMs = 450.0;
    // Any two notes at different times: at least this far apart (0: no limit).
    double anyGapBeats = 0.0;
    // Both cats may get a note at the same instant.
    bool chords = true;
    // Chart onsets on this grid, in beats (0.5: eighths).
    double gridBeats = 0.5;
    // Lead notes held at least this long become long notes (0: none).
    double longMinBeats = 2.0;
    // Runs of sixteenths (drum fills, fast melody) become mini notes, alternating cats;
    // inside a run one cat's notes need only this gap (an eighth), and no outer-lane jumps.
    bool minis = false;
    double runGapBeats = 0.5;
    double runGapMs = 140.0;
    bool specials = true;
};

// The General MIDI programs of the five pitched voices.
struct Programs {
    int lead = 0;
    int counter = 0;
    int harmony = 0;
    int pad = 48;
    int bass = 33;
    // Registers: chord voicings gather around these pitches; the bass root sits in
    // [bassLow, bassLow + 11].
    int harmonyCenter = 62;
    int padCenter = 57;
    int bassLow = 31;
    // Drum kit on the percussion channel: 0 standard, 8 room, 16 power, 24 electronic,
    // 25 TR-808, 32 jazz, 40 brush.
    int drumKit = 0;
    // Harmony notes ring on until the chord changes (harp, piano, bells) instead of
    // stopping at the next pattern step.
    bool harmonyRing = false;
};

// Channel volumes (CC7) and reverb sends (CC91) per voice: lead, counter, harmony, pad, bass, drums.
struct Mix {
    int volume[6] = {100, 80, 72, 60, 96, 92};
    int reverb[6] = {50, 50, 40, 60, 10, 30};
    int pan[6] = {64, 84, 44, 64, 64, 64};
    // Whole-song level in dB, applied to every channel volume, so that the songs come
    // out about equally loud (around -20 dB RMS) without clipping.
    double gainDb = 0;
};

struct Song {
    std::string id;
    std::string title;
    double bpm = 120;
    int beatsPerBar = 4;
    // Silence before the first note, in beats: the audio's first onset is then well
    // clear of the file's start, and the game's t = 0 is the chart's t = 0.
    int leadInBeats = 2;
    // Seconds the file lasts past the last section (the final chord's release).
    double tailSeconds = 1.5;
    Programs programs;
    Mix mix;
    ChartRules rules;
    std::vector<Section> sections;
    // Song-list data.
    std::string unlockType = "Free";
    bool tutorial = false;
    bool singleCat = false;  // belongs to the "single cat" list (SongData_Config_2)
};

}  // namespace mivo::songs
