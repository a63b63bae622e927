// "Caramel Catwalk": 120 bpm in A minor, disco-funk for a cat on the runway. Alto
// sax tune, a brass riff, clavinet stabs, slap bass, four-on-the-floor kick with
// claps. Both cats work at once from here on: in the chorus the bass struts on the
// left while the sax sings on the right; in the last chorus the left cat takes the kick.

#include "songs/songs.h"

namespace mivo::songs {

// Builds the song as plain data for Arranger and ChartBuilder to work from. Tunes are text: pitch,
// octave and length (w, h, q, e, s, a dot adding half), r for a rest, | between bars. Drum, bass
// and harmony patterns take one character per sixteenth, 16 to a bar. A string shared by several
// sections is named first, so an edit reaches each of them.
Song CaramelCatwalk() {
    Song song;
    // Names the output files and fills id, fileData, cover and the audio path in the song lists,
    // so changing it renames all of them.
    song.id = "caramel_catwalk";
    song.title = "Caramel Catwalk";
    song.bpm = 120;
    song.singleCat = true;
    song.unlockType = "Free";
    song.programs = {.lead = 65, .counter = 61, .harmony = 7, .pad = 50, .bass = 36,
                     .harmonyCenter = 62, .padCenter = 57, .bassLow = 28, .drumKit = 0};
    song.mix.gainDb = -2.5;
    song.mix.volume[0] = 104;
    song.mix.volume[1] = 84;
    song.mix.volume[2] = 70;
    song.mix.volume[3] = 50;
    song.mix.volume[4] = 100;
    // At 120 bpm a beat lasts 500 ms, so half a beat is 250 ms against catGapMs 240, and a full
    // beat is 500 ms against jumpGapMs 450. The beat figures are the longer ones here; above 125
    // bpm half a beat would drop under 240 ms.
    song.rules = {.catGapBeats = 0.5, .catGapMs = 240, .jumpGapBeats = 1, .jumpGapMs = 450, .anyGapBeats = 0,
                  .chords = true, .gridBeats = 0.5, .longMinBeats = 1.5, .minis = true, .runGapBeats = 0.5,
                  .runGapMs = 200, .specials = true};

    // Four bars, as the intro and outro need. It starts with a note and not a rest because kick
    // and bass also start on beat one, and Build fails when the first chart note is over 0.5 ms
    // from the first music note.
    const std::string riff =
        "A4e rs A4s C5e D5e E5s rs G5e E5e re | F#5e rs F#5s A5e F#5e E5s rs D5e C5e re | "
        "A4e rs A4s C5e D5e E5s rs G5e E5e re | F#5e rs F#5s A5e B5e C6e B5e A5e G5e";
    // In the last bar the tune holds A5 over E7sus4 and then G#5 over E7, resolving as the chord
    // does, so change both together.
    const std::string verse =
        "rq E5e G5e A5q G5e E5e | F#5q. E5e D5h | rq E5e G5e A5q C6q | B5e A5e F#5e A5e rh | "
        "C6q. A5e G5q A5q | G5q. E5e D5q E5q | F5q. D5e C5q D5q | A5h G#5h";
    const std::string pre = "A5e A5e A5e G5e A5q C6q | B5e B5e B5e A5e B5q D6q | E6q D6q C6q B5q | A5q F5q G#5q B5q";
    const std::string chorusChords = "Fmaj7 | G | Em7 | Am7 | Dm7 | G | C E7 | Am7";
    // Used by both choruses. Bar 7 follows its split chord bar: E5 G5 over C, then G#5 B5 over E7.
    const std::string chorus =
        ">A5q. G5e A5q C6q | B5q. A5e G5h | >G5q. E5e G5q B5q | A5h. rq | "
        ">F5q. E5e F5q A5q | G5q. F5e D5h | E5q G5q G#5q B5q | >A5w";
    const Groove disco{.kick = "x...x...x...x...", .clap = "....x.......x...", .hat = "x.x.x.x.x.x.x.x.",
                       .openHat = "..x.......x....."};
    const Groove chorusDrums{.kick = "x...x...x...x...", .snare = "....x.......x...", .clap = "....x.......x...",
                             .hat = "xoxoxoxoxoxoxoxo", .openHat = "..x...x...x...x.", .crash = true};

    // Play order, 46 bars: 92 s at 120 bpm before any lead-in. C++20 wants the fields named in the
    // order their struct declares them. The chart feed names a part the section has: the intro has
    // no lead and uses Counter, the break has neither tune and uses Drums. The ending's
    // 32-character patterns span its two bars, like its A5w rw.
    song.sections = {
        {.name = "intro", .bars = 4, .chords = "Am7 | D9 | Am7 | D9", .counter = riff, .harmony = "..x..x....x..x..",
         .bass = "R..R..8.R..R..5.", .drums = {.kick = "x...x...x...x...", .openHat = "..x...x...x...x."},
         .level = 2, .chart = ChartFeed::Counter},
        {.name = "verse", .bars = 8, .chords = "Am7 | D9 | Am7 | D9 | Fmaj7 | Em7 | Dm7 | E7sus4 E7", .lead = verse,
         .harmony = "..x..x....x..x..", .bass = "R..R..8.R..R..5.",
         .drums = {.kick = "x...x...x...x...", .clap = "....x.......x...", .hat = "x.x.x.x.x.x.x.x.",
                   .openHat = "..x.......x.....", .fill = "........ssss.s.."},
         .level = 2, .chart = ChartFeed::Lead},
        {.name = "pre-chorus", .bars = 4, .chords = "Fmaj7 | G | Em7 Am7 | Dm7 E7", .lead = pre,
         .harmony = "x.x.x.x.x.x.x.x.", .pad = "x---------------", .bass = "R.R.R.R.R.R.R.R.",
         .drums = {.kick = "x...x...x...x...", .clap = "....x.......x...", .hat = "x.x.x.x.x.x.x.x.",
                   .perc = "..x...x...x...x.", .fill = "........ssssss.."},
         .level = 3, .chart = ChartFeed::CallResponse},
        {.name = "chorus", .bars = 8, .chords = chorusChords, .lead = chorus, .harmony = "x..x..x.x..x..x.",
         .pad = "x---------------", .bass = "R..R..8.R..R..5.", .drums = chorusDrums, .level = 3,
         .chart = ChartFeed::LeadAndBass, .special = true, .preview = true},
        {.name = "break", .bars = 4, .chords = "Dm7 | Em7 | Fmaj7 | G", .harmony = "..x..x....x..x..",
         .bass = "R..R..R.R..R..5.",
         .drums = {.kick = "x..x..x...x..x..", .clap = "....x.......x...", .hat = "x.x.x.x.x.x.x.x.",
                   .fill = "........sshhmmll"},
         .level = 2, .chart = ChartFeed::Drums},
        {.name = "brass build", .bars = 4, .chords = "Dm7 | Em7 | Fmaj7 | E7sus4 E7",
         .counter = "D5e rs D5s F5e A5e rs A5s G5e F5e re | E5e rs E5s G5e B5e rs B5s A5e G5e re | "
                    "F5e rs F5s A5e C6e rs C6s B5e A5e re | E5q A5q G#5q B5q",
         .harmony = "x.x.x.x.x.x.x.x.", .pad = "x---------------", .bass = "R.R.R.R.R.R.R.R.",
         .drums = {.kick = "x...x...x...x...", .snare = "....x.......x...", .hat = "x.x.x.x.x.x.x.x.",
                   .fill = "........ssssss.."},
         .level = 3, .chart = ChartFeed::Counter},
        {.name = "last chorus", .bars = 8, .chords = chorusChords, .lead = chorus,
         .counter = "F5w | G5w | E5w | E5w | F5w | G5w | E5h G#5h | A5w", .harmony = "x..x..x.x..x..x.",
         .pad = "x---------------", .bass = "R..R..8.R..R..5.", .drums = chorusDrums, .level = 4,
         .chart = ChartFeed::LeadAndKick, .special = true},
        {.name = "outro", .bars = 4, .chords = "Am7 | D9 | Am7 | D9", .counter = riff, .harmony = "..x..x....x..x..",
         .bass = "R..R..8.R..R..5.", .drums = disco, .level = 2, .chart = ChartFeed::Counter},
        {.name = "ending", .bars = 2, .chords = "Am7 | .", .lead = "A5w rw", .counter = "E5w rw",
         .harmony = "x-------------------------------", .pad = "x-------------------------------",
         .bass = "R-------------------------------", .drums = {.crash = true}, .level = 3,
         .chart = ChartFeed::Lead, .special = true},
    };
    return song;
}

}  // namespace mivo::songs
