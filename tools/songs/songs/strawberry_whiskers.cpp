// "Strawberry Whiskers": 100 bpm in G major, a bouncy pop tune. Ocarina melody,
// marimba hook, pizzicato off-beat stabs, picked bass and claps. The drum break in the
// middle puts the kick under the left cat and the claps under the right one, and the
// first mini notes of the set come with its tom fill.

#include "songs/songs.h"

namespace mivo::songs {

// `hook` serves the intro and outro, `pre` both climbs, and `chorus` both choruses, so an edit to
// one of them changes two sections.
Song StrawberryWhiskers() {
    Song song;
    song.id = "strawberry_whiskers";
    song.title = "Strawberry Whiskers";
    song.bpm = 100;
    song.unlockType = "Ads";
    // General MIDI programs counted from zero: 79 is the ocarina, 12 the marimba, 45 the pizzicato
    // strings and 34 the picked bass.
    song.programs = {.lead = 79, .counter = 12, .harmony = 45, .pad = 48, .bass = 34,
                     .harmonyCenter = 64, .padCenter = 59, .bassLow = 31, .drumKit = 0};
    song.mix.volume[0] = 112;
    song.mix.volume[1] = 100;
    song.mix.volume[2] = 76;
    song.mix.volume[3] = 54;
    // A beat lasts 600 ms at 100 bpm, so each millisecond gap is a little shorter than its partner
    // in beats: 500 against 600, 850 against 900 and 280 against 300. Raising the tempo past about
    // 106 bpm turns this round for the jump gap first, since 1.5 beats then take less than 850 ms.
    song.rules = {.catGapBeats = 1, .catGapMs = 500, .jumpGapBeats = 1.5, .jumpGapMs = 850, .anyGapBeats = 0.5,
                  .chords = false, .gridBeats = 0.5, .longMinBeats = 2, .minis = true, .runGapBeats = 0.5,
                  .runGapMs = 280, .specials = true};

    const std::string hookChords = "G | Em | C | D";
    // The first half of each bar spells out its chord in eighths, such as G B D over G and E G B
    // over Em, so these notes and `hookChords` have to change together.
    const std::string hook =
        "G5e B5e D6e B5e G5q D5q | E5e G5e B5e G5e E5q B4q | C5e E5e G5e E5e C6q B5q | A5e F#5e D5e F#5e A5q rq";
    // Bars five and six repeat one and two, except that the held D5 is split into D5 and A5 to
    // lead on.
    const std::string verse =
        "D5e G5e A5e B5e rq G5q | A5e B5e A5e F#5e D5h | E5e G5e A5e B5e rq D6q | B5e A5e G5e E5e G5h | "
        "D5e G5e A5e B5e rq G5q | A5e B5e A5e F#5e D5q A5q | G5q. E5e C5q E5q | F#5h. rq";
    // In the two bars with two chords the melody changes chord at the middle: B F# over Bm7, then
    // G E over Em7.
    const std::string pre = "E5q G5e A5e C6q B5q | A5q F#5e G5e A5q D6q | B5q F#5q G5q E5q | A5q C6q B5e A5e F#5q";
    const std::string chorusChords = "G | D | Em | C | G | D | C D | G";
    const std::string chorus =
        ">D6q B5e G5e rq A5e B5e | A5q. F#5e D5h | >E6q B5e G5e rq A5e B5e | C6q. B5e G5h | "
        ">D6q B5e G5e rq A5e B5e | A5q. F#5e A5q D6q | C6e B5e A5e G5e A5e B5e C6e A5e | >G5w";
    const Groove verseDrums{.kick = "x.......x.x.....", .snare = "....x.......x...", .hat = "x.x.x.x.x.x.x.x."};
    // There is no hat pattern here; `perc` keeps the eighths going instead. The fill stops before
    // beat four, as do the other fills in this song.
    const Groove chorusDrums{.kick = "x.....x.x.......", .snare = "....x.......x...", .clap = "....x.......x...",
                             .openHat = "..x...x...x...x.", .perc = "x.x.x.x.x.x.x.x.", .fill = "........ssss....",
                             .crash = true};
    // Steps 2, 6, 10 and 14 of sixteen, halfway between the beats, where the chorus open hat also
    // plays.
    const std::string stabs = "..x...x...x...x.";

    // The sections add up to 46 bars, or 184 beats, about 110 seconds. The break's counter rests
    // for three and a half bars, then climbs A5 B5 C6 D6 into the E6 that opens the counter of
    // "climb again", which stays above the lead throughout. Both climbs spell out their chords, so
    // change them together with `pre`. In the last chorus the bass thins out to one hit per beat,
    // the same spacing as `catGapBeats`, while the chart takes in the bass as well as the lead.
    song.sections = {
        {.name = "intro", .bars = 4, .chords = hookChords, .counter = hook, .harmony = stabs,
         .bass = "R.......R.......", .drums = {.hat = "x.x.x.x.x.x.x.x.", .fill = "........ssss...."}, .level = 1,
         .chart = ChartFeed::Counter},
        {.name = "verse", .bars = 8, .chords = "G | D/F# | Em7 | C | G | D/F# | C | D", .lead = verse,
         .harmony = stabs, .bass = "R...R.5.R...5.R.", .drums = verseDrums, .level = 2, .chart = ChartFeed::Lead},
        {.name = "climb", .bars = 4, .chords = "C | D | Bm7 Em7 | Am7 D", .lead = pre, .harmony = "x.x.x.x.x.x.x.x.",
         .pad = "x---------------", .bass = "R.R.R.R.R.R.R.R.",
         .drums = {.kick = "x...x...x...x...", .snare = "....x.......x...", .hat = "x.x.x.x.x.x.x.x.",
                   .fill = "......ssssss...."},
         .level = 2, .chart = ChartFeed::CallResponse},
        {.name = "chorus", .bars = 8, .chords = chorusChords, .lead = chorus, .harmony = stabs,
         .pad = "x---------------", .bass = "R.R.5.R.R.R.5.8.", .drums = chorusDrums, .level = 3,
         .chart = ChartFeed::Lead, .special = true, .preview = true},
        {.name = "break", .bars = 4, .chords = "Em | C | G | D",
         .counter = "rw | rw | rw | rh A5e B5e C6e D6e", .harmony = "..x.......x.....",
         .bass = "R..R..R.R..R..5.",
         .drums = {.kick = "x..x..x...x..x..", .snare = "....x.......x...", .clap = "....x.......x...",
                   .hat = "x.x.x.x.x.x.x.x.", .fill = "....sssshhmm...."},
         .level = 2, .chart = ChartFeed::Drums},
        {.name = "climb again", .bars = 4, .chords = "C | D | Bm7 Em7 | Am7 D", .lead = pre,
         .counter = "E6h G6h | F#6h A6h | F#6h G6h | A6h F#6h", .harmony = "x.x.x.x.x.x.x.x.",
         .pad = "x---------------", .bass = "R.R.R.R.R.R.R.R.",
         .drums = {.kick = "x...x...x...x...", .snare = "....x.......x...", .hat = "x.x.x.x.x.x.x.x.",
                   .fill = "....ssssssss...."},
         .level = 3, .chart = ChartFeed::CallResponse},
        {.name = "last chorus", .bars = 8, .chords = chorusChords, .lead = chorus,
         .counter = "B5h D6h | A5h F#5h | B5h G5h | E5h G5h | B5h D6h | A5h F#5h | E5h F#5h | G5w",
         .harmony = stabs, .pad = "x---------------", .bass = "R...R...R...R...", .drums = chorusDrums,
         .level = 3, .chart = ChartFeed::LeadAndBass, .special = true},
        {.name = "outro", .bars = 4, .chords = hookChords, .counter = hook, .harmony = stabs,
         .bass = "R.......R.......", .drums = {.hat = "x.x.x.x.x.x.x.x."}, .level = 1, .chart = ChartFeed::Counter},
        {.name = "ending", .bars = 2, .chords = "G | .", .lead = "G5w rw", .counter = "G5q B5q D6q G6q rw",
         .harmony = "x-------------------------------", .pad = "x-------------------------------",
         .bass = "R-------------------------------", .drums = {.crash = true}, .level = 2,
         .chart = ChartFeed::Lead, .special = true},
    };
    return song;
}

}  // namespace mivo::songs
