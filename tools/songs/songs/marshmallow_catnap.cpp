// "Marshmallow Catnap": the first song, the gentlest. 84 bpm in F major, a lullaby
// with a flute tune, electric piano, warm pad and brushes. The celesta hook opens
// and closes it; in the last chorus the bass walks on the left while the tune sings
// on the right.
// Chart: one note per beat at most for each cat, every half beat overall.

#include "songs/songs.h"

namespace mivo::songs {

// Fills in one Song and returns it by value. What is not set here, such as mix.gainDb and the
// volumes past index 1, keeps the default that Song gives it.
Song MarshmallowCatnap() {
    Song song;
    song.id = "marshmallow_catnap";
    song.title = "Marshmallow Catnap";
    song.bpm = 84;
    song.singleCat = true;
    song.unlockType = "Free";
    song.programs = {.lead = 73, .counter = 8, .harmony = 4, .pad = 89, .bass = 33,
                     .harmonyCenter = 62, .padCenter = 55, .bassLow = 29, .drumKit = 40, .harmonyRing = true};
    song.mix.volume[0] = 108;
    song.mix.volume[1] = 96;
    // A beat lasts 60000 / 84 = 714 ms, so the one-beat cat gap is longer than its 600 ms figure,
    // and the two-beat jump gap, 1429 ms, is longer than 1200. With minis off, the run gaps are
    // left at their defaults.
    song.rules = {.catGapBeats = 1, .catGapMs = 600, .jumpGapBeats = 2, .jumpGapMs = 1200, .anyGapBeats = 0.5,
                  .chords = false, .gridBeats = 1, .longMinBeats = 2, .minis = false, .specials = true};

    const std::string hookChords = "Fmaj7 | Dm7 | Bbmaj7 | C7sus4 C7";
    // Opens with a note on beat one, together with pad and bass, which Build's first-note test
    // needs. The last bar, F5 then E5, moves from the fourth to the third of C just as C7sus4
    // becomes C7.
    const std::string hook = "A5q C6q E5q F5q | D5q F5q A5h | Bb4q D5q F5q A5q | F5h E5h";
    const std::string verseChords = "F | C/E | Dm7 | Bbmaj7 | F | C/E | Gm7 | C7sus4 C7";
    const std::string chorusChords = "Bbmaj7 | C | Am7 | Dm7 | Gm7 | F/A | Bb C | F";
    // A dotted quarter and an eighth put notes at beats 0, 1.5, 2 and 3 of the bar, so the eighth
    // lies off the one-beat grid set in the rules.
    const std::string chorus =
        ">F5q. D5e F5q G5q | A5h G5h | >E5q. C5e E5q F5q | D5w | "
        ">D5q. Bb4e D5q E5q | F5h E5q C5q | D5q E5q F5q G5q | >F5w";
    const Groove brushes{.kick = "x.......x.......", .snare = "....x.......x...", .hat = "x.x.x.x.x.x.x.x."};
    // Shared by both choruses, so an edit changes both; brushes serves the bridge alone.
    const Groove lift{.kick = "x.....x.x.......", .snare = "....x.......x...", .hat = "x.x.x.x.x.x.x.x.",
                      .openHat = "..............x.", .fill = "........s.s.ssss", .crash = true};

    // 38 bars, about 109 s at 84 bpm without the lead-in. The last chorus sets counterProgram to 9
    // and the outro sets it to 8 again, the value in programs; keep the two together. In the
    // bridge the counter rests for three and a half bars, then enters while the lead holds E5.
    song.sections = {
        {.name = "intro", .bars = 4, .chords = hookChords, .counter = hook, .harmony = "x.......x.......",
         .pad = "x---------------", .bass = "R---------------", .drums = {.hat = "..x...x...x...x."}, .level = 1,
         .chart = ChartFeed::Counter},
        {.name = "verse", .bars = 8, .chords = verseChords,
         .lead = "A4q C5q F5q E5q | D5q. C5e C5h | D5q F5q A5q G5q | F5h. rq | "
                 "A4q C5q F5q E5q | G5q. F5e E5h | Bb4q D5q F5q D5q | C5h. rq",
         .harmony = "x.......x.......", .pad = "x---------------", .bass = "R-----5-R-------",
         .drums = {.kick = "x.......x.......", .snare = "....x.......x...", .hat = "x.x.x.x.x.x.x.x.",
                   .fill = "............s.ss"},
         .level = 2, .chart = ChartFeed::Lead},
        {.name = "chorus", .bars = 8, .chords = chorusChords, .lead = chorus, .harmony = "x...x...x...x...",
         .pad = "x---------------", .bass = "R-----R-5---5---", .drums = lift, .level = 3,
         .chart = ChartFeed::Lead, .special = true, .preview = true},
        {.name = "bridge", .bars = 4, .chords = "Dm Am | Bb F | Gm7 Dm | Csus4 C",
         .lead = "A5q. G5e E5q C5q | D5q. Bb4e C5h | Bb4q. C5e D5q F5q | F5h E5h",
         .counter = "rw | rw | rw | rh C6e Bb5e A5e G5e",
         .harmony = "x...x...x...x...", .pad = "x---------------", .bass = "R-------R-------", .drums = brushes,
         .level = 2, .chart = ChartFeed::CallResponse},
        {.name = "last chorus", .bars = 8, .chords = chorusChords, .lead = chorus,
         .counter = "D6h F6h | E6h G6h | E6h C6h | D6w | D6h Bb5h | C6h A5h | D6h E6h | F6w",
         .harmony = "x...x...x...x...", .pad = "x---------------", .bass = "R---R---5---R---", .drums = lift,
         .level = 3, .counterProgram = 9, .chart = ChartFeed::LeadAndBass, .special = true},
        {.name = "outro", .bars = 4, .chords = hookChords, .counter = hook, .harmony = "x.......x.......",
         .pad = "x---------------", .bass = "R---------------", .drums = {.hat = "..x...x...x...x."}, .level = 1,
         .counterProgram = 8, .chart = ChartFeed::Counter},
        {.name = "ending", .bars = 2, .chords = "F | .", .lead = "F5w rw", .counter = "A5w rw",
         .harmony = "x-------------------------------", .pad = "x-------------------------------",
         .bass = "R-------------------------------", .drums = {.crash = true}, .level = 2,
         .chart = ChartFeed::Lead, .special = true},
    };
    return song;
}

}  // namespace mivo::songs
