/*
 * Turns a timed score into a playable chart for two cats with three lanes each. Every section
 * first offers candidate onsets from the voices its feed names; these are sorted by time and
 * priority and then placed greedily, each one accepted or dropped for good depending on when and
 * where the cats last played. Stretches of sixteenths are treated as runs that alternate between
 * the cats, and the runs that survive become mini windows at the end. The steps must keep this
 * order: placing relies on sorted candidates, and the windows rely on the placed notes.
 */
#include "chart_builder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace mivo::songs {
namespace {

constexpr std::uint32_t kSixteenth = kTicksPerQuarter / 4;
constexpr std::uint32_t kShortLength = kTicksPerQuarter / 8;  // well under the long-note limit of Q/2
// A mini window closes a 32nd after its last note: the next note (an eighth or more
// later) stays outside even though the game counts both ends as inside.
constexpr std::uint32_t kWindowTail = kTicksPerQuarter / 16;
constexpr int kAnyCat = -1;

// An onset that may become a chart note. Lane, cat and long note are wishes or limits from the
// feed; Place and Accept decide what comes of them.
struct Candidate {
    std::uint32_t tick = 0;
    std::uint32_t musicLength = 0;
    int pos = 0;        // preferred lane 0..5
    int cat = kAnyCat;  // forced cat, or any
    int priority = 0;   // lower wins at equal ticks
    int level = 2;
    bool accent = false;
    bool wantLong = false;
    int run = -1;       // index of its sixteenth run, or -1
    int insideRun = -1; // a run whose stretch of time this (non-run) onset falls in
    int section = 0;
};

// What one cat did last, which is all that Fits needs to judge the next note. After a short note
// lastEnd equals lastTick; after a long one it lies later.
struct CatState {
    bool used = false;
    std::uint32_t lastEnd = 0;  // tick the cat is free from (a long note's end)
    std::uint32_t lastTick = 0;
    int lastLane = 1;           // 0..2 inside the cat
    int lastRun = -1;
};

// Spreads lo..hi evenly over `count` lanes. With lo 60, hi 72 and six lanes from 0, pitch 67 gives
// 7/12 * 5 = 2.9, so lane 3. When all notes share one pitch there is nothing to spread, and the
// middle of the span is used.
int PosByPitch(int pitch, int lo, int hi, int first, int count) {
    if (hi <= lo) return first + count / 2;
    const double t = static_cast<double>(pitch - lo) / (hi - lo);
    return first + std::clamp(static_cast<int>(std::lround(t * (count - 1))), 0, count - 1);
}

class Builder {
public:
    Builder(const Song& song, const Score& score) : m_song(song), m_score(score), m_rules(song.rules) {}

    Chart Build() {
        for (std::size_t i = 0; i < m_song.sections.size(); ++i) Collect(static_cast<int>(i));
        // The sort is stable, so candidates equal in tick and priority stay in the order Collect
        // added them and a rerun places them alike.
        std::stable_sort(m_candidates.begin(), m_candidates.end(), [](const Candidate& a, const Candidate& b) {
            if (a.tick != b.tick) return a.tick < b.tick;
            return a.priority < b.priority;
        });
        Place();
        CloseWindows();
        // An opening section without a feed, or a first onset that the grid removes, can end here.
        if (m_chart.notes.empty() || m_chart.notes.front().tick != m_score.notes.front().tick) {
            throw std::runtime_error(m_song.id + ": the chart must start on the music's first onset (tick " +
                                     std::to_string(m_score.notes.front().tick) + ")");
        }
        return m_chart;
    }

private:
    // The pointers lead into m_score's own notes, so they hold only while the score is alive and
    // unchanged.
    std::vector<const ScoreNote*> NotesOf(int section, Voice voice) const {
        std::vector<const ScoreNote*> out;
        for (const ScoreNote& n : m_score.notes) {
            if (n.section == section && n.voice == voice) out.push_back(&n);
        }
        return out;
    }

    static void Range(const std::vector<const ScoreNote*>& notes, int& lo, int& hi) {
        lo = 127;
        hi = 0;
        for (const ScoreNote* n : notes) {
            lo = std::min(lo, n->pitch);
            hi = std::max(hi, n->pitch);
        }
    }

    Candidate From(const ScoreNote& n, int pos, int cat, int priority) const {
        Candidate c;
        c.tick = n.tick;
        c.musicLength = n.length;
        c.pos = pos;
        c.cat = cat;
        c.priority = priority;
        c.level = n.level;
        c.accent = n.accent;
        c.section = n.section;
        return c;
    }

    // Melody notes; `first`/`count` is the lane span the pitch is spread over, `cat` a forced cat.
    void AddMelody(std::vector<Candidate>& out, Voice voice, int section, int first, int count, int cat, int priority,
                   bool callResponse = false) {
        const std::vector<const ScoreNote*> notes = NotesOf(section, voice);
        int lo, hi;
        Range(notes, lo, hi);
        const std::uint32_t start = m_score.sectionStarts[static_cast<std::size_t>(section)];
        for (const ScoreNote* n : notes) {
            int noteFirst = first;
            int noteCat = cat;
            if (callResponse) {
                // The cat changes every two bars counted from the section's start: bars 0 and 1 go
                // to cat 0, bars 2 and 3 to cat 1, bars 4 and 5 to cat 0 again. The pitch range is
                // that of the whole section, so a phrase repeated by the other cat keeps its
                // shape.
                noteCat = static_cast<int>(((n->tick - start) / m_score.ticksPerBar / 2) % 2);
                noteFirst = noteCat * 3;
            }
            Candidate c = From(*n, PosByPitch(n->pitch, lo, hi, noteFirst, count), noteCat, priority);
            // Zero switches long notes off. Even when this is set, Accept may still make the note
            // short if too little is left after the release.
            c.wantLong = m_rules.longMinBeats > 0 &&
                         n->length >= static_cast<std::uint32_t>(std::lround(m_rules.longMinBeats * kTicksPerQuarter));
            out.push_back(c);
        }
    }

    void AddBass(std::vector<Candidate>& out, int section, int priority) {
        const std::vector<const ScoreNote*> notes = NotesOf(section, Voice::Bass);
        int lo, hi;
        Range(notes, lo, hi);
        for (const ScoreNote* n : notes) out.push_back(From(*n, PosByPitch(n->pitch, lo, hi, 0, 3), 0, priority));
    }

    // Drum hits of one role on one cat; the lane walks a little every bar so the cat moves.
    void AddDrums(std::vector<Candidate>& out, int section, DrumRole role, int cat, int priority) {
        static const int kWalk[4] = {1, 0, 1, 2};
        const std::uint32_t start = m_score.sectionStarts[static_cast<std::size_t>(section)];
        for (const ScoreNote* n : NotesOf(section, Voice::Drums)) {
            if (n->role != role) continue;
            const int bar = static_cast<int>((n->tick - start) / m_score.ticksPerBar);
            // Cat 1 mirrors the walk: bars 0 to 3 give lanes 1, 0, 1, 2 for cat 0 and 4, 5, 4, 3
            // for cat 1. Neighbouring bars differ by one lane at most, so the walk itself never
            // asks for a two-lane jump.
            const int lane = cat == 0 ? kWalk[bar % 4] : 5 - kWalk[bar % 4];
            out.push_back(From(*n, lane, cat, priority));
        }
    }

    // Marks runs of at least `minLength` onsets a sixteenth apart.
    void MarkRuns(std::vector<Candidate>& list, std::size_t minLength) {
        // The unsigned subtraction below needs ascending ticks. Two onsets on the same tick are 0
        // apart, not a sixteenth, so a chord ends a run.
        std::sort(list.begin(), list.end(), [](const Candidate& a, const Candidate& b) { return a.tick < b.tick; });
        std::size_t i = 0;
        while (i < list.size()) {
            std::size_t j = i + 1;
            while (j < list.size() && list[j].tick - list[j - 1].tick == kSixteenth) ++j;
            if (j - i >= minLength) {
                // Run numbers go on across sections and are never reused, so they can index
                // m_runStarted directly.
                const int run = m_runCount++;
                m_runStarted.push_back(false);
                for (std::size_t k = i; k < j; ++k) {
                    list[k].run = run;
                    list[k].priority = -1;  // first at its tick: the run decides before the rest
                    list[k].wantLong = false;
                }
            }
            i = j;
        }
    }

    void Collect(int section) {
        const Section& s = m_song.sections[static_cast<std::size_t>(section)];
        const std::uint32_t start = m_score.sectionStarts[static_cast<std::size_t>(section)];
        std::vector<Candidate> list;
        std::vector<Candidate> lead;
        switch (s.chart) {
            case ChartFeed::None: break;
            case ChartFeed::Lead: AddMelody(lead, Voice::Lead, section, 0, 6, kAnyCat, 0); break;
            case ChartFeed::LeadLeft: AddMelody(lead, Voice::Lead, section, 0, 3, 0, 0); break;
            case ChartFeed::LeadRight: AddMelody(lead, Voice::Lead, section, 3, 3, 1, 0); break;
            case ChartFeed::LeadAndBass:
                AddMelody(lead, Voice::Lead, section, 3, 3, 1, 0);
                AddBass(list, section, 1);
                break;
            case ChartFeed::LeadAndKick:
                AddMelody(lead, Voice::Lead, section, 3, 3, 1, 0);
                AddDrums(list, section, DrumRole::Kick, 0, 1);
                break;
            case ChartFeed::CallResponse: AddMelody(lead, Voice::Lead, section, 0, 3, 0, 0, true); break;
            case ChartFeed::Counter: AddMelody(lead, Voice::Counter, section, 0, 6, kAnyCat, 0); break;
            case ChartFeed::Drums:
                AddDrums(list, section, DrumRole::Kick, 0, 1);
                AddDrums(list, section, DrumRole::Snare, 1, 0);
                break;
        }
        std::vector<Candidate> fills;
        if (m_rules.minis) {
            // Only the melody and the fills can form runs; bass, kick and snare feeds stay
            // ordinary onsets. The two are marked separately, so a fill never extends a melody
            // run.
            MarkRuns(lead, 4);
            if (s.chart != ChartFeed::None) {
                for (const ScoreNote* n : NotesOf(section, Voice::Drums)) {
                    if (n->role == DrumRole::Fill) {
                        // Snare and high tom to the right, the lower toms to the left.
                        const int pos = n->pitch == 38 || n->pitch == 50 ? 4 : 1;
                        fills.push_back(From(*n, pos, kAnyCat, 0));
                    }
                }
                MarkRuns(fills, 3);
                fills.erase(std::remove_if(fills.begin(), fills.end(), [](const Candidate& c) { return c.run < 0; }),
                            fills.end());
            }
        }
        list.insert(list.end(), lead.begin(), lead.end());
        list.insert(list.end(), fills.begin(), fills.end());

        // A run owns its stretch of time: if it is played, the other onsets there go.
        std::vector<std::uint32_t> runFirst(static_cast<std::size_t>(m_runCount), std::numeric_limits<std::uint32_t>::max());
        // Sized for all runs so far, but only this section's runs get real bounds. Earlier ones
        // keep a start at the maximum and so match no onset below.
        std::vector<std::uint32_t> runLast(static_cast<std::size_t>(m_runCount), 0);
        for (const Candidate& c : list) {
            if (c.run < 0) continue;
            runFirst[static_cast<std::size_t>(c.run)] = std::min(runFirst[static_cast<std::size_t>(c.run)], c.tick);
            runLast[static_cast<std::size_t>(c.run)] = std::max(runLast[static_cast<std::size_t>(c.run)], c.tick);
        }
        const double grid = s.chartGrid > 0 ? s.chartGrid : m_rules.gridBeats;
        const std::uint32_t gridTicks = static_cast<std::uint32_t>(std::lround(grid * kTicksPerQuarter));
        bool haveStart = false;
        for (Candidate& c : list) {
            if (c.run < 0) {
                // The grid counts from the section's start: 0.5 beats keeps only onsets on
                // eighths. Runs are exempt, or their sixteenths would be thinned out.
                if ((c.tick - start) % gridTicks != 0) continue;
                for (std::size_t r = 0; r < runFirst.size(); ++r) {
                    // The stretch goes on past the run's last note: an onset one sixteenth later
                    // still belongs to it, one an eighth later is free.
                    if (c.tick >= runFirst[r] && c.tick < runLast[r] + kSixteenth * 2) c.insideRun = static_cast<int>(r);
                }
            }
            if (c.tick == start) haveStart = true;
            m_candidates.push_back(c);
        }
        if (s.special && m_rules.specials) {
            if (!haveStart) {
                // Nothing of the feed falls on the crash: the crash itself is the note.
                for (const ScoreNote* n : NotesOf(section, Voice::Drums)) {
                    if (n->tick == start && n->role == DrumRole::Crash) {
                        m_candidates.push_back(From(*n, 3, kAnyCat, 0));
                        haveStart = true;
                        break;
                    }
                }
            }
            // The tick is recorded only when some candidate sits on it.
            if (haveStart) m_specialTicks.push_back(start);
        }
    }

    bool IsSpecialTick(std::uint32_t tick) const {
        return std::find(m_specialTicks.begin(), m_specialTicks.end(), tick) != m_specialTicks.end();
    }

    // Rounds up, so the ticks never cover less than `ms`. Only the tempo at `tick` counts, not a
    // change shortly after it.
    std::uint32_t TicksForMs(std::uint32_t tick, double ms) const {
        return static_cast<std::uint32_t>(std::ceil(ms / m_score.tempo.MsPerTickAt(tick)));
    }

    // Whether `cat` can take a note of `run` (or -1) at `tick` in its lane `lane` (0..2).
    bool Fits(int cat, int lane, std::uint32_t tick, int run) const {
        const CatState& state = m_cats[cat];
        if (!state.used) return true;
        // One cat plays one note at a time. Turning down ticks before lastEnd also keeps the
        // unsigned gap below from wrapping.
        if (tick < state.lastEnd || tick == state.lastTick) return false;
        // Lanes are 0..2, so a distance of 2 means crossing from one edge to the other. That needs
        // its own gap and is refused inside a run.
        const bool jump = std::abs(lane - state.lastLane) == 2;
        const bool inRun = run >= 0 && state.lastRun == run;
        if (inRun && jump) return false;
        const double beats = inRun ? m_rules.runGapBeats : (jump ? m_rules.jumpGapBeats : m_rules.catGapBeats);
        const double ms = inRun ? m_rules.runGapMs : (jump ? m_rules.jumpGapMs : m_rules.catGapMs);
        const std::uint32_t gapTicks = tick - state.lastEnd;
        const double gapMs = m_score.tempo.TimeMs(tick) - m_score.tempo.TimeMs(state.lastEnd);
        // The gap must be long enough both in beats and in milliseconds. Half a beat lasts 250 ms
        // at 120 BPM but 150 ms at 200 BPM, so in fast songs the milliseconds can decide. The tiny
        // allowance lets a gap that is exactly long enough pass despite floating-point rounding.
        return gapTicks >= static_cast<std::uint32_t>(std::lround(beats * kTicksPerQuarter)) && gapMs >= ms - 1e-6;
    }

    // Spacing over both cats together, measured between note starts. Notes on one tick need the
    // chords rule, and notes of the same run may follow each other freely.
    bool FitsAnywhere(std::uint32_t tick, int run) const {
        if (!m_anyUsed) return true;
        if (tick == m_lastAnyTick) return m_rules.chords;
        if (run >= 0 && m_lastAnyRun == run) return true;
        return tick - m_lastAnyTick >= static_cast<std::uint32_t>(std::lround(m_rules.anyGapBeats * kTicksPerQuarter));
    }

    // The lane to use in `cat` for a note wanting `lane`, or -1.
    int LaneFor(int cat, int lane, std::uint32_t tick, int run) const {
        if (Fits(cat, lane, tick, run)) return lane;
        // The middle lane is at most one step from any other, so it can pass with the normal gap
        // where the wanted lane would have been a jump.
        if (Fits(cat, 1, tick, run)) return 1;
        return -1;
    }

    int ChartVelocity(const Candidate& c, bool special) const {
        if (special) return 118;
        // Quiet levels stay low: level 1 with an accent gives 18 + 4 + 6 = 28. Otherwise a plain
        // level 2 downbeat gives 44 + 24 + 8 = 76, and the clamp keeps ordinary notes at 100 or
        // less, below the 110 and 116 of strong hits.
        if (c.level <= 1) return 18 + 4 * c.level + (c.accent ? 6 : 0);
        const bool downbeat = (c.tick - m_score.sectionStarts[static_cast<std::size_t>(c.section)]) % m_score.ticksPerBar == 0;
        if ((c.level >= 3 && c.accent) || (c.level >= 4 && downbeat)) return c.accent ? 116 : 110;
        return std::clamp(44 + 12 * c.level + (downbeat ? 8 : 0) + (c.accent ? 8 : 0), 40, 100);
    }

    void Accept(const Candidate& c, int cat, int lane, bool special) {
        ChartNote note;
        note.tick = c.tick;
        note.lane = cat * 3 + lane;
        note.special = special;
        note.section = c.section;
        note.velocity = ChartVelocity(c, special);
        note.length = kShortLength;
        if (c.wantLong && !special) {
            // Release early enough for the cat to take the next note of the phrase.
            const std::uint32_t release = std::max<std::uint32_t>(
                {kTicksPerQuarter / 4, static_cast<std::uint32_t>(std::lround(m_rules.catGapBeats * kTicksPerQuarter)),
                 TicksForMs(c.tick, m_rules.catGapMs)});
            // At least a quarter must remain to hold. Two quarters with a release of half a
            // quarter give a note of one and a half; one and a quarter would leave only three
            // quarters of a beat, so that note stays short.
            if (c.musicLength > release && c.musicLength - release >= kTicksPerQuarter) note.length = c.musicLength - release;
        }
        CatState& state = m_cats[cat];
        state.used = true;
        state.lastTick = c.tick;
        // A short note frees its cat from its own start, so gaps after it run from start to start;
        // after a long note they run from its end.
        state.lastEnd = IsLongLength(note.length) ? c.tick + note.length : c.tick;
        state.lastLane = lane;
        state.lastRun = c.run;
        m_anyUsed = true;
        m_lastAnyTick = c.tick;
        m_lastAnyRun = c.run;
        m_chart.notes.push_back(note);
        if (c.run >= 0) m_runNotes.push_back({c.run, m_chart.notes.size() - 1});
    }

    static bool IsLongLength(std::uint32_t length) { return length >= kTicksPerQuarter / 2; }

    // Keeps only the lane inside a cat, because the alternation picks the cat: positions 1 and 4
    // both become lane 1.
    static int RunLane(const Candidate& c) { return c.pos >= 3 ? c.pos - 3 : c.pos; }

    // A run is only worth it when both cats can take its first two notes in turn: then
    // it alternates all the way. Picks the cat for the first note (the one free longer
    // if both would do); false when neither order works and the run is left out.
    bool StartRun(std::size_t first, int& runCat) const {
        const Candidate& a = m_candidates[first];
        const Candidate* b = nullptr;
        for (std::size_t j = first + 1; j < m_candidates.size(); ++j) {
            if (m_candidates[j].run == a.run) {
                b = &m_candidates[j];
                break;
            }
        }
        // The first note of a run must keep the normal distance to what came before, so it is
        // tested as if it were in no run.
        if (!FitsAnywhere(a.tick, -1)) return false;
        const int longerFree =
            !m_cats[0].used ? 0 : (!m_cats[1].used ? 1 : (m_cats[0].lastEnd <= m_cats[1].lastEnd ? 0 : 1));
        for (int cat : {longerFree, 1 - longerFree}) {
            if (LaneFor(cat, RunLane(a), a.tick, a.run) < 0) continue;
            // The second note goes to the other cat, whose state the first note doesn't touch, so
            // both can be tested before either is placed.
            if (b != nullptr && LaneFor(1 - cat, RunLane(*b), b->tick, b->run) < 0) continue;
            runCat = cat;
            return true;
        }
        return false;
    }

    void Place() {
        std::uint32_t specialDone = std::numeric_limits<std::uint32_t>::max();
        int runId = -1;
        int runCat = 0;
        bool runSkipped = false;
        for (std::size_t i = 0; i < m_candidates.size(); ++i) {
            const Candidate& c = m_candidates[i];
            const bool special = IsSpecialTick(c.tick);
            if (special && specialDone == c.tick) continue;  // a special note stands alone
            if (c.run >= 0 && c.run != runId) {
                runId = c.run;
                runSkipped = !StartRun(i, runCat);
                m_runStarted[static_cast<std::size_t>(c.run)] = !runSkipped;
            }
            if (c.run >= 0 && runSkipped) continue;
            // Runs sort first at their tick, so by now it is known whether this one was started.
            // If it was left out, the onsets in its stretch stay in play.
            if (c.insideRun >= 0 && m_runStarted[static_cast<std::size_t>(c.insideRun)]) continue;
            if (!FitsAnywhere(c.tick, c.run)) continue;
            if (c.run >= 0) {
                const int cat = runCat;
                // The cat changes even when this note finds no lane, so the rest of the run keeps
                // its alternation.
                runCat = 1 - runCat;
                const int lane = LaneFor(cat, RunLane(c), c.tick, c.run);
                if (lane >= 0) Accept(c, cat, lane, false);
                continue;
            }
            const int wantCat = c.cat != kAnyCat ? c.cat : (c.pos < 3 ? 0 : 1);
            const int wantLane = std::clamp(c.pos - wantCat * 3, 0, 2);
            int cat = wantCat;
            int lane = LaneFor(cat, wantLane, c.tick, -1);
            if (lane < 0 && c.cat == kAnyCat) {
                cat = 1 - wantCat;
                // An onset free to move goes to the other cat's nearest edge: lane 3 when cat 1
                // steps in, lane 2 when cat 0 does.
                lane = LaneFor(cat, cat == 1 ? 0 : 2, c.tick, -1);
            }
            if (lane < 0) continue;
            if (special) {
                // Drop what the crash's tick already holds: the special note is alone there.
                while (!m_chart.notes.empty() && m_chart.notes.back().tick == c.tick) m_chart.notes.pop_back();
                specialDone = c.tick;
            }
            Accept(c, cat, lane, special);
        }
    }

    void CloseWindows() {
        std::vector<std::size_t> drop;
        for (int run = 0; run < m_runCount; ++run) {
            std::vector<std::size_t> members;
            for (const auto& [r, index] : m_runNotes) {
                if (r == run) members.push_back(index);
            }
            if (members.size() < 3) {
                // Too short to be a run: its notes were spaced for one, so only the first stays.
                if (members.size() > 1) drop.insert(drop.end(), members.begin() + 1, members.end());
                continue;
            }
            MiniWindow window{m_chart.notes[members.front()].tick, m_chart.notes[members.back()].tick + kWindowTail};
            m_chart.windows.push_back(window);
        }
        // Erasing from the highest index down keeps the remaining indices valid.
        std::sort(drop.rbegin(), drop.rend());
        for (std::size_t index : drop) m_chart.notes.erase(m_chart.notes.begin() + static_cast<std::ptrdiff_t>(index));
        for (ChartNote& note : m_chart.notes) {
            for (const MiniWindow& w : m_chart.windows) {
                // Any short note inside a window becomes mini, whether or not it came from the
                // run. Long and special notes keep their kind.
                if (note.tick >= w.startTick && note.tick <= w.endTick && !IsLongLength(note.length) && !note.special) {
                    note.mini = true;
                }
            }
        }
    }

    // References, not copies: song and score must outlive the Builder, which Build below ensures
    // by using it within a single call.
    const Song& m_song;
    const Score& m_score;
    const ChartRules& m_rules;
    std::vector<Candidate> m_candidates;
    std::vector<std::uint32_t> m_specialTicks;
    int m_runCount = 0;
    std::vector<bool> m_runStarted;
    // Pairs of run number and index into m_chart.notes, in placing order. CloseWindows must read
    // them before it erases notes.
    std::vector<std::pair<int, std::size_t>> m_runNotes;
    CatState m_cats[2];
    // Tells "nothing placed yet" from a real note at tick 0.
    bool m_anyUsed = false;
    std::uint32_t m_lastAnyTick = 0;
    int m_lastAnyRun = -1;
    Chart m_chart;
};

}  // namespace

Chart ChartBuilder::Build(const Song& song, const Score& score) { return Builder(song, score).Build(); }

}  // namespace mivo::songs
