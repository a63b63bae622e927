/*
 * Turns a song description into a time-ordered list of notes with tempo changes, program changes
 * and section boundaries. Sections are worked through in order, each appending its melodies,
 * chords, bass and drums to one shared score. Start tick, tempo, current programs and the last
 * chord voicings carry over from one section to the next, so the order matters. Notes are sorted
 * once all sections are in, and overlapping repeats of a key are then shortened, which relies on
 * that sort. Bad input ends in an exception, not a partial score.
 */
#include "arranger.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>

#include "notation.h"

namespace mivo::songs {
namespace {

constexpr std::uint32_t kStep = kTicksPerQuarter / 4;  // patterns count in sixteenths

// General MIDI percussion keys.
constexpr int kKick = 36;
constexpr int kSnare = 38;
constexpr int kClap = 39;
constexpr int kClosedHat = 42;
constexpr int kOpenHat = 46;
constexpr int kRide = 51;
constexpr int kCrash = 49;
constexpr int kHighTom = 50;
constexpr int kMidTom = 47;
constexpr int kLowTom = 43;

// Levels outside 0..4 use the nearest end of the table, so level 7 gives 104 and level -1 gives
// 46.
int BaseVelocity(int level) {
    static const int kByLevel[5] = {46, 62, 76, 90, 104};
    return kByLevel[std::clamp(level, 0, 4)];
}

// -3..3, fixed per note: keeps repeated patterns from sounding stamped.
int Humanize(std::uint32_t tick, int pitch, Voice voice) {
    // A hash of tick, pitch and voice stands in for a random generator, so the same song always
    // gives the same velocities. The arithmetic is unsigned because it is meant to wrap around.
    std::uint32_t h = tick * 2654435761u ^ static_cast<std::uint32_t>(pitch) * 40503u ^
                      static_cast<std::uint32_t>(voice) * 97u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<int>(h % 7u) - 3;
}

// The floor is 1 because a MIDI note-on with velocity 0 means note-off.
int ClampVelocity(int v) { return std::clamp(v, 1, 127); }

// The chord's pitch classes, at most four (a five-note chord drops its fifth).
std::vector<int> ChordTones(const Chord& chord, int transpose) {
    std::vector<int> intervals = chord.intervals;
    if (intervals.size() > 4) intervals.erase(std::remove(intervals.begin(), intervals.end(), 7), intervals.end());
    std::vector<int> tones;
    for (int i : intervals) {
        // The second modulo is needed because % keeps the sign in C++: root 0, interval 0 and
        // transpose -3 give -3, then 9. Pitch classes that occur twice are kept once, in order of
        // first appearance.
        const int pc = ((chord.root + i + transpose) % 12 + 12) % 12;
        if (std::find(tones.begin(), tones.end(), pc) == tones.end()) tones.push_back(pc);
    }
    return tones;
}

// Close voicings near `center` that move as little as possible from the last one.
class Voicer {
public:
    explicit Voicer(int center) : m_center(center) {}

    // Tries each rotation of the tones as the lowest note and keeps the cheapest; on a tie the
    // earlier rotation wins. With center 60 and tones 0, 4, 7 the candidates are 60 64 67, 52 55
    // 60 and 55 60 64. On a first call the last one wins, its mean being 59.67. Each call replaces
    // the remembered voicing, so call it once per chord, in playing order.
    std::vector<int> Next(const Chord& chord, int transpose) {
        const std::vector<int> tones = ChordTones(chord, transpose);
        std::vector<int> best;
        double bestScore = 1e9;
        for (std::size_t r = 0; r < tones.size(); ++r) {
            std::vector<int> pitches;
            for (std::size_t i = 0; i < tones.size(); ++i) {
                const int pc = tones[(r + i) % tones.size()];
                int pitch;
                if (pitches.empty()) {
                    // The lowest note is the first match at or above eight semitones below the
                    // center, so that the chord as a whole sits around the center, not above it.
                    pitch = m_center - 8;
                    while (((pitch % 12) + 12) % 12 != pc) ++pitch;
                } else {
                    pitch = pitches.back() + 1;
                    while (pitch % 12 != pc) ++pitch;
                }
                pitches.push_back(pitch);
            }
            double mean = 0;
            for (int p : pitches) mean += p;
            mean /= static_cast<double>(pitches.size());
            // Distance from the center weighs little beside movement, but it stops a long
            // progression from drifting away. After 55 60 64, tones 5, 9, 0 score 11 as 53 57 60,
            // about 3.4 as 57 60 65 and over 15 as 60 65 69, so the middle one is chosen.
            double score = std::abs(mean - m_center) * 0.6;
            if (m_previous.size() == pitches.size()) {
                for (std::size_t i = 0; i < pitches.size(); ++i) score += std::abs(pitches[i] - m_previous[i]);
            } else {
                // With no earlier voicing, or one of another size, notes cannot be paired up, so
                // closeness to the center decides alone.
                score += std::abs(mean - m_center) * 2.0;
            }
            if (score < bestScore) {
                bestScore = score;
                best = pitches;
            }
        }
        m_previous = best;
        return best;
    }

private:
    int m_center;
    std::vector<int> m_previous;
};

// Writes one section's notes into the score. An instance serves a single section, while the
// voicers belong to the caller and outlive it, so chords also move smoothly across section
// borders.
class SectionArranger {
public:
    SectionArranger(const Song& song, Score& score, int index, std::uint32_t start, Voicer& harmonyVoicer,
                    Voicer& padVoicer)
        : m_song(song),
          m_section(song.sections[static_cast<std::size_t>(index)]),
          m_score(score),
          m_index(index),
          m_start(start),
          m_length(static_cast<std::uint32_t>(m_section.bars) * score.ticksPerBar),
          m_stepsPerBar(score.ticksPerBar / kStep),
          m_harmonyVoicer(harmonyVoicer),
          m_padVoicer(padVoicer) {}

    void Arrange() {
        // Must come before the pattern parts below, which look up their chords here. A section
        // without chords can still have melodies and drums.
        if (!m_section.chords.empty()) m_chords = ParseChords(m_section.chords, m_section.bars, m_score.ticksPerBar);
        // The last argument sets the balance between parts. At level 2 the base is 76, so lead
        // starts from 76, counter from 68, harmony from 66 and pad from 58.
        Melody(m_section.lead, Voice::Lead, 0);
        Melody(m_section.counter, Voice::Counter, -8);
        Chords(m_section.harmony, Voice::Harmony, m_harmonyVoicer, -10);
        Chords(m_section.pad, Voice::Pad, m_padVoicer, -18);
        Bass();
        Drums();
    }

private:
    void Add(std::uint32_t tick, std::uint32_t length, Voice voice, int pitch, int velocity, bool accent,
             DrumRole role = DrumRole::None) {
        if (pitch < 0 || pitch > 127) Fail("pitch " + std::to_string(pitch) + " out of range");
        // The first hit on a drum key at a tick wins and later ones are dropped silently, so the
        // order in which Drums() adds its layers decides which velocity and role survive.
        if (voice == Voice::Drums && !m_drumHits.insert({tick, pitch}).second) return;
        ScoreNote note;
        note.tick = tick;
        note.length = std::max<std::uint32_t>(length, 1);
        note.voice = voice;
        note.pitch = pitch;
        note.velocity = ClampVelocity(velocity + Humanize(tick, pitch, voice));
        note.section = m_index;
        note.level = m_section.level;
        note.accent = accent;
        note.role = role;
        m_score.notes.push_back(note);
    }

    // Being noreturn lets ChordAt() end in a call to it without returning a reference.
    [[noreturn]] void Fail(const std::string& what) const {
        throw std::runtime_error(m_song.id + ", section \"" + m_section.name + "\": " + what);
    }

    bool OnBarStart(std::uint32_t offset) const { return offset % m_score.ticksPerBar == 0; }

    void Melody(const std::string& text, Voice voice, int velocityOffset) {
        if (text.empty()) return;
        std::vector<MelodyNote> notes;
        // Parser errors are rethrown through Fail() so that the message names the song and
        // section.
        try {
            notes = ParseMelody(text, kTicksPerQuarter, m_score.ticksPerBar);
        } catch (const std::exception& e) {
            Fail(e.what());
        }
        const int base = BaseVelocity(m_section.level) + velocityOffset;
        for (const MelodyNote& n : notes) {
            // Ending exactly on the section's last tick is allowed.
            if (n.offset + n.length > m_length) Fail("melody runs past the section's end");
            const int velocity = base + (n.accent ? 14 : 0) + (OnBarStart(n.offset) ? 5 : 0);
            Add(m_start + n.offset, n.length, voice, n.pitch + m_section.transpose, velocity, n.accent);
        }
    }

    const ChordSpan& ChordAt(std::uint32_t offset) const {
        for (const ChordSpan& span : m_chords) {
            if (offset >= span.offset && offset < span.offset + span.length) return span;
        }
        Fail("no chord at tick offset " + std::to_string(offset));
    }

    // Calls play(offset, length, chordSpan) for each note a pattern strikes: a note held
    // with '-' is struck again where the chord changes under it.
    template <typename Play>
    void Walk(const std::string& pattern, Play play) {
        if (m_chords.empty()) Fail("a pattern needs chords");
        const std::uint32_t steps = m_length / kStep;
        for (std::uint32_t s = 0; s < steps; ++s) {
            const char c = pattern[s % pattern.size()];
            if (c == '-' || c == '.') continue;
            std::uint32_t end = s + 1;
            while (end < steps && pattern[end % pattern.size()] == '-') ++end;
            std::uint32_t from = s * kStep;
            const std::uint32_t to = end * kStep;
            // Splits a held note at chord borders. A note struck at step 12 and held up to step
            // 20, with a new chord at step 16, is played as two notes of four steps.
            while (from < to) {
                const ChordSpan& span = ChordAt(from);
                const std::uint32_t pieceEnd = std::min(to, span.offset + span.length);
                play(c, from, pieceEnd - from, span);
                from = pieceEnd;
            }
        }
    }

    void Chords(const std::string& pattern, Voice voice, Voicer& voicer, int velocityOffset) {
        if (pattern.empty()) return;
        const int base = BaseVelocity(m_section.level) + velocityOffset;
        const ChordSpan* voiced = nullptr;
        std::vector<int> pitches;
        Walk(pattern, [&](char c, std::uint32_t offset, std::uint32_t length, const ChordSpan& span) {
            // Comparing addresses works because m_chords does not change during the walk. Without
            // this check each strike would ask the voicer again and could shift the voicing within
            // one chord.
            if (voiced != &span) {
                pitches = voicer.Next(span.chord, m_section.transpose);
                voiced = &span;
            }
            const int velocity = base + (offset % kTicksPerQuarter == 0 ? 4 : 0);
            // Lets every strike sound until its chord ends. Repeats of the same pitch then overlap
            // until Arranger::Arrange() shortens them.
            if (voice == Voice::Harmony && m_song.programs.harmonyRing) length = span.offset + span.length - offset;
            if (c == 'x') {
                for (int p : pitches) Add(m_start + offset, length, voice, p, velocity, false);
            } else if (c >= '0' && c <= '9') {
                // Digits count chord tones from the bottom, starting at 0, and go on an octave
                // higher past the top: with 55 60 64, '4' is tone 1 plus 12, which is 72.
                const std::size_t i = static_cast<std::size_t>(c - '0');
                const int pitch = pitches[i % pitches.size()] + 12 * static_cast<int>(i / pitches.size());
                Add(m_start + offset, length, voice, pitch, velocity, false);
            } else {
                Fail(std::string("unknown harmony symbol '") + c + "'");
            }
        });
    }

    void Bass() {
        if (m_section.bass.empty()) return;
        const int base = BaseVelocity(m_section.level) - 2;
        const int low = m_song.programs.bassLow;
        Walk(m_section.bass, [&](char c, std::uint32_t offset, std::uint32_t length, const ChordSpan& span) {
            const Chord& chord = span.chord;
            // The lowest pitch from bassLow upwards that matches the chord's bass note, which may
            // differ from its root.
            int root = low;
            while (((root % 12) + 12) % 12 != ((chord.bass + m_section.transpose) % 12 + 12) % 12) ++root;
            // Intervals count from the chord's root, not its bass, and the search starts just
            // above the bass note. With low 28, root 0 and bass 4, the bass note is 28 and an
            // interval of 7 lands on 31.
            auto above = [&](int interval) {
                int pitch = root + 1;
                while (pitch % 12 != ((chord.root + interval + m_section.transpose) % 12 + 12) % 12) ++pitch;
                return pitch;
            };
            int pitch = root;
            int velocity = base + (offset % m_score.ticksPerBar == 0 ? 6 : 0);
            switch (c) {
                case 'R': break;
                case 'r': velocity -= 20; break;
                case '5': pitch = above(chord.Fifth()); break;
                case '8': pitch = root + 12; break;
                case '3': pitch = above(chord.Third()); break;
                case '7': pitch = above(chord.Seventh()); break;
                default: Fail(std::string("unknown bass symbol '") + c + "'");
            }
            Add(m_start + offset, length, Voice::Bass, pitch, velocity, c == 'R' && offset % m_score.ticksPerBar == 0);
        });
    }

    // Stops before stopStep so that the groove gives way to the fill. Unlike Walk(), it has no
    // held notes, and '-' is an error.
    void DrumPattern(const std::string& pattern, int pitch, int velocityOffset, DrumRole role, std::uint32_t stopStep) {
        if (pattern.empty()) return;
        const int base = BaseVelocity(m_section.level) + velocityOffset;
        const std::uint32_t steps = m_length / kStep;
        for (std::uint32_t s = 0; s < steps && s < stopStep; ++s) {
            const char c = pattern[s % pattern.size()];
            if (c == '.') continue;
            int velocity = base;
            if (c == 'X') velocity += 18;
            else if (c == 'o') velocity -= 30;
            else if (c != 'x') Fail(std::string("unknown drum symbol '") + c + "'");
            Add(m_start + s * kStep, kStep / 2, Voice::Drums, pitch, velocity, c == 'X', role);
        }
    }

    void Drums() {
        const Groove& g = m_section.drums;
        const std::uint32_t steps = m_length / kStep;
        std::uint32_t fillStart = steps;
        if (!g.fill.empty()) {
            if (g.fill.size() != m_stepsPerBar) Fail("a fill is one bar of sixteenths");
            const std::size_t first = g.fill.find_first_not_of('.');
            // The groove plays on until the fill's first hit, not just to the last bar line. In
            // four bars of 16 steps, a fill whose first hit is at position 8 takes over at step
            // 56. A fill of dots alone leaves the groove untouched.
            if (first != std::string::npos) fillStart = steps - m_stepsPerBar + static_cast<std::uint32_t>(first);
        }
        // Added before the patterns so that this accented kick wins over a groove kick on the same
        // tick.
        if (g.crash) {
            Add(m_start, kStep, Voice::Drums, kCrash, BaseVelocity(m_section.level) + 18, true, DrumRole::Crash);
            Add(m_start, kStep / 2, Voice::Drums, kKick, BaseVelocity(m_section.level) + 14, true, DrumRole::Kick);
        }
        DrumPattern(g.kick, kKick, 6, DrumRole::Kick, fillStart);
        DrumPattern(g.snare, kSnare, 2, DrumRole::Snare, fillStart);
        DrumPattern(g.clap, kClap, -4, DrumRole::Snare, fillStart);
        DrumPattern(g.hat, kClosedHat, -16, DrumRole::Other, fillStart);
        DrumPattern(g.openHat, kOpenHat, -18, DrumRole::Other, fillStart);
        DrumPattern(g.ride, kRide, -14, DrumRole::Other, fillStart);
        DrumPattern(g.perc, g.percNote, -20, DrumRole::Other, fillStart);
        if (fillStart == steps) return;
        const int base = BaseVelocity(m_section.level);
        for (std::uint32_t s = fillStart; s < steps; ++s) {
            const char c = g.fill[s - (steps - m_stepsPerBar)];
            if (c == '.') continue;
            // The cast matters because isupper and tolower are undefined for negative char values.
            const bool accent = std::isupper(static_cast<unsigned char>(c)) != 0;
            const int velocity = base + (accent ? 16 : 0);
            const std::uint32_t tick = m_start + s * kStep;
            switch (std::tolower(static_cast<unsigned char>(c))) {
                case 's': Add(tick, kStep / 2, Voice::Drums, kSnare, velocity, accent, DrumRole::Fill); break;
                case 'h': Add(tick, kStep / 2, Voice::Drums, kHighTom, velocity, accent, DrumRole::Fill); break;
                case 'm': Add(tick, kStep / 2, Voice::Drums, kMidTom, velocity, accent, DrumRole::Fill); break;
                case 'l': Add(tick, kStep / 2, Voice::Drums, kLowTom, velocity, accent, DrumRole::Fill); break;
                case 'k': Add(tick, kStep / 2, Voice::Drums, kKick, velocity + 6, accent, DrumRole::Fill); break;
                case 'c':
                    Add(tick, kStep, Voice::Drums, kCrash, velocity + 10, true, DrumRole::Crash);
                    Add(tick, kStep / 2, Voice::Drums, kKick, velocity + 6, true, DrumRole::Kick);
                    break;
                default: Fail(std::string("unknown fill symbol '") + c + "'");
            }
        }
    }

    const Song& m_song;
    // Must stay declared before m_length, whose initializer reads it: members are initialized in
    // declaration order.
    const Section& m_section;
    Score& m_score;
    int m_index;
    std::uint32_t m_start;
    std::uint32_t m_length;
    std::uint32_t m_stepsPerBar;
    Voicer& m_harmonyVoicer;
    Voicer& m_padVoicer;
    std::vector<ChordSpan> m_chords;
    // Tick and key of each drum hit already added in this section.
    std::set<std::pair<std::uint32_t, int>> m_drumHits;
};

}  // namespace

Score Arranger::Arrange(const Song& song) {
    if (song.sections.empty()) throw std::runtime_error(song.id + ": no sections");
    Score score(song.bpm);
    score.ticksPerBar = static_cast<std::uint32_t>(song.beatsPerBar) * kTicksPerQuarter;
    // Listed in the numeric order of Voice, because the index is cast to a Voice below.
    const int programs[kVoiceCount] = {song.programs.lead, song.programs.counter, song.programs.harmony,
                                       song.programs.pad,  song.programs.bass,    song.programs.drumKit};
    // The program each voice is using now. A section's change stays in force until another section
    // changes it, and asking for the same program again adds no event.
    int current[kVoiceCount];
    for (int v = 0; v < kVoiceCount; ++v) {
        score.programs.push_back({0, static_cast<Voice>(v), programs[v]});
        current[v] = programs[v];
    }
    Voicer harmonyVoicer(song.programs.harmonyCenter);
    Voicer padVoicer(song.programs.padCenter);
    std::uint32_t start = static_cast<std::uint32_t>(song.leadInBeats) * kTicksPerQuarter;
    double bpm = song.bpm;
    for (std::size_t i = 0; i < song.sections.size(); ++i) {
        const Section& section = song.sections[i];
        score.sectionStarts.push_back(start);
        if (section.bpm > 0) {
            bpm = section.bpm;
            score.tempo.Set(start, bpm);
        }
        const std::pair<Voice, int> changes[] = {{Voice::Lead, section.leadProgram},
                                                 {Voice::Counter, section.counterProgram},
                                                 {Voice::Harmony, section.harmonyProgram}};
        for (const auto& [voice, program] : changes) {
            if (program >= 0 && program != current[static_cast<int>(voice)]) {
                score.programs.push_back({start, voice, program});
                current[static_cast<int>(voice)] = program;
            }
        }
        SectionArranger(song, score, static_cast<int>(i), start, harmonyVoicer, padVoicer).Arrange();
        const std::uint32_t end = start + static_cast<std::uint32_t>(section.bars) * score.ticksPerBar;
        if (section.endBpm > 0) {
            const std::uint32_t lastBar = end - score.ticksPerBar;
            // Steps the tempo once per beat across the last bar, reaching endBpm on its last beat.
            // From 120 to 100 in four beats the steps are 115, 110, 105 and 100, and the next
            // section goes on from 100 unless it sets its own.
            for (int beat = 0; beat < song.beatsPerBar; ++beat) {
                const double t = static_cast<double>(beat + 1) / song.beatsPerBar;
                score.tempo.Set(lastBar + static_cast<std::uint32_t>(beat) * kTicksPerQuarter,
                                bpm + (section.endBpm - bpm) * t);
            }
            bpm = section.endBpm;
        }
        start = end;
    }
    // One entry more than there are sections, so section i always runs from entry i to entry i +
    // 1.
    score.sectionStarts.push_back(start);
    // The tail is given in seconds, so it is added in milliseconds and converted back to ticks
    // through the tempo map.
    const double endMs = score.tempo.TimeMs(start) + song.tailSeconds * 1000.0;
    score.endTick = score.tempo.TickAt(endMs);
    // A stable sort keeps notes of the same tick and voice in the order they were added, so the
    // output is repeatable.
    std::stable_sort(score.notes.begin(), score.notes.end(), [](const ScoreNote& a, const ScoreNote& b) {
        if (a.tick != b.tick) return a.tick < b.tick;
        return static_cast<int>(a.voice) < static_cast<int>(b.voice);
    });
    // A note never runs into the next onset of its own key on its own voice: the
    // synthesizer would cut one of the two, and the chart tools would see an overlap.
    for (std::size_t i = 0; i < score.notes.size(); ++i) {
        ScoreNote& note = score.notes[i];
        for (std::size_t j = i + 1; j < score.notes.size() && score.notes[j].tick < note.tick + note.length; ++j) {
            // Notes on the same tick are passed over, since cutting at them would leave a length
            // of zero. Because the list is sorted, the first match is the nearest: a note at tick
            // 0 of length 480 with a repeat at 240 is cut to 240.
            if (score.notes[j].tick > note.tick && score.notes[j].voice == note.voice && score.notes[j].pitch == note.pitch) {
                note.length = score.notes[j].tick - note.tick;
                break;
            }
        }
    }
    return score;
}

}  // namespace mivo::songs
