#include "chart/chart_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <ostream>
#include <system_error>
#include <utility>

#include "platform/log/platform_log.h"
#include "platform/resources/resources.h"

namespace mivo {
namespace {

using LaneType = HelperNoteFormat::LaneType;
using NoteType = HelperNoteFormat::NoteType;

// Whole milliseconds without a fraction, others to the microsecond.
std::string Ms(double value) {
    char buffer[48];
    if (std::floor(value) == value && std::fabs(value) < 1e15) {
        std::snprintf(buffer, sizeof buffer, "%.0f", value);
    } else {
        std::snprintf(buffer, sizeof buffer, "%.3f", value);
    }
    return buffer;
}

std::string PadRight(std::string text, std::size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

std::string PadLeft(const std::string& text, std::size_t width) {
    return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

const char* YesNo(bool value) { return value ? "yes" : "no"; }

constexpr std::string_view kUsage =
    "Usage: mivocats-chart [--json] FILE.mid\n"
    "Shows what the game makes of a chart: every note with its kind, strength band and\n"
    "lane, the mini-note windows, the special-effect signals, and warnings (no playable\n"
    "note, notes outside the lanes, signals that change nothing, overlapping notes in\n"
    "one lane).\n"
    "  --json   print the chart as JSON on standard output (warnings go to standard error)\n"
    "  --help   show this text\n"
    "Exit status: 0 the chart has playable notes, 1 it has none, 2 the file cannot be\n"
    "read (or the command line is wrong).\n";

// Why a chart file cannot be read, for the message on standard error.
std::string FileProblem(const std::string& path) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(status)) return "no such file";
    if (std::filesystem::is_directory(status)) return "is a folder, not a file";
    if (!std::filesystem::is_regular_file(status)) return "not a regular file";
    return "cannot be opened";
}

}  // namespace

ChartReport ChartReport::FromBytes(std::span<const std::uint8_t> bytes, std::string_view sourceName) {
    ChartReport report;
    report.m_content = Mivo_MidiLoader::ReadChart(bytes, sourceName);
    if (!report.m_content.readable) return report;
    report.Classify();
    report.FindWarnings();
    return report;
}

void ChartReport::Classify() {
    // The game's classifier, outside any scene, holding this chart's windows.
    HelperNoteFormat classifier;
    classifier.SetMiniTimeLimits(m_content.miniNoteTimes);
    m_formats.reserve(m_content.notes.size());
    for (const NoteData& note : m_content.notes) {
        m_formats.push_back(classifier.GetNoteFormat(note, NoteType::None));
    }
}

void ChartReport::FindWarnings() {
    const std::vector<NoteData>& notes = m_content.notes;
    if (PlayableNoteCount() == 0) {
        m_warnings.push_back(notes.empty()
                                 ? "no notes: the chart holds only signals, the game refuses it"
                                 : "no playable notes: every note is outside the lanes, the game refuses it");
    }

    for (std::size_t i = 0; i < notes.size(); ++i) {
        if (m_formats[i].noteLane != LaneType::None) continue;
        m_warnings.push_back("note " + std::to_string(notes[i].index) + " (" + notes[i].noteLabel + ", number " +
                             std::to_string(m_content.allEvents[m_content.noteEvents[i]].note) + ") at " +
                             Ms(notes[i].timeSinceMidiPlayed) + " ms is outside the lanes: it is never played");
    }

    for (double time : m_content.specialEffectTimes) {
        const bool hits = std::any_of(notes.begin(), notes.end(),
                                      [time](const NoteData& note) { return note.timeSinceMidiPlayed == time; });
        if (!hits) {
            m_warnings.push_back("special signal F8# at " + Ms(time) +
                                 " ms starts together with no note: it changes nothing");
        }
    }

    for (const MiniNoteTimeLimit& window : m_content.miniNoteTimes) {
        bool holdsMini = false;
        for (std::size_t i = 0; i < notes.size() && !holdsMini; ++i) {
            holdsMini = m_formats[i].noteType == NoteType::Mini && window.IsMiniNote(notes[i].timeSinceMidiPlayed);
        }
        if (!holdsMini) {
            m_warnings.push_back("mini window " + Ms(window.startMilliseconds) + " .. " +
                                 Ms(window.endMilliseconds) + " ms holds no short lane note: it changes nothing");
        }
    }

    // Notes come in time order, so in each lane it is enough to remember the note
    // that ends last so far.
    std::map<LaneType, std::size_t> latestInLane;
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const LaneType lane = m_formats[i].noteLane;
        if (lane == LaneType::None) continue;
        const auto found = latestInLane.find(lane);
        if (found != latestInLane.end()) {
            const NoteData& earlier = notes[found->second];
            const double earlierEnd = earlier.timeSinceMidiPlayed + earlier.durationMilliseconds;
            const bool together = notes[i].timeSinceMidiPlayed == earlier.timeSinceMidiPlayed;
            if (together || notes[i].timeSinceMidiPlayed < earlierEnd) {
                m_warnings.push_back("notes " + std::to_string(earlier.index) + " and " +
                                     std::to_string(notes[i].index) + " overlap in lane " +
                                     HelperNoteFormat::LaneTypeName(lane) + " (" + notes[i].noteLabel + "): " +
                                     std::to_string(notes[i].index) + " starts at " +
                                     Ms(notes[i].timeSinceMidiPlayed) + " ms, before " +
                                     std::to_string(earlier.index) + " ends at " + Ms(earlierEnd) + " ms");
            }
            const double thisEnd = notes[i].timeSinceMidiPlayed + notes[i].durationMilliseconds;
            if (thisEnd < earlierEnd) continue;  // the earlier note still covers more
        }
        latestInLane[lane] = i;
    }
}

int ChartReport::ExitStatus() const {
    if (!Readable()) return kExitUnreadable;
    return PlayableNoteCount() > 0 ? kExitPlayable : kExitNoPlayableNote;
}

nlohmann::ordered_json ChartReport::ToJson() const {
    nlohmann::ordered_json json;
    json["ticksPerQuarter"] = m_content.ticksPerQuarter;
    nlohmann::ordered_json notes = nlohmann::ordered_json::array();
    for (std::size_t i = 0; i < m_content.notes.size(); ++i) {
        const NoteData& note = m_content.notes[i];
        const MidiEvent& event = m_content.allEvents[m_content.noteEvents[i]];
        const HelperNoteFormat::NoteFormat& format = m_formats[i];
        nlohmann::ordered_json row;
        row["index"] = note.index;
        row["label"] = note.noteLabel;
        row["number"] = event.note;
        row["velocity"] = note.velocity;
        row["timeMs"] = note.timeSinceMidiPlayed;
        row["durationMs"] = event.durationMs;
        row["lengthTicks"] = event.lengthTicks;
        row["isLong"] = note.isLong;
        row["haveSpecialEffect"] = note.haveSpecialEffect;
        row["type"] = HelperNoteFormat::NoteTypeName(format.noteType);
        row["band"] = HelperNoteFormat::VelocityName(format.noteVelocity);
        row["lane"] = HelperNoteFormat::LaneTypeName(format.noteLane);
        notes.push_back(std::move(row));
    }
    json["notes"] = std::move(notes);
    nlohmann::ordered_json windows = nlohmann::ordered_json::array();
    for (const MiniNoteTimeLimit& window : m_content.miniNoteTimes) {
        nlohmann::ordered_json row;
        row["startMs"] = window.startMilliseconds;
        row["endMs"] = window.endMilliseconds;
        windows.push_back(std::move(row));
    }
    json["miniWindows"] = std::move(windows);
    json["specialTimesMs"] = m_content.specialEffectTimes;
    return json;
}

std::string ChartReport::ToTable() const {
    std::string text;
    text += "Ticks per quarter: " + std::to_string(m_content.ticksPerQuarter) +
            "   notes: " + std::to_string(m_content.notes.size()) + " (" + std::to_string(PlayableNoteCount()) +
            " playable)   mini windows: " + std::to_string(m_content.miniNoteTimes.size()) +
            "   special signals: " + std::to_string(m_content.specialEffectTimes.size()) + "\n\n";

    // Numbers right-aligned under right-aligned headings, words left-aligned.
    const auto row = [](const std::vector<std::string>& cells) {
        std::string line;
        line += PadLeft(cells[0], 5) + "  " + PadRight(cells[1], 6) + " " + PadLeft(cells[2], 6) + "  " +
                PadLeft(cells[3], 8) + "  " + PadLeft(cells[4], 11) + "  " + PadLeft(cells[5], 7) + "  " +
                PadLeft(cells[6], 6) + "  " + PadRight(cells[7], 5) + " " + PadRight(cells[8], 8) + " " +
                PadRight(cells[9], 8) + " " + PadRight(cells[10], 7) + " " + cells[11];
        return line + "\n";
    };
    text += row({"index", "label", "number", "velocity", "time ms", "dur ms", "ticks", "long", "special", "type",
                 "band", "lane"});
    for (std::size_t i = 0; i < m_content.notes.size(); ++i) {
        const NoteData& note = m_content.notes[i];
        const MidiEvent& event = m_content.allEvents[m_content.noteEvents[i]];
        const HelperNoteFormat::NoteFormat& format = m_formats[i];
        text += row({std::to_string(note.index), note.noteLabel, std::to_string(event.note),
                     std::to_string(note.velocity), Ms(note.timeSinceMidiPlayed), std::to_string(event.durationMs),
                     std::to_string(event.lengthTicks), YesNo(note.isLong), YesNo(note.haveSpecialEffect),
                     HelperNoteFormat::NoteTypeName(format.noteType),
                     HelperNoteFormat::VelocityName(format.noteVelocity),
                     HelperNoteFormat::LaneTypeName(format.noteLane)});
    }

    text += "\nMini windows:";
    if (m_content.miniNoteTimes.empty()) text += " none";
    text += "\n";
    for (const MiniNoteTimeLimit& window : m_content.miniNoteTimes) {
        text += "  " + Ms(window.startMilliseconds) + " .. " + Ms(window.endMilliseconds) + " ms\n";
    }
    text += "Special signals:";
    if (m_content.specialEffectTimes.empty()) text += " none";
    text += "\n";
    for (double time : m_content.specialEffectTimes) text += "  " + Ms(time) + " ms\n";
    text += "Warnings:";
    if (m_warnings.empty()) text += " none";
    text += "\n";
    for (const std::string& warning : m_warnings) text += "  warning: " + warning + "\n";
    return text;
}

int ChartReport::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    bool json = false;
    std::vector<std::string> files;
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            out << kUsage;
            return kExitPlayable;
        }
        if (arg == "--json") {
            json = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            err << "mivocats-chart: unknown option " << arg << "\n" << kUsage;
            return kExitUnreadable;
        } else {
            files.push_back(arg);
        }
    }
    if (files.size() != 1) {
        err << "mivocats-chart: expected one chart file, got " << files.size() << "\n" << kUsage;
        return kExitUnreadable;
    }
    const std::string& path = files.front();

    // The MIDI reader's own lines (damage, dropped notes) belong to the author too.
    LogSink previous = PlatformLog::SetSink([&err](LogSeverity severity, std::string_view message) {
        err << (severity == LogSeverity::Error ? "error: " : severity == LogSeverity::Warning ? "warning: " : "")
            << message << "\n";
    });
    struct RestoreSink {
        LogSink previous;
        ~RestoreSink() { PlatformLog::SetSink(std::move(previous)); }
    } restore{std::move(previous)};

    const std::optional<std::vector<std::uint8_t>> bytes = Resources::ReadFile(path);
    if (!bytes) {
        err << "mivocats-chart: cannot read " << path << ": " << FileProblem(path) << "\n";
        return kExitUnreadable;
    }
    const ChartReport report = FromBytes(*bytes, path);
    if (!report.Readable()) {
        err << "mivocats-chart: " << path << " is not a readable MIDI file: " << report.Error() << "\n";
        return kExitUnreadable;
    }
    if (json) {
        out << report.ToJson().dump(2) << "\n";
        for (const std::string& warning : report.Warnings()) err << "warning: " << warning << "\n";
    } else {
        out << "Chart: " << path << "\n" << report.ToTable();
    }
    return report.ExitStatus();
}

}  // namespace mivo
