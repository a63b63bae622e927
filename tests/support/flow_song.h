#pragma once
// A short song for the flows of play that run in the window, where the clock is
// the real one: the built-in assets with one more song, "flow_short", of six short
// notes (one per lane, 2.0 s to 5.0 s of chart time) over the audio of
// paw_practice; the song is complete 3 s after its last note is eaten.
// It is the first song of the lists, so the game plays it by default; a second
// one, "flow_other", has the same notes over the audio of marshmallow_catnap,
// for changing songs in the running game.
//
// The folder links every built-in asset file (the character list too) and adds
// the song's chart, audio and lists beside them; it goes with the object.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/midi/midi_file_writer.h"
#include "support/temp_folder.h"

namespace mivo::test_support {

class FlowSongAssets {
public:
    static constexpr const char* kSongId = "flow_short";
    static constexpr const char* kOtherSongId = "flow_other";
    // Chart time of the last note, in seconds.
    static constexpr double kLastNoteSeconds = 5.0;
    // Short notes, a point each for the built-in player who eats them all.
    static constexpr int kNoteCount = 6;

    FlowSongAssets() {
        namespace fs = std::filesystem;
        const fs::path built(MIVO_TEST_ASSET_DIR);
        const fs::path root = Dir();
        fs::create_directories(root);
        // Each file linked on its own: the game's asset index does not enter linked folders.
        for (const auto& entry : fs::recursive_directory_iterator(built)) {
            const fs::path relative = fs::relative(entry.path(), built);
            const std::string top = relative.begin()->string();
            if (top == "Json" || top == "Midi" || top == "Audio") continue;
            if (entry.is_directory()) {
                fs::create_directories(root / relative);
            } else {
                fs::create_symlink(entry.path(), root / relative);
            }
        }
        fs::create_directories(root / "Json");
        fs::create_directories(root / "Midi");
        fs::create_directories(root / "Audio");
        // The game's other lists (the characters) as built; only the song lists are the flow's.
        for (const auto& entry : fs::directory_iterator(built / "Json")) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("SongData_Config", 0) != 0) fs::create_symlink(entry.path(), root / "Json" / name);
        }
        // A built-in song's audio, in the format every song ships in: the window's
        // audio device streams it as it streams any song.
        fs::create_symlink(built / "Audio" / "paw_practice.ogg", root / "Audio" / "flow_short.ogg");
        fs::create_symlink(built / "Audio" / "marshmallow_catnap.ogg", root / "Audio" / "flow_other.ogg");
        WriteChart((root / "Midi" / "flow_short.mid").string());
        WriteChart((root / "Midi" / "flow_other.mid").string());
        const std::string list =
            R"({"songList":[{"index":0,"id":"flow_short","name":"Flow Short","fileData":"flow_short",)"
            R"("fileAudio":"Audio/flow_short.ogg","cover":"","previewStart":0,"unlockType":"Free",)"
            R"("test":false,"tutorial":false,"isLocal":false},)"
            R"({"index":1,"id":"flow_other","name":"Flow Other","fileData":"flow_other",)"
            R"("fileAudio":"Audio/flow_other.ogg","cover":"","previewStart":0,"unlockType":"Free",)"
            R"("test":false,"tutorial":false,"isLocal":false}]})";
        for (const char* file : {"SongData_Config.json", "SongData_Config_2.json", "SongData_Config_3.json"}) {
            std::ofstream(root / "Json" / file) << list;
        }
    }

    std::string Dir() const { return (m_folder.Path() / "assets").string(); }
    std::string DataDir() const { return (m_folder.Path() / "data").string(); }

private:
    static void WriteChart(const std::string& path) {
        // One tick is one millisecond: 480 ticks a quarter at 480000 us a quarter.
        MidiFileWriter writer(480);
        writer.AddTrack();
        writer.AddTempo(0, 0, 480000);
        // F8, C8, D8#, D8, E8, C8#: the lanes in turn, left and right cat taking turns.
        const int lanes[] = {101, 96, 99, 98, 100, 97};
        std::uint32_t tick = 2000;
        for (int note : lanes) {
            writer.AddNote(0, tick, 100, 0, note, 100);
            tick += 600;
        }
        const std::vector<std::uint8_t> bytes = writer.Build();
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    TempFolder m_folder;
};

}  // namespace mivo::test_support
