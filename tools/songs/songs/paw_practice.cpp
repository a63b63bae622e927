// "Paw Practice": the tutorial. 80 bpm in C major, a celesta tune over harp and
// strings. Four bars for the left paw alone, four for the right, then the tune hops
// from side to side; one note every two beats (1.5 s), a held note closing each phrase.

#include "songs/songs.h"

namespace mivo::songs {

Song PawPractice() {
    Song song;
    song.id = "paw_practice";
    song.title = "Paw Practice";
    song.bpm = 80;
    song.tutorial = true;
    song.singleCat = true;
    song.unlockType = "Free";
    song.programs = {.lead = 8, .counter = 0, .harmony = 46, .pad = 48, .bass = 32,
                     .harmonyCenter = 60, .padCenter = 57, .bassLow = 33};
    song.mix.gainDb = 5;
    song.mix.volume[0] = 110;
    song.rules = {.catGapBeats = 2, .catGapMs = 1000, .jumpGapBeats = 2, .jumpGapMs = 1400, .anyGapBeats = 2,
                  .chords = false, .gridBeats = 2, .longMinBeats = 4, .minis = false, .specials = false};

    const Groove soft{.kick = "x.......x.......", .perc = "..x...x...x...x.", .percNote = 70};
    const std::string harp = "0-1-2-1-3-2-1-2-";
    song.sections = {
        {.name = "left paw", .bars = 4, .chords = "C | Am | F | G",
         .lead = "G4h C5h | E5h D5h | C5h A4h | B4w",
         .harmony = harp, .pad = "x---------------", .bass = "R-------5-------", .drums = soft, .level = 3,
         .chart = ChartFeed::LeadLeft, .preview = true},
        {.name = "right paw", .bars = 4, .chords = "F | C/E | Dm | G",
         .lead = "A4h C5h | G5h E5h | F5h D5h | B4w",
         .harmony = harp, .pad = "x---------------", .bass = "R-------5-------", .drums = soft, .level = 3,
         .chart = ChartFeed::LeadRight},
        {.name = "both paws", .bars = 3, .chords = "C | Am | Dm G7",
         .lead = "C5h G5h | A4h E5h | B4h F5h",
         .harmony = harp, .pad = "x---------------", .bass = "R-------5-------",
         .drums = {.kick = "x.......x.......", .snare = "....x.......x...", .perc = "..x...x...x...x.", .percNote = 70},
         .level = 3, .chart = ChartFeed::Lead},
        {.name = "bow", .bars = 2, .chords = "C | .",
         .lead = "C5w rw", .harmony = "0-1-2-3-4-5-6-7-x---------------",
         .pad = "x-------------------------------", .bass = "R-------------------------------",
         .drums = {.kick = "x...............................", .perc = "x..............................."}, .level = 1,
         .chart = ChartFeed::Lead},
    };
    return song;
}

}  // namespace mivo::songs
