// "Mochi's Moon Parade": a march in D major whose tempo moves with the story. A
// glockenspiel fanfare at 126 bpm, trumpet verses at 138, the chorus at 144; then the
// parade stops to look at the moon (104 bpm, flute and celesta, softly), hurries back
// with a snare roll that speeds up through one bar, and marches the last chorus a tone
// higher at 150 before slowing down to the final chord.

#include "songs/songs.h"

namespace mivo::songs {

// A section can set bpm for its start and endBpm for a change of speed within it. The tunes and
// chords are all written in D major, and transpose raises the sections that sound higher.
Song MochiMoonParade() {
    Song song;
    song.id = "mochi_moon_parade";
    song.title = "Mochi's Moon Parade";
    song.bpm = 126;
    song.singleCat = true;
    song.unlockType = "Currency";
    song.programs = {.lead = 56, .counter = 9, .harmony = 61, .pad = 48, .bass = 58,
                     .harmonyCenter = 62, .padCenter = 57, .bassLow = 29, .drumKit = 0};
    // Plus 1.5 dB is about 1.19 times the amplitude, which leaves less room below full scale;
    // song_tool check fails on clipped samples.
    song.mix.gainDb = 1.5;
    song.mix.volume[0] = 100;
    song.mix.volume[1] = 92;
    song.mix.volume[2] = 66;
    song.mix.volume[3] = 56;
    song.mix.volume[4] = 100;
    // The millisecond figures meet the beat figures at the fastest tempo: at 150 bpm a beat is 400
    // ms, so half a beat equals catGapMs 200 and a full beat equals jumpGapMs 400. At a higher
    // tempo the beat gaps would be shorter than these limits.
    song.rules = {.catGapBeats = 0.5, .catGapMs = 200, .jumpGapBeats = 1, .jumpGapMs = 400, .anyGapBeats = 0,
                  .chords = true, .gridBeats = 0.5, .longMinBeats = 1.5, .minis = true, .runGapBeats = 0.5,
                  .runGapMs = 180, .specials = true};

    const std::string fanfareChords = "D | G D/F# | Em7 A7 | D";
    // The dotted rhythm puts notes at beats 0, 0.75, 1 and 1.75. Each sixteenth comes 0.25 beat
    // before the next note, 119 ms at 126 bpm, which is under the 200 ms cat gap and off the
    // half-beat grid. The two literals join into one string, so the bar sign ending the first must
    // stay.
    const std::string fanfare = "A5e. A5s D6e. D6s F#6q D6q | E6e. D6s B5q A5e. A5s D6q | "
                                "B5e. B5s G5q C#6e. C#6s E6q | D6q A5q D6h";
    const std::string verseChords = "D | A/C# | Bm | F#m | G | D/F# | Em7 | A7";
    // Bars 4 and 8 end in a quarter rest, where the second verse's counter plays its answers;
    // moving a rest means moving those notes too.
    const std::string verse = "F#5q. E5e D5q F#5q | A5q. G5e E5h | D5q. C#5e B4q D5q | C#5h. rq | "
                              "B4q. C#5e D5q G5q | F#5q. E5e D5q A5q | G5q F#5q E5q D5q | E5h. rq";
    const std::string chorusChords = "G | A | F#m7 | Bm7 | Em7 | A7 | D | D";
    // The last chorus plays this same text with transpose 2, so D6, pitch 86, sounds as E6, pitch
    // 88.
    const std::string chorus = ">B5q. A5e B5q D6q | C#6q. B5e A5h | >A5q. F#5e A5q C#6q | B5h. rq | "
                               ">G5q. F#5e G5q B5q | A5q. G5e E5q C#5q | D5q F#5q A5q D6q | >D6h. rq";
    const Groove march{.kick = "x.......x.......", .snare = "....x..x....x.x.", .hat = "x.x.x.x.x.x.x.x."};
    const Groove chorusDrums{.kick = "x...x...x...x...", .snare = "....x.......x..x", .ride = "x.x.x.x.x.x.x.x.",
                             .fill = "............ss..", .crash = true};
    // Hits on beats 2 and 4, between the bass notes that the verses place on beats 1 and 3.
    const std::string oomPah = "....x.......x...";

    // 58 bars. The moon section goes from 104 to 150 bpm and no later section sets bpm, so the
    // last chorus depends on that endBpm. The moon ends on B7, the dominant of E, the key in which
    // the last three sections sound; each of them sets transpose itself. The second verse and the
    // moon change programs, and the sections after them set 56, 9 and 61 again, the values in
    // programs.
    song.sections = {
        {.name = "fanfare", .bars = 4, .chords = fanfareChords, .counter = fanfare, .harmony = "x.......x.......",
         .bass = "R.......5.......", .drums = {.kick = "x.......x.......", .snare = "x...x.x.x...x.xx"}, .level = 2,
         .chart = ChartFeed::Counter},
        {.name = "verse", .bars = 8, .chords = verseChords, .lead = verse, .harmony = oomPah,
         .bass = "R.......5.......", .drums = march, .level = 2, .bpm = 138, .chart = ChartFeed::LeadAndKick},
        {.name = "chorus", .bars = 8, .chords = chorusChords, .lead = chorus, .harmony = "x...x...x...x...",
         .pad = "x---------------", .bass = "R...5...R...5...", .drums = chorusDrums, .level = 3, .bpm = 144,
         .chart = ChartFeed::LeadAndBass, .special = true, .preview = true},
        {.name = "second verse", .bars = 8, .chords = verseChords, .lead = verse,
         .counter = "rw | rh. A6e G6e | rw | rh. C#6e D6e | rw | rh. A6e B6e | rw | rh A6e G6e F#6e E6e",
         .harmony = oomPah, .bass = "R.......5.......", .drums = march, .level = 2, .leadProgram = 71,
         .counterProgram = 72, .chart = ChartFeed::CallResponse},
        {.name = "chorus again", .bars = 8, .chords = chorusChords, .lead = chorus, .harmony = "x...x...x...x...",
         .pad = "x---------------", .bass = "R...5...R...5...", .drums = chorusDrums, .level = 3,
         .leadProgram = 56, .counterProgram = 9, .chart = ChartFeed::LeadAndKick, .special = true},
        {.name = "moon", .bars = 8, .chords = "Bm | G | D | A | Bm | G | Em7 | B7",
         .lead = "F#5h D5q B4q | D5h. G5q | F#5h A5q F#5q | E5w | F#5h B5q A5q | G5h. D5q | E5q F#5q G5q B5q | "
                 "D#5q F#5q A5q B5q",
         .harmony = "0-1-2-1-3-2-1-2-", .pad = "x---------------", .bass = "R---------------",
         .drums = {.perc = "x...............", .percNote = 81, .fill = "........ssssssss"}, .level = 1,
         .leadProgram = 73, .harmonyProgram = 8, .bpm = 104, .endBpm = 150, .chart = ChartFeed::CallResponse},
        {.name = "last chorus", .bars = 8, .chords = chorusChords, .lead = chorus,
         .counter = "D6h B5h | E6h C#6h | C#6h E6h | D6w | B5h D6h | C#6h E6h | F#6h A6h | F#6h. rq",
         .harmony = "x...x...x...x...", .pad = "x---------------", .bass = "R...5...R...5...",
         .drums = {.kick = "x...x...x...x...", .snare = "....x.......x..x", .ride = "x.x.x.x.x.x.x.x.",
                   .perc = "..x...x...x...x.", .crash = true},
         .level = 4, .leadProgram = 56, .counterProgram = 9, .harmonyProgram = 61, .transpose = 2,
         .chart = ChartFeed::LeadAndBass, .special = true},
        {.name = "outro", .bars = 4, .chords = fanfareChords, .counter = fanfare, .harmony = "x.......x.......",
         .bass = "R.......5.......", .drums = march, .level = 2, .endBpm = 116, .transpose = 2,
         .chart = ChartFeed::Counter},
        {.name = "ending", .bars = 2, .chords = "D | .", .lead = "D6w rw", .counter = "A5w rw",
         .harmony = "x-------------------------------", .pad = "x-------------------------------",
         .bass = "R-------------------------------", .drums = {.crash = true}, .level = 3, .transpose = 2,
         .chart = ChartFeed::Lead, .special = true},
    };
    return song;
}

}  // namespace mivo::songs
