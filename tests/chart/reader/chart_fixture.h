#pragma once
// Chart fixtures built byte for byte with the MIDI writer, and an engine whose
// packaged resources are a temporary folder holding them under "Midi/".
//
// The default tempo of the fixtures is 480000 us per quarter at 480 ticks per
// quarter: one tick is exactly one millisecond, so ticks read as chart times.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/song_info.h"
#include "chart/helper_note_format.h"
#include "chart/mivo_midi_loader.h"
#include "chart/note_data.h"
#include "core/game_system.h"
#include "core/log_level.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/log/platform_log.h"
#include "platform/midi/midi_file_writer.h"
#include "platform/resources/resources.h"
#include "support/temp_folder.h"

namespace mivo::chart_test {

// Note numbers of the chart language.
inline constexpr int kA7 = 93;   // mini signal
inline constexpr int kA7s = 94;  // mini signal
inline constexpr int kC8 = 96;   // lane Four
inline constexpr int kC8s = 97;  // lane Three_half
inline constexpr int kD8 = 98;   // lane Three
inline constexpr int kD8s = 99;  // lane Two
inline constexpr int kE8 = 100;  // lane One_half
inline constexpr int kF8 = 101;  // lane One
inline constexpr int kF8s = 102; // special-effect signal
inline constexpr int kG5 = 67;   // outside the lanes

inline constexpr std::uint16_t kTicksPerQuarter = 480;
inline constexpr std::uint32_t kOneTickOneMs = 480000;  // us per quarter

struct ChartNote {
    std::uint32_t tick = 0;
    std::uint32_t lengthTicks = 100;
    int number = kF8;
    int velocity = 100;
    int track = 0;
};

// A format-1 file: track 0 holds the tempo, tracks 0 and 1 the notes as asked.
inline std::vector<std::uint8_t> BuildChart(const std::vector<ChartNote>& notes,
                                            std::uint16_t ticksPerQuarter = kTicksPerQuarter,
                                            std::uint32_t microsecondsPerQuarter = kOneTickOneMs) {
    MidiFileWriter writer(ticksPerQuarter);
    writer.AddTrack();
    writer.AddTrack();
    writer.AddTempo(0, 0, microsecondsPerQuarter);
    for (const ChartNote& note : notes) {
        writer.AddNote(note.track, note.tick, note.lengthTicks, 0, note.number, note.velocity);
    }
    return writer.Build();
}

inline std::vector<std::uint8_t> GarbageBytes() { return {'n', 'o', 't', ' ', 'a', ' ', 'M', 'I', 'D', 'I'}; }

inline void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline SongInfo Song(const std::string& id, const std::string& fileData) {
    return SongInfo(0, id, "Song " + id, fileData, "Audio/" + id + ".ogg", "", SongInfo::UNLOCK_FREE, 0, false, false);
}

// A song the player imported: its chart at an absolute path, its audio beside it.
inline SongInfo LocalSong(const std::string& id, const std::string& chartPath) {
    const std::string audio = std::filesystem::path(chartPath).replace_extension(".mp3").string();
    return SongInfo(0, id, id + " (Local)", chartPath, audio, "", SongInfo::UNLOCK_FREE, 0, true, false);
}

inline bool HasLine(const ScopedLogCapture& log, const std::string& line, LogSeverity severity) {
    for (const LogEntry& entry : log.Entries()) {
        if (entry.message == line && entry.severity == severity) return true;
    }
    return false;
}

inline std::size_t CountLine(const ScopedLogCapture& log, const std::string& line) {
    std::size_t count = 0;
    for (const std::string& l : log.Lines()) count += l == line ? 1 : 0;
    return count;
}

// Add the charts with AddChart, then StartEngine; the resource index is built once.
class ChartReaderTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60;

    ChartReaderTest() {
        Mivo_MidiLoader::ResetForTests();
        GameSystem::SetConfiguredLogLevel(LogLevel::Verbose);
    }
    ~ChartReaderTest() override {
        engine.reset();  // objects go first: their instances are given up
        resources.reset();
        Mivo_MidiLoader::ResetForTests();
        GameSystem::SetConfiguredLogLevel(LogLevel::None);
    }

    // The chart as packaged resource "Midi/<name>".
    void AddChart(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        WriteBytes(ChartPath(name), bytes);
    }
    std::string ChartPath(const std::string& name) const { return folder.File("Midi/" + name + ".mid"); }

    void StartEngine() {
        resources = std::make_unique<Resources>(folder.Path().string());
        engine = std::make_unique<Engine>(EngineServices{nullptr, resources.get(), nullptr});
    }

    Mivo_MidiLoader& CreateChartReader() {
        return engine->GetWorld().CreateObject("ChartReader").AddComponent<Mivo_MidiLoader>();
    }
    HelperNoteFormat& CreateClassifier() {
        return engine->GetWorld().CreateObject("Classifier").AddComponent<HelperNoteFormat>();
    }

    // Counts the two events while the fixture lives, keeping the list each raise gave.
    void CountEvents() {
        m_readSubscription = Mivo_MidiLoader::OnFinishReadingMidi.Subscribe([this](const std::vector<NoteData>& notes) {
            ++readEvents;
            lastRaisedList = &notes;
        });
        m_setupSubscription = HelperNoteFormat::OnFinishSetup.Subscribe([this] { ++setupEvents; });
    }

    ScopedLogCapture log;
    test_support::TempFolder folder;
    std::unique_ptr<Resources> resources;
    std::unique_ptr<Engine> engine;

    int readEvents = 0;
    int setupEvents = 0;
    const std::vector<NoteData>* lastRaisedList = nullptr;

private:
    Subscription m_readSubscription;
    Subscription m_setupSubscription;
};

}  // namespace mivo::chart_test
