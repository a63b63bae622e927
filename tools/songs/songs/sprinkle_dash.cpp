// "Sprinkle Dash": the fastest and hardest, 172 bpm in E minor. A square-wave tune
// over a plucked synth arpeggio, polysynth chords, synth bass and a driving beat; a
// two-step drum break, a half-time bridge of long notes, and a last chorus with
// sixteenth-note runs that the cats share as mini notes.

#include "songs/songs.h"

namespace mivo::songs {

// Builds the song from the top down: sound and mix, chart rules, then note, chord and drum strings
// that the section table at the end puts together. Several strings serve more than one section, so
// an edit to `verse` changes both verses.
Song SprinkleDash() {
    Song song;
    song.id = "sprinkle_dash";
    song.title = "Sprinkle Dash";
    song.bpm = 172;
    song.unlockType = "Ads";
    // The numbers are General MIDI programs counted from zero: 80 is the square lead, 90 the
    // polysynth and 38 a synth bass, so a list that counts from one shows them one higher.
    // Designated initializers have to stay in the order in which the fields are declared.
    song.programs = {.lead = 80, .counter = 82, .harmony = 90, .pad = 94, .bass = 38,
                     .harmonyCenter = 62, .padCenter = 57, .bassLow = 28, .drumKit = 0};
    song.mix.gainDb = -3.5;
    song.mix.volume[0] = 74;
    song.mix.volume[1] = 62;
    song.mix.volume[2] = 52;
    song.mix.volume[3] = 50;
    song.mix.volume[4] = 86;
    song.mix.reverb[0] = 36;
    // The millisecond gaps sit just under the beat gaps at this tempo. A beat lasts 60000 / 172 =
    // 348.8 ms, so half a beat is 174.4 ms against 170 and 160, and a full beat is 348.8 ms
    // against 340. Above about 176 bpm the cat and jump gaps in milliseconds become the larger
    // ones, so look at them again when `bpm` changes.
    song.rules = {.catGapBeats = 0.5, .catGapMs = 170, .jumpGapBeats = 1, .jumpGapMs = 340, .anyGapBeats = 0,
                  .chords = true, .gridBeats = 0.5, .longMinBeats = 1.5, .minis = true, .runGapBeats = 0.5,
                  .runGapMs = 160, .specials = true};

    // The break spells out the same four chords itself, so a change here does not reach it.
    const std::string hookChords = "Em | C | G | D";
    // Four bars of eight eighth notes. Each bar opens on the notes of its chord in `hookChords`: E
    // G B E over Em, then C G E G over C.
    const std::string hook =
        "E5e G5e B5e E6e D6e B5e G5e B5e | C6e G5e E5e G5e C6e D6e E6e C6e | "
        "B5e G5e D5e G5e B5e D6e G6e D6e | F#6e D6e A5e D6e F#6e E6e D6e A5e";
    const std::string verseChords = "Em | C | G | D | Em | C | Am7 | B7sus4 B7";
    // The last bar follows its two chords: E is the suspended fourth of B7sus4, and D# is the
    // third of B7 that it falls to.
    const std::string verse = "B4q E5q G5e F#5e E5q | E5e G5e C6q B5q G5q | D5q G5q B5e A5e G5q | F#5q. E5e D5h | "
                              "B4q E5q G5e A5e B5q | C6q B5e A5e G5q E5q | A5q. G5e E5q C5q | E5h D#5h";
    // The opening figure climbs one scale step per bar, reaching C6, D6 and E6 over C, D and Em;
    // the last bar then falls through the notes of B7.
    const std::string pre = "E5e G5e E5e G5e C6q B5q | F#5e A5e F#5e A5e D6q C6q | G5e B5e G5e B5e E6q D6q | "
                            "B5e A5e F#5e D#5e B4h";
    const std::string chorusChords = "C | D | Bm | Em | C | D | G D/F# | Em";
    // Three bars with a closing bar line, so that a different fourth bar can be joined on: a held
    // E6 in the plain chorus, a run in the last one.
    const std::string chorusStart = ">E6q. D6e C6q G5q | A5q. B5e A5q F#5q | >B5q. A5e B5q D6q | ";
    // Bars five to seven, joined the same way, which makes 3 + 1 + 3 + 1 = 8 bars to match
    // `chorusChords`. A replacement bar must still fill four beats, as a quarter, eight sixteenths
    // and a quarter do.
    const std::string chorusMiddle = ">E6q. D6e C6q G5q | A5q. B5e C6q D6q | B5q D6q A5q D6q | ";
    const std::string chorus = chorusStart + "E6h. rq | " + chorusMiddle + ">E6h. rq";
    // The last chorus fills its two held notes with runs down and up the scale.
    const std::string lastChorus = chorusStart + "E6q D6s C6s B5s A5s G5s F#5s E5s D5s E5q | " + chorusMiddle +
                                   "E6q E5s F#5s G5s A5s B5s C6s D6s D#6s E6q";
    // Each character is one sixteenth of a bar, so the beats are at indexes 0, 4, 8 and 12. The
    // snare is on beats two and four.
    const Groove drive{.kick = "x.....x...x.....", .snare = "....x.......x...", .hat = "x.x.x.x.x.x.x.x.",
                       .openHat = "..............x."};
    // "chorus again" writes these patterns out once more to add a fill, so a change here has to be
    // made there too.
    const Groove chorusDrums{.kick = "x.....x...x.....", .snare = "....x.......x...", .clap = "....x.......x...",
                             .hat = "xxxxxxxxxxxxxxxx", .openHat = "..x...x...x...x.", .crash = true};
    // Six hits spaced 3, 3 and 2 sixteenths, twice over; they meet the kick of both grooves at 0
    // and 6.
    const std::string bassDrive = "R..R..R.R..R..8.";

    // The sections add up to 66 bars, or 264 beats, about 92 seconds. `bars` matches the bars
    // written in the chords and melodies, so the four-bar hook is doubled under the eight-bar
    // verses; the " | " between keeps its last and first notes from running together. Sections
    // without a lead chart the counter or the drums instead. The bridge feels half as fast at the
    // same bpm because its snare falls only on beat three.
    song.sections = {
        {.name = "intro", .bars = 4, .chords = hookChords, .counter = hook, .pad = "x---------------",
         .bass = "R-------R-------", .drums = {.kick = "x...x...x...x...", .hat = "..x...x...x...x."}, .level = 2,
         .chart = ChartFeed::Counter},
        {.name = "verse", .bars = 8, .chords = verseChords, .lead = verse, .counter = hook + " | " + hook,
         .harmony = "..x...x...x...x.", .bass = bassDrive, .drums = drive, .level = 2, .chart = ChartFeed::Lead},
        {.name = "pre-chorus", .bars = 4, .chords = "C | D | Em | B7", .lead = pre, .harmony = "x.x.x.x.x.x.x.x.",
         .pad = "x---------------", .bass = "R.R.R.R.R.R.R.R.",
         .drums = {.kick = "x...x...x...x...", .snare = "....x.......x...", .hat = "x.x.x.x.x.x.x.x.",
                   .fill = "........ssssss.."},
         .level = 3, .chart = ChartFeed::CallResponse},
        {.name = "chorus", .bars = 8, .chords = chorusChords, .lead = chorus, .harmony = "x..x..x...x..x..",
         .pad = "x---------------", .bass = bassDrive, .drums = chorusDrums, .level = 3,
         .chart = ChartFeed::LeadAndBass, .special = true, .preview = true},
        {.name = "break", .bars = 4, .chords = "Em | C | G | D", .harmony = "..x.......x.....",
         .bass = "R.........R.....",
         .drums = {.kick = "x.........x.....", .snare = "....x.......x...", .hat = "x.xxx.xxx.xxx.xx",
                   .fill = "........sshhmmll"},
         .level = 3, .chart = ChartFeed::Drums},
        {.name = "second verse", .bars = 8, .chords = verseChords, .lead = verse, .counter = hook + " | " + hook,
         .harmony = "..x...x...x...x.", .pad = "x---------------", .bass = bassDrive, .drums = drive, .level = 2,
         .chart = ChartFeed::LeadAndKick},
        {.name = "chorus again", .bars = 8, .chords = chorusChords, .lead = chorus, .harmony = "x..x..x...x..x..",
         .pad = "x---------------", .bass = bassDrive,
         .drums = {.kick = "x.....x...x.....", .snare = "....x.......x...", .clap = "....x.......x...",
                   .hat = "xxxxxxxxxxxxxxxx", .openHat = "..x...x...x...x.", .fill = "........ssssss..",
                   .crash = true},
         .level = 3, .chart = ChartFeed::LeadAndBass, .special = true},
        {.name = "half-time bridge", .bars = 8, .chords = "Am | Em | C | D | Am | Em | C | B7",
         .lead = "E5w | B5w | C6h G5h | A5h F#5h | E5w | G5w | C6h E6h | D#6w", .harmony = "x-------x-------",
         .pad = "x---------------", .bass = "R-------R-------",
         .drums = {.kick = "x...............", .snare = "........x.......", .hat = "x...x...x...x...",
                   .fill = "........ssssssss"},
         .level = 2, .chart = ChartFeed::Lead},
        {.name = "last chorus", .bars = 8, .chords = chorusChords, .lead = lastChorus,
         .harmony = "x..x..x.x..x..x.", .pad = "x---------------",
         .bass = bassDrive, .drums = chorusDrums, .level = 4, .chart = ChartFeed::LeadAndBass, .special = true},
        {.name = "outro", .bars = 4, .chords = hookChords, .counter = hook, .pad = "x---------------",
         .bass = "R-------R-------", .drums = {.kick = "x...x...x...x...", .hat = "..x...x...x...x."}, .level = 2,
         .chart = ChartFeed::Counter},
        {.name = "ending", .bars = 2, .chords = "Em | .", .lead = "E6w rw", .counter = "B5w rw",
         .harmony = "x-------------------------------", .pad = "x-------------------------------",
         .bass = "R-------------------------------", .drums = {.crash = true}, .level = 3,
         .chart = ChartFeed::Lead, .special = true},
    };
    return song;
}

}  // namespace mivo::songs
