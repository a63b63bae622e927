#pragma once
// A long, dense song for benchmarks, written by code: a 10-minute chart with 10
// notes a second, one of them long (600 long notes), and its audio (a silent
// WAV, or an Ogg tone to measure the window's streamed decode) of the same length, packaged as a copy of the game's asset folder whose only song is
// this one. Any benchmark can play it with the asset folder and the song id:
//
//   const auto song = mivo::bench::WriteLongChartSong(folder, MIVO_BUILD_ASSET_DIR);
//   mivocats --headless --autoplay --until-song-end --assets <song.assetDir> --song <song.id>
//
// The chart is playable by the built-in player: each second one cat holds a
// 0.55 s long note and then takes two short notes, the other cat takes seven, the
// cats swap roles every second, and a cat never jumps from one outer lane to the
// other (125 bpm, 480 ticks a quarter: one tick is one millisecond).
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ogg_tone_writer.h"
#include "platform/midi/midi_file_writer.h"
#include "support/silent_wav.h"

namespace mivo::bench {

struct GeneratedSong {
    std::string assetDir;  // a full asset folder: pass it as --assets
    std::string id;        // its one song: pass it as --song
    double seconds = 0;    // audio length
    int notes = 0;
    int longNotes = 0;
};


enum class LongChartAudio { SilentWav, OggTone };

// Writes the song under `folder` (created; an older copy is replaced) from the
// game's built asset folder `buildAssetDir`.
inline GeneratedSong WriteLongChartSong(const std::filesystem::path& folder, const std::string& buildAssetDir,
                                        int blocks = 600, LongChartAudio audio = LongChartAudio::SilentWav) {
    namespace fs = std::filesystem;
    GeneratedSong song;
    song.id = "bench_long_chart";
    const fs::path assets = folder / "assets";
    fs::remove_all(assets);
    fs::create_directories(assets);
    // The art, sounds and fonts of the game; the songs are replaced.
    for (const fs::directory_entry& entry : fs::directory_iterator(buildAssetDir)) {
        const std::string name = entry.path().filename().string();
        if (name == "Json" || name == "Midi" || name == "Audio") continue;
        fs::copy(entry.path(), assets / name, fs::copy_options::recursive);
    }
    fs::create_directories(assets / "Json");
    fs::create_directories(assets / "Midi");
    fs::create_directories(assets / "Audio");

    constexpr int kLaneNotes[6] = {101, 100, 99, 98, 97, 96};  // F8 E8 D8# D8 C8# C8, left to right
    constexpr std::uint32_t kLeadInMs = 500;
    MidiFileWriter midi(480);
    const int track = midi.AddTrack();
    midi.AddTempo(track, 0, 480000);  // 125 bpm: a tick is a millisecond
    std::uint32_t lastEnd = 0;
    auto add = [&](std::uint32_t ms, std::uint32_t length, bool leftCat, int step, int velocity) {
        // Each cat walks its three lanes 0 1 2 1 0 ...: never a jump across its half.
        static constexpr int kWalk[4] = {0, 1, 2, 1};
        const int lane = kWalk[step % 4] + (leftCat ? 0 : 3);
        midi.AddNote(track, ms, length, 0, kLaneNotes[lane], velocity);
        lastEnd = std::max(lastEnd, ms + length);
        ++song.notes;
    };
    int leftStep = 0, rightStep = 0;
    for (int b = 0; b < blocks; ++b) {
        const std::uint32_t t0 = kLeadInMs + static_cast<std::uint32_t>(b) * 1000;
        const bool leftHolds = b % 2 == 0;
        int& holder = leftHolds ? leftStep : rightStep;
        int& other = leftHolds ? rightStep : leftStep;
        // The holding cat: a 0.55 s long note, then two short ones.
        add(t0, 550, leftHolds, holder++, 80);
        ++song.longNotes;
        for (std::uint32_t ms : {700u, 850u}) add(t0 + ms, 60, leftHolds, holder++, ms == 850 ? 115 : 80);
        // The other cat: seven short notes, one of them heavy.
        for (std::uint32_t ms : {50u, 180u, 310u, 440u, 570u, 700u, 830u})
            add(t0 + ms, 60, !leftHolds, other++, ms == 310 ? 115 : 80);
    }
    {
        const std::vector<std::uint8_t> bytes = midi.Build();
        std::ofstream out(assets / "Midi" / (song.id + ".mid"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    song.seconds = lastEnd / 1000.0 + 1.0;
    const std::string audioFile = song.id + (audio == LongChartAudio::OggTone ? ".ogg" : ".wav");
    if (audio == LongChartAudio::OggTone) {
        WriteOggTone((assets / "Audio" / audioFile).string(), song.seconds);
    } else {
        test_support::WriteSilentWav((assets / "Audio" / audioFile).string(), song.seconds);
    }

    const char* kLists[] = {"SongData_Config", "SongData_Config_2", "SongData_Config_3"};
    for (const char* list : kLists) {
        std::ofstream out(assets / "Json" / (std::string(list) + ".json"));
        out << "{\n  \"songList\": [";
        if (std::string(list) == "SongData_Config") {
            out << "\n    {\"index\": 0, \"id\": \"" << song.id << "\", \"name\": \"Bench Long Chart\", \"fileData\": \""
                << song.id << "\", \"fileAudio\": \"Audio/" << audioFile
                << "\", \"cover\": \"\", \"previewStart\": 0, \"unlockType\": \"Free\", \"test\": false,"
                   " \"tutorial\": false, \"isLocal\": false}\n  ";
        }
        out << "]\n}\n";
    }
    song.assetDir = assets.string();
    return song;
}

}  // namespace mivo::bench
