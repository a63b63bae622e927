#include "chart/mivo_midi_loader.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

#include "chart/grouped_number.h"
#include "chart/note_label_table.h"
#include "core/game_system.h"
#include "core/log_level.h"
#include "platform/engine/component_service.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/log/platform_log.h"
#include "platform/resources/resources.h"
#include "platform/resources/song_files.h"

namespace mivo {
namespace {

// The class-wide chart: one for the whole run of the app.
struct LoadedChart {
    std::vector<NoteData> notes;
    std::vector<MidiEvent> allEvents;
    std::vector<double> specialEffectTimes;
    std::vector<MiniNoteTimeLimit> miniNoteTimes;
    std::string loadedSongId;
};

LoadedChart& Chart() {
    static LoadedChart chart;
    return chart;
}

bool Holds(const std::vector<std::string>& labels, std::string_view label) {
    return std::find(labels.begin(), labels.end(), label) != labels.end();
}

// Gives the live classifier the windows of the chart now held (none after a failure).
void HandWindowsToClassifier() {
    if (HelperNoteFormat* classifier = HelperNoteFormat::Instance()) {
        classifier->SetMiniTimeLimits(Chart().miniNoteTimes);
    }
}

// Nothing that looks loaded: a later request for the same song must read it again.
void ForgetChart() {
    LoadedChart& chart = Chart();
    chart.notes.clear();
    chart.allEvents.clear();
    chart.specialEffectTimes.clear();
    chart.miniNoteTimes.clear();
    chart.loadedSongId.clear();
    HandWindowsToClassifier();
}

std::string TooBigLine(const std::string& fileData, std::uint64_t size, std::uint64_t limit, const char* unit) {
    return "Chart " + fileData + " is too big to play: " + GroupedNumber(size) + " " + unit + ", at most " +
           GroupedNumber(limit);
}

// A chart file's size is known before it is read: a huge file is refused without
// reading it.
bool FileTooBig(const std::string& fileData, const std::string& path) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size <= Mivo_MidiLoader::MAX_CHART_BYTES) return false;
    GameSystem::Log(TooBigLine(fileData, size, Mivo_MidiLoader::MAX_CHART_BYTES, "bytes"), LogLevel::Error);
    return true;
}

// The path of the song's chart file, or nullopt (a refusal is logged here, a chart
// that is simply not there by the caller's own line).
std::optional<std::string> ChartFile(const SongInfo& song) {
    Engine* engine = Engine::Current();
    const Resources* resources = engine && engine->HasResources() ? &engine->GetResources() : nullptr;
    const SongFilePath chart = SongChartPath(resources, Mivo_MidiLoader::MIDI_FOLDER, song.fileData, song.isLocal);
    if (chart.refused) PlatformLog::Error("Mivo_MidiLoader: song '" + song.id + "': " + chart.problem);
    return chart.path;
}

}  // namespace

const std::vector<std::string>& Mivo_MidiLoader::MiniSignalLabels() {
    static const std::vector<std::string> labels = {"A7", "A7#"};
    return labels;
}

const std::vector<std::string>& Mivo_MidiLoader::SpecialEffectSignalLabels() {
    static const std::vector<std::string> labels = {"F8#"};
    return labels;
}

std::size_t Mivo_MidiLoader::ChartContent::PlayableNoteCount() const {
    return static_cast<std::size_t>(std::count_if(notes.begin(), notes.end(), [](const NoteData& note) {
        return HelperNoteFormat::DefaultLaneOf(note.noteLabel) != HelperNoteFormat::LaneType::None;
    }));
}

Mivo_MidiLoader::ChartContent Mivo_MidiLoader::ReadChart(std::span<const std::uint8_t> bytes,
                                                         std::string_view sourceName) {
    ChartContent content;
    MidiReadResult read = MidiFileReader::Read(bytes, sourceName);
    if (!read.ok) {
        content.error = std::move(read.error);
        return content;
    }
    content.readable = true;
    content.ticksPerQuarter = read.file.ticksPerQuarter;
    content.allEvents = std::move(read.file.events);

    // An eighth note or more is long (integer division, as the note-length classes
    // whole / half / quarter / eighth / sixteenth draw the line).
    const std::uint32_t longTicks = content.ticksPerQuarter / 2u;
    const std::vector<std::string>& miniSignals = MiniSignalLabels();
    const std::vector<std::string>& specialSignals = SpecialEffectSignalLabels();
    content.notes.reserve(content.allEvents.size() / 2);
    content.noteEvents.reserve(content.notes.capacity());
    for (std::size_t i = 0; i < content.allEvents.size(); ++i) {
        const MidiEvent& event = content.allEvents[i];
        if (event.command != NOTE_ON_COMMAND) continue;
        const std::string_view label = NoteLabelTable::Label(event.note);
        if (Holds(miniSignals, label)) {
            const float end = event.timeMs + static_cast<float>(event.durationMs);
            content.miniNoteTimes.emplace_back(static_cast<double>(event.timeMs), static_cast<double>(end));
        } else if (Holds(specialSignals, label)) {
            content.specialEffectTimes.push_back(static_cast<double>(event.timeMs));
        } else {
            content.notes.emplace_back(static_cast<std::int32_t>(content.notes.size()), std::string(label),
                                       static_cast<double>(event.durationMs), static_cast<std::int32_t>(event.velocity),
                                       static_cast<double>(event.timeMs), event.lengthTicks >= longTicks, false);
            content.noteEvents.push_back(i);
        }
    }

    if (!content.specialEffectTimes.empty()) {
        // Exact comparison: both sides are the reader's float times widened, so a
        // signal on the note's tick matches bit for bit and a tick off never does.
        std::vector<double> sorted = content.specialEffectTimes;
        std::sort(sorted.begin(), sorted.end());
        for (NoteData& note : content.notes) {
            if (std::binary_search(sorted.begin(), sorted.end(), note.timeSinceMidiPlayed)) {
                note.haveSpecialEffect = true;
            }
        }
    }
    return content;
}

Mivo_MidiLoader* Mivo_MidiLoader::Instance() { return LiveService<Mivo_MidiLoader>(); }

const std::vector<NoteData>& Mivo_MidiLoader::GetNoteData() { return Chart().notes; }
const std::string& Mivo_MidiLoader::LoadedSongId() { return Chart().loadedSongId; }
const std::vector<MidiEvent>& Mivo_MidiLoader::AllEvents() { return Chart().allEvents; }
const std::vector<double>& Mivo_MidiLoader::SpecialEffectTimes() { return Chart().specialEffectTimes; }
const std::vector<MiniNoteTimeLimit>& Mivo_MidiLoader::MiniNoteTimes() { return Chart().miniNoteTimes; }

bool Mivo_MidiLoader::LoadSong(const SongInfo& song) {
    GameSystem::Log("Mivo_MidiLoader load " + song.fileData + " ", LogLevel::Debug);
    LoadedChart& chart = Chart();

    // An empty id never counts as loaded: before the first chart there is nothing
    // to replay.
    if (!chart.loadedSongId.empty() && chart.loadedSongId == song.id) {
        GameSystem::Log("MidiLoader: song already loaded:" + chart.loadedSongId, LogLevel::Debug);
        HandWindowsToClassifier();
        OnFinishReadingMidi.Raise(chart.notes);
        return true;
    }

    ForgetChart();
    const auto failToReadNotes = [] {
        GameSystem::Log("Fail to read the notes", LogLevel::Error);
        return false;
    };
    const std::optional<std::string> file = ChartFile(song);
    if (file && FileTooBig(song.fileData, *file)) return failToReadNotes();
    std::optional<std::vector<std::uint8_t>> bytes = file ? Resources::ReadFile(*file) : std::nullopt;
    if (!bytes) {
        GameSystem::Log("Fail to read the midi file. " + song.fileData, LogLevel::Error);
        return false;
    }
    if (bytes->size() > MAX_CHART_BYTES) {  // its size was unknown, or it grew since
        GameSystem::Log(TooBigLine(song.fileData, bytes->size(), MAX_CHART_BYTES, "bytes"), LogLevel::Error);
        return failToReadNotes();
    }

    ChartContent content = ReadChart(*bytes, song.fileData);
    if (content.readable && content.ChartNoteCount() > MAX_CHART_NOTES) {
        GameSystem::Log(TooBigLine(song.fileData, content.ChartNoteCount(), MAX_CHART_NOTES, "notes"),
                        LogLevel::Error);
        return failToReadNotes();
    }
    if (!content.readable || content.PlayableNoteCount() == 0) return failToReadNotes();

    // Move-assigning keeps the list object itself: references handed out earlier
    // (GetNoteData, the event argument) see the new chart.
    chart.notes = std::move(content.notes);
    chart.allEvents = std::move(content.allEvents);
    chart.specialEffectTimes = std::move(content.specialEffectTimes);
    chart.miniNoteTimes = std::move(content.miniNoteTimes);
    GameSystem::Log("MidiLoader:Load new song successfully, notes = " + std::to_string(chart.notes.size()),
                    LogLevel::Debug);
    chart.loadedSongId = song.id;
    HandWindowsToClassifier();
    OnFinishReadingMidi.Raise(chart.notes);
    return true;
}

void Mivo_MidiLoader::ResetForTests() { ForgetChart(); }

void Mivo_MidiLoader::Awake() {
    if (!ProvideSelf(*this, m_provided)) {
        GetGameObject().GetWorld().Destroy(GetGameObject());
        return;
    }
    GetGameObject().GetWorld().KeepAcrossLoads(GetGameObject());
}

void Mivo_MidiLoader::OnDestroy() {
    m_provided.Reset();
}

}  // namespace mivo
