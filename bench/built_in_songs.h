/*
 * Each query makes one pass over all the lists in kSongListNames, reads every chart it can load
 * and reduces it to a SongStats, keeping the one that the caller's comparison prefers. Nothing is
 * cached between calls, so each query reads all the charts again.
 */
#pragma once
// The built-in songs as the benchmarks pick them: the longest (its last note ends
// latest) and the densest (most chart notes per second of chart).
#include <string>
#include <string_view>

#include "catalogue/song_list_file.h"
#include "chart/mivo_midi_loader.h"
#include "platform/resources/resources.h"

namespace mivo::bench {

struct SongStats {
    std::string id;
    int notes = 0;
    double lastEndMs = 0;
    // 300 notes with the last ending at 120000 ms give 2.5; a chart without notes gives 0 instead
    // of dividing by zero.
    double NotesPerSecond() const { return lastEndMs > 0 ? notes * 1000.0 / lastEndMs : 0; }
};

template <class Better>
SongStats PickBuiltInSong(const std::string& assetDir, Better better) {
    const Resources resources(assetDir);
    SongStats best;
    for (std::string_view list : kSongListNames) {
        for (const SongInfo& song : ReadSongList(resources, list)) {
            const auto bytes = resources.LoadBytes(std::string(Mivo_MidiLoader::MIDI_FOLDER) + "/" + song.fileData);
            if (!bytes) continue;
            SongStats stats{song.id, 0, 0};
            for (const NoteData& note : Mivo_MidiLoader::ReadChart(*bytes, song.fileData).notes) {
                ++stats.notes;
                // A long note can end after notes that start later, so the maximum is taken over
                // all of them.
                stats.lastEndMs = std::max(stats.lastEndMs, note.timeSinceMidiPlayed + note.durationMilliseconds);
            }
            // An empty id means nothing is picked yet, so the first loadable song is taken without
            // asking `better`. With the strict comparisons below, a tie keeps the earlier song.
            if (best.id.empty() || better(stats, best)) best = stats;
        }
    }
    return best;
}

inline SongStats SongStatsOf(const std::string& assetDir, const std::string& id) {
    return PickBuiltInSong(assetDir, [&](const SongStats& a, const SongStats&) { return a.id == id; });
}

inline SongStats LongestSong(const std::string& assetDir) {
    return PickBuiltInSong(assetDir, [](const SongStats& a, const SongStats& b) { return a.lastEndMs > b.lastEndMs; });
}

inline SongStats DensestSong(const std::string& assetDir) {
    return PickBuiltInSong(assetDir,
                           [](const SongStats& a, const SongStats& b) { return a.NotesPerSecond() > b.NotesPerSecond(); });
}

}  // namespace mivo::bench
