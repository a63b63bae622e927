// song_tool: writes the built-in songs' music and charts, and checks the rendered audio.
//
//   song_tool ids              the song ids, one a line (make_songs loops over them)
//   song_tool build OUT_DIR    per song: OUT_DIR/<id>.music.mid (to render), OUT_DIR/<id>.mid
//                              (the chart), OUT_DIR/<id>.timing.json; and the three song lists
//                              OUT_DIR/SongData_Config*.json; prints what each chart holds
//   song_tool dump ID          the song's notes, voice by voice, and its chart, as text
//   song_tool check OUT_DIR    compares OUT_DIR/<id>.wav (and <id>.ogg.wav, the encoded file
//                              decoded again) with the chart: first onset within 10 ms of the
//                              first note, at least 3.5 s of audio after the last note, no clipping
//
// Exit status 0 when everything is fine, 1 when a song fails a check, 2 on bad usage
// or an error in a song's description. make_songs runs all three.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "arranger.h"
#include "audio_check.h"
#include "chart_builder.h"
#include "chart_check.h"
#include "song_files.h"
#include "song_list.h"
#include "songs/songs.h"

namespace {

using namespace mivo::songs;

// The game ends a song 3 s after its last note; half a second more keeps the final
// chord from being cut by a fade or a late frame.
constexpr double kTailAfterLastNoteMs = 3500.0;
constexpr double kSyncToleranceMs = 10.0;

// Binary mode keeps the bytes as given; text mode on Windows would turn each 0x0A in a MIDI file
// into two bytes.
void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

// Gives Build's table one tempo or a low-high range. Only changes before the last entry of
// sectionStarts count, and stopping at that tick relies on Changes() being in tick order. At least
// one change must come before it, or the starting values would be printed.
std::string BpmText(const Score& score) {
    double lo = 1e9, hi = 0;
    for (const TempoMap::Change& c : score.tempo.Changes()) {
        if (c.tick >= score.sectionStarts.back()) break;
        // 500000 microseconds per quarter gives 120 bpm.
        const double bpm = 60000000.0 / c.microsecondsPerQuarter;
        lo = std::min(lo, bpm);
        hi = std::max(hi, bpm);
    }
    char text[32];
    // Compared after rounding, so 119.8 and 120.3 print as 120 and not as 120-120.
    if (std::lround(lo) == std::lround(hi)) std::snprintf(text, sizeof text, "%ld", std::lround(lo));
    else std::snprintf(text, sizeof text, "%ld-%ld", std::lround(lo), std::lround(hi));
    return text;
}

// Arranges each song, writes its files and judges the chart by reading it back. A failed check
// does not stop the loop, so one run reports on all songs; a failed write throws and ends it.
int Build(const std::string& out) {
    const std::vector<Song> songs = AllSongs();
    std::vector<ListedSong> listed;
    // Slots 0-3 count note types, 4-6 the soft, normal and heavy bands, 7-12 the lanes; kKinds
    // below must name them in the same order.
    int total[13] = {};
    bool failed = false;
    std::printf("%-22s %-24s %7s %6s %5s | %4s %5s %4s %4s | %4s %6s %5s | %s | %s\n", "id", "title", "bpm", "sec",
                "notes", "long", "short", "mini", "spec", "soft", "normal", "heavy", "lanes 1 1.5 2 3 3.5 4", "min gap");
    for (const Song& song : songs) {
        const Score score = Arranger::Arrange(song);
        const Chart chart = ChartBuilder::Build(song, score);
        // The same bytes go to the file and to ChartCheck, so the summary describes the written
        // chart, not the Chart in memory.
        const std::vector<std::uint8_t> chartBytes = SongFiles::ChartMidi(song, score, chart);
        WriteFile(out + "/" + song.id + ".music.mid", SongFiles::MusicMidi(song, score));
        WriteFile(out + "/" + song.id + ".mid", chartBytes);

        const ChartSummary summary = ChartCheck::Read(chartBytes, song.rules, song.id);
        // The first section marked preview wins; with none marked, the preview starts at 0.
        double preview = 0;
        for (std::size_t i = 0; i < song.sections.size(); ++i) {
            if (song.sections[i].preview) {
                preview = score.tempo.TimeMs(score.sectionStarts[i]) / 1000.0;
                break;
            }
        }
        // Stores a pointer into songs, which must stay unchanged until WriteAll has run.
        listed.push_back({&song, preview});
        nlohmann::ordered_json timing;
        timing["id"] = song.id;
        timing["firstMusicMs"] = score.tempo.TimeMs(score.notes.front().tick);
        timing["firstNoteMs"] = summary.firstMs;
        timing["lastNoteMs"] = summary.lastMs;
        timing["lastNoteEndMs"] = summary.lastEndMs;
        timing["musicEndMs"] = score.tempo.TimeMs(score.endTick);
        timing["previewStart"] = preview;
        // Check reads firstNoteMs and lastNoteEndMs back from this file by name, so a renamed key
        // must change there too.
        const std::string timingText = timing.dump(2) + "\n";
        WriteFile(out + "/" + song.id + ".timing.json", {timingText.begin(), timingText.end()});

        std::printf("%-22s %-24s %7s %6.1f %5d | %4d %5d %4d %4d | %4d %6d %5d | %4d %3d %3d %3d %3d %3d | %5.0f ms\n",
                    song.id.c_str(), song.title.c_str(), BpmText(score).c_str(),
                    score.tempo.TimeMs(score.endTick) / 1000.0, summary.notes, summary.types[0], summary.types[1],
                    summary.types[2], summary.types[3], summary.bands[0], summary.bands[1], summary.bands[2],
                    summary.lanes[0], summary.lanes[1], summary.lanes[2], summary.lanes[3], summary.lanes[4],
                    summary.lanes[5], summary.smallestCatGapMs);
        for (int i = 0; i < 4; ++i) total[i] += summary.types[i];
        for (int i = 0; i < 3; ++i) total[4 + i] += summary.bands[i];
        for (int i = 0; i < 6; ++i) total[7 + i] += summary.lanes[i];
        // Measured from where the last note ends, not where it starts. Music ending at 63200 ms
        // after a note that ends at 60000 ms leaves 3200 ms and fails.
        const double tail = score.tempo.TimeMs(score.endTick) - summary.lastEndMs;
        if (tail < kTailAfterLastNoteMs) {
            std::printf("  %s: the music ends %.0f ms after the last note, want %.0f\n", song.id.c_str(), tail,
                        kTailAfterLastNoteMs);
            failed = true;
        }
        // One time comes from the chart's bytes, the other from the score. If they differed, the
        // audio onset that Check measures would belong to another note than the chart's first.
        if (std::fabs(summary.firstMs - score.tempo.TimeMs(score.notes.front().tick)) > 0.5) {
            std::printf("  %s: the first chart note is not on the first music note\n", song.id.c_str());
            failed = true;
        }
        for (const std::string& problem : summary.problems) {
            std::printf("  %s: %s\n", song.id.c_str(), problem.c_str());
            failed = true;
        }
    }
    SongList::WriteAll(listed, out);
    static const char* kKinds[13] = {"long", "short", "mini", "special", "soft", "normal", "heavy",
                                     "lane One", "lane One_half", "lane Two", "lane Three", "lane Three_half", "lane Four"};
    // Counted over all songs together, so one chart may lack minis as long as another has some.
    for (int i = 0; i < 13; ++i) {
        if (total[i] == 0) {
            std::printf("no chart has a %s note\n", kKinds[i]);
            failed = true;
        }
    }
    if (!failed) std::printf("every note kind is used; every chart is within its limits\n");
    return failed ? 1 : 0;
}

// Throws when the file cannot be opened or does not parse; main turns either into exit status 2.
nlohmann::json ReadJson(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot open " + path + " (run build first)");
    return nlohmann::json::parse(in);
}

// Measures both audio files of each song against the times Build saved, without arranging anything
// again, so build and rendering must both have run since a song last changed.
int Check(const std::string& out) {
    bool failed = false;
    std::printf("%-22s %-8s %9s %9s %8s %9s %8s %6s %8s\n", "id", "file", "first ms", "onset ms", "offset", "length s",
                "tail s", "peak", "end dB");
    for (const Song& song : AllSongs()) {
        const nlohmann::json timing = ReadJson(out + "/" + song.id + ".timing.json");
        const double first = timing["firstNoteMs"].get<double>();
        const double lastEnd = timing["lastNoteEndMs"].get<double>();
        for (const char* suffix : {".wav", ".ogg.wav"}) {
            const std::string path = out + "/" + song.id + suffix;
            const AudioFacts facts = AudioCheck::Read(path);
            // Without facts there is nothing to compare, so this file's tests are skipped, but the
            // other files are still measured.
            if (!facts.ok) {
                std::printf("%-22s %s\n", song.id.c_str(), facts.error.c_str());
                failed = true;
                continue;
            }
            // Positive means the audio comes late: an onset at 2862 ms for a note at 2857 ms gives
            // +5.
            const double offset = facts.firstOnsetMs - first;
            const double tail = facts.lengthMs - lastEnd;
            std::printf("%-22s %-8s %9.1f %9.1f %+8.1f %9.2f %8.2f %6.2f %8.1f\n", song.id.c_str(),
                        suffix + 1, first, facts.firstOnsetMs, offset, facts.lengthMs / 1000.0, tail / 1000.0,
                        facts.peak, facts.endRmsDb);
            // A negative onset needs its own test: with a first note at 0 ms, an onset of -1 would
            // pass the 10 ms limit.
            if (facts.firstOnsetMs < 0 || std::fabs(offset) > kSyncToleranceMs) {
                std::printf("  %s: first onset %.1f ms from the first note (limit %.0f)\n", path.c_str(), offset,
                            kSyncToleranceMs);
                failed = true;
            }
            if (tail < kTailAfterLastNoteMs) {
                std::printf("  %s: only %.0f ms after the last note\n", path.c_str(), tail);
                failed = true;
            }
            if (facts.clippedSamples > 0) {
                std::printf("  %s: %ld samples at full scale (clipping)\n", path.c_str(), facts.clippedSamples);
                failed = true;
            }
        }
    }
    if (!failed) std::printf("audio and charts agree\n");
    return failed ? 1 : 0;
}

}  // namespace

// Middle C is C4 here: 60 gives 60 % 12 = 0 for C and 60 / 12 - 1 = 4. The pitch must not be
// negative, or the name index could be too.
std::string PitchName(int pitch) {
    static const char* kNames[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    return kNames[pitch % 12] + std::to_string(pitch / 12 - 1);
}

// Prints the first song with this id, arranged and charted by the same calls as in Build, and
// writes no files. An unknown id returns 2, like bad usage.
int Dump(const std::string& id) {
    for (const Song& song : AllSongs()) {
        if (song.id != id) continue;
        const Score score = Arranger::Arrange(song);
        const Chart chart = ChartBuilder::Build(song, score);
        // Bars and beats count from 1 after the lead-in, while the milliseconds count from tick 0.
        // With four-beat bars and a 4-beat lead-in, a note 10 beats after tick 0 is 6 beats into
        // the song and shows as bar 2, beat 3.00.
        auto where = [&](std::uint32_t tick) {
            // Subtracting at most the tick itself keeps the unsigned result from wrapping; ticks
            // inside the lead-in all show as 1:1.00.
            const std::uint32_t from = tick - std::min(tick, static_cast<std::uint32_t>(song.leadInBeats) * kTicksPerQuarter);
            char text[48];
            std::snprintf(text, sizeof text, "%3u:%-5.2f %8.1f ms", from / score.ticksPerBar + 1,
                          1.0 + static_cast<double>(from % score.ticksPerBar) / kTicksPerQuarter, score.tempo.TimeMs(tick));
            return std::string(text);
        };
        static const char* kVoices[kVoiceCount] = {"lead", "counter", "harmony", "pad", "bass", "drums"};
        // Goes through all the notes once per voice to group them. The names above are indexed by
        // the voice's numeric value, so both must keep the same order.
        for (int v = 0; v < kVoiceCount; ++v) {
            std::printf("== %s\n", kVoices[v]);
            for (const ScoreNote& n : score.notes) {
                if (static_cast<int>(n.voice) != v) continue;
                std::printf("%s  %-4s len %4u vel %3d  %s\n", where(n.tick).c_str(), PitchName(n.pitch).c_str(), n.length,
                            n.velocity, song.sections[static_cast<std::size_t>(n.section)].name.c_str());
            }
        }
        std::printf("== chart\n");
        static const char* kLanes[6] = {"One", "One_half", "Two", "Three", "Three_half", "Four"};
        for (const ChartNote& n : chart.notes) {
            std::printf("%s  %-10s len %4u vel %3d%s%s%s\n", where(n.tick).c_str(), kLanes[n.lane], n.length, n.velocity,
                        ChartBuilder::IsLong(n) ? " long" : "", n.mini ? " mini" : "", n.special ? " SPECIAL" : "");
        }
        return 0;
    }
    std::fprintf(stderr, "song_tool: no song %s\n", id.c_str());
    return 2;
}

// A command must come with its exact argument count; otherwise control falls through to the usage
// text. Exceptions from arranging, file access or JSON parsing also end in status 2, which leaves
// 1 to mean a failed check.
int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    try {
        if (command == "ids" && argc == 2) {
            for (const Song& song : AllSongs()) std::printf("%s\n", song.id.c_str());
            return 0;
        }
        if (command == "build" && argc == 3) return Build(argv[2]);
        if (command == "check" && argc == 3) return Check(argv[2]);
        if (command == "dump" && argc == 3) return Dump(argv[2]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "song_tool: %s\n", e.what());
        return 2;
    }
    std::fprintf(stderr, "usage: song_tool ids | build OUT_DIR | dump ID | check OUT_DIR\n");
    return 2;
}
