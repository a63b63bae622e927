/*
 * Turns the bytes of a MIDI chart into a report: the game's reader parses them, the game's
 * classifier gives each note its type, band and lane, and a series of checks collects warnings.
 * FromBytes runs these steps in that order, since each reads what the one before it left in the
 * members. The two writers and the exit status only read the result. Run wraps this for the
 * command line: it parses the arguments, sends log lines to the error stream, reads the file and
 * picks JSON or table.
 */
#include "chart/chart_report.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <ostream>
#include <system_error>
#include <utility>

#include "chart/grouped_number.h"
#include "platform/log/platform_log.h"
#include "platform/resources/resources.h"

namespace mivo {
namespace {

using LaneType = HelperNoteFormat::LaneType;
using NoteType = HelperNoteFormat::NoteType;

// Whole milliseconds without a fraction, others to the microsecond.
std::string Ms(double value) {
    // For example, 1900.0 gives "1900" and 12.3456 gives "12.346". From 1e15 up, and for
    // infinities, the three-decimal form is used; snprintf cuts a text longer than the buffer
    // instead of running over it.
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

// Text for a stream, handed over in large pieces: one stream call per piece of a
// note would cost more than making the text.
class ChunkedOut {
public:
    explicit ChunkedOut(std::ostream& stream) : m_stream(stream) { m_text.reserve(kChunk + 1024); }
    // The last partial chunk reaches the stream only here, so the stream must outlive this object.
    ~ChunkedOut() { Flush(); }
    // A copy would hold the same pending text and write it a second time when destroyed.
    ChunkedOut(const ChunkedOut&) = delete;
    ChunkedOut& operator=(const ChunkedOut&) = delete;

    ChunkedOut& operator<<(std::string_view text) {
        m_text += text;
        if (m_text.size() >= kChunk) Flush();
        return *this;
    }
    template <typename Int>
    void Integer(Int value) {
        char buffer[24];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        *this << std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer));
    }
    // The shortest text that reads back to the same double, always with a fraction or
    // an exponent so readers see a real number ("1900.0"); null for what JSON cannot
    // hold.
    void Real(double value) {
        if (!std::isfinite(value)) {
            *this << "null";
            return;
        }
        char buffer[40];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
        *this << text;
        // 1900.0 comes out as "1900", with neither '.' nor 'e', so ".0" follows; 0.5 and 1e+30
        // already read as real numbers and stay as they are.
        if (text.find_first_of(".e") == std::string_view::npos) *this << ".0";
    }

private:
    static constexpr std::size_t kChunk = 64 * 1024;
    void Flush() {
        m_stream.write(m_text.data(), static_cast<std::streamsize>(m_text.size()));
        m_text.clear();
    }

    std::ostream& m_stream;
    std::string m_text;
};

static_assert(ChartReport::kWarningsShownPerKind == 20, "the usage text names the cap");
constexpr std::string_view kUsage =
    "Usage: mivocats-chart [--json] FILE.mid\n"
    "Shows what the game makes of a chart: every note with its kind, strength band and\n"
    "lane, the mini-note windows, the special-effect signals, and warnings (no playable\n"
    "note, notes outside the lanes, signals that change nothing, overlapping notes in\n"
    "one lane, more notes than the game plays); each kind lists its first 20 cases and\n"
    "then how many more there are.\n"
    "  --json   print the chart as JSON on standard output, one note a line (warnings go\n"
    "           to standard error)\n"
    "  --help   show this text\n"
    "Exit status: 0 the game plays the chart, 1 it refuses it (no playable note, or\n"
    "too many notes), 2 the file cannot be read (or the command line is wrong).\n";

// Why a chart file cannot be read, for the message on standard error.
std::string FileProblem(const std::string& path) {
    std::error_code ec;
    // The overload with an error code does not throw, so a bad path still ends in a message.
    // Folders are tested before other non-regular files, which would otherwise give them the
    // vaguer text.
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
    // An unreadable chart comes back without formats or warnings, so callers ask Readable() before
    // they use the rest, as Run does.
    if (!report.m_content.readable) return report;
    report.Classify();
    report.FindWarnings();
    return report;
}

void ChartReport::Classify() {
    // The game's classifier, outside any scene, holding this chart's windows.
    HelperNoteFormat classifier;
    // Must come before the first note is classified: whether a short note becomes Mini depends on
    // these windows.
    classifier.SetMiniTimeLimits(m_content.miniNoteTimes);
    m_formats.reserve(m_content.notes.size());
    for (const NoteData& note : m_content.notes) {
        // One format per note, in the same order: the rest of the report pairs m_formats[i] with
        // notes[i] by index alone.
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
    if (TooBigForTheGame()) {
        m_warnings.push_back(GroupedNumber(m_content.ChartNoteCount()) + " notes and signals: the game plays at most " +
                             GroupedNumber(Mivo_MidiLoader::MAX_CHART_NOTES) + " and refuses this chart");
    }

    // One kind at a time: its first cases, then how many more there are.
    std::size_t ofThisKind = 0;
    // makeText runs only for a case that will be listed, so a chart with thousands of cases builds
    // at most kWarningsShownPerKind texts per kind while the count goes on.
    const auto add = [&](auto&& makeText) {
        if (ofThisKind++ < kWarningsShownPerKind) m_warnings.push_back(makeText());
    };
    // Has to follow each kind's loop, since it also resets the shared count. With 23 cases, 20 are
    // listed and this adds "... and 3 more"; with exactly 20 it adds nothing.
    const auto endKind = [&](const char* what) {
        if (ofThisKind > kWarningsShownPerKind) {
            m_warnings.push_back("... and " + GroupedNumber(ofThisKind - kWarningsShownPerKind) + " more " + what);
        }
        ofThisKind = 0;
    };

    for (std::size_t i = 0; i < notes.size(); ++i) {
        if (m_formats[i].noteLane != LaneType::None) continue;
        add([&] {
            // noteEvents[i] is the position in allEvents of the event behind note i; the raw MIDI
            // number is read from there.
            return "note " + std::to_string(notes[i].index) + " (" + notes[i].noteLabel + ", number " +
                   std::to_string(m_content.allEvents[m_content.noteEvents[i]].note) + ") at " +
                   Ms(notes[i].timeSinceMidiPlayed) + " ms is outside the lanes: it is never played";
        });
    }
    endKind("notes outside the lanes");

    // Notes come in time order: looking a time up is a binary search.
    std::vector<double> noteTimes;
    noteTimes.reserve(notes.size());
    for (const NoteData& note : notes) noteTimes.push_back(note.timeSinceMidiPlayed);
    std::sort(noteTimes.begin(), noteTimes.end());
    for (double time : m_content.specialEffectTimes) {
        // The two times must be exactly equal: a signal half a millisecond away from a note counts
        // as standing alone.
        if (std::binary_search(noteTimes.begin(), noteTimes.end(), time)) continue;
        add([&] { return "special signal F8# at " + Ms(time) + " ms starts together with no note: it changes nothing"; });
    }
    endKind("special signals that change nothing");

    std::vector<double> miniTimes;
    // Only notes the classifier made Mini are collected, so a window around notes of other types
    // is still reported.
    for (std::size_t i = 0; i < notes.size(); ++i) {
        if (m_formats[i].noteType == NoteType::Mini) miniTimes.push_back(notes[i].timeSinceMidiPlayed);
    }
    std::sort(miniTimes.begin(), miniTimes.end());
    for (const MiniNoteTimeLimit& window : m_content.miniNoteTimes) {
        // The earliest Mini note at or after the window's start settles it: when that one lies
        // beyond the end, the later ones do too. For a window 1000 .. 2000 and Mini notes at 900
        // and 2500, first is 2500 and the window is reported.
        const auto first = std::lower_bound(miniTimes.begin(), miniTimes.end(), window.startMilliseconds);
        if (first != miniTimes.end() && window.IsMiniNote(*first)) continue;
        add([&] {
            return "mini window " + Ms(window.startMilliseconds) + " .. " + Ms(window.endMilliseconds) +
                   " ms holds no short lane note: it changes nothing";
        });
    }
    endKind("mini windows that change nothing");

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
            // Equal starts count as an overlap by themselves, which catches a pair whose earlier
            // note has no duration. Otherwise the comparison is strict: a note starting at 500
            // after one that ends at 500 is not reported.
            const bool together = notes[i].timeSinceMidiPlayed == earlier.timeSinceMidiPlayed;
            if (together || notes[i].timeSinceMidiPlayed < earlierEnd) {
                add([&] {
                    return "notes " + std::to_string(earlier.index) + " and " + std::to_string(notes[i].index) +
                           " overlap in lane " + HelperNoteFormat::LaneTypeName(lane) + " (" + notes[i].noteLabel +
                           "): " + std::to_string(notes[i].index) + " starts at " + Ms(notes[i].timeSinceMidiPlayed) +
                           " ms, before " + std::to_string(earlier.index) + " ends at " + Ms(earlierEnd) + " ms";
                });
            }
            const double thisEnd = notes[i].timeSinceMidiPlayed + notes[i].durationMilliseconds;
            // Take notes A 0 .. 1000, B 200 .. 300 and C from 500 in one lane. B ends before A, so
            // A stays remembered and C is reported against A; had B replaced it, C would be
            // compared with 300 and the overlap missed. On equal ends the later note takes over.
            if (thisEnd < earlierEnd) continue;  // the earlier note still covers more
        }
        latestInLane[lane] = i;
    }
    endKind("overlapping notes");
}

bool ChartReport::TooBigForTheGame() const {
    // A count of exactly MAX_CHART_NOTES is still accepted; signals count towards it as well as
    // notes.
    return m_content.ChartNoteCount() > Mivo_MidiLoader::MAX_CHART_NOTES;
}

int ChartReport::ExitStatus() const {
    // Tested first: an unreadable report has no classified notes and would otherwise pass for a
    // chart the game refuses.
    if (!Readable()) return kExitUnreadable;
    return PlayableNoteCount() > 0 && !TooBigForTheGame() ? kExitPlayable : kExitNoPlayableNote;
}

void ChartReport::WriteJson(std::ostream& stream) const {
    ChunkedOut out(stream);
    out << "{\"ticksPerQuarter\":";
    out.Integer(m_content.ticksPerQuarter);
    // Every item starts its own line; each list closes on the next line, so an empty
    // list leaves no blank line.
    out << ",\"notes\":[";
    for (std::size_t i = 0; i < m_content.notes.size(); ++i) {
        const NoteData& note = m_content.notes[i];
        // The note holds the game's view and the event the MIDI one: number, whole-millisecond
        // duration and length in ticks are taken from the event.
        const MidiEvent& event = m_content.allEvents[m_content.noteEvents[i]];
        const HelperNoteFormat::NoteFormat& format = m_formats[i];
        // The separator goes in front of the item, so the last one is not followed by a comma,
        // which JSON does not allow.
        out << (i > 0 ? ",\n" : "\n");
        out << "{\"index\":";
        out.Integer(note.index);
        // Labels come from the note-number table: letters, digits and '#', nothing to escape.
        out << ",\"label\":\"" << note.noteLabel << "\",\"number\":";
        out.Integer(event.note);
        out << ",\"velocity\":";
        out.Integer(note.velocity);
        out << ",\"timeMs\":";
        out.Real(note.timeSinceMidiPlayed);
        out << ",\"durationMs\":";
        out.Integer(event.durationMs);
        out << ",\"lengthTicks\":";
        out.Integer(event.lengthTicks);
        out << ",\"isLong\":" << (note.isLong ? "true" : "false");
        out << ",\"haveSpecialEffect\":" << (note.haveSpecialEffect ? "true" : "false");
        out << ",\"type\":\"" << HelperNoteFormat::NoteTypeName(format.noteType) << "\",\"band\":\""
            << HelperNoteFormat::VelocityName(format.noteVelocity) << "\",\"lane\":\""
            << HelperNoteFormat::LaneTypeName(format.noteLane) << "\"}";
    }
    out << "\n],\"miniWindows\":[";
    for (std::size_t i = 0; i < m_content.miniNoteTimes.size(); ++i) {
        out << (i > 0 ? ",\n" : "\n");
        out << "{\"startMs\":";
        out.Real(m_content.miniNoteTimes[i].startMilliseconds);
        out << ",\"endMs\":";
        out.Real(m_content.miniNoteTimes[i].endMilliseconds);
        out << "}";
    }
    out << "\n],\"specialTimesMs\":[";
    for (std::size_t i = 0; i < m_content.specialEffectTimes.size(); ++i) {
        out << (i > 0 ? ",\n" : "\n");
        out.Real(m_content.specialEffectTimes[i]);
    }
    out << "\n]}\n";
}

void ChartReport::WriteTable(std::ostream& stream) const {
    ChunkedOut out(stream);
    out << "Ticks per quarter: " << std::to_string(m_content.ticksPerQuarter) << "   notes: " <<
        std::to_string(m_content.notes.size()) << " (" << std::to_string(PlayableNoteCount()) <<
        " playable)   mini windows: " << std::to_string(m_content.miniNoteTimes.size()) <<
        "   special signals: " << std::to_string(m_content.specialEffectTimes.size()) << "\n\n";

    // Numbers right-aligned under right-aligned headings, words left-aligned.
    const auto row = [&out](const std::vector<std::string>& cells) {
        // Needs twelve cells in the order of the heading row and reads them by index without a
        // check. Heading and notes share these widths, which keeps the columns in line; a longer
        // text is not cut but pushes its row along. The last cell is not padded, so no spaces
        // trail after it.
        out << PadLeft(cells[0], 5) << "  " << PadRight(cells[1], 6) << " " << PadLeft(cells[2], 6) << "  "
            << PadLeft(cells[3], 8) << "  " << PadLeft(cells[4], 11) << "  " << PadLeft(cells[5], 7) << "  "
            << PadLeft(cells[6], 6) << "  " << PadRight(cells[7], 5) << " " << PadRight(cells[8], 8) << " "
            << PadRight(cells[9], 8) << " " << PadRight(cells[10], 7) << " " << cells[11] << "\n";
    };
    row({"index", "label", "number", "velocity", "time ms", "dur ms", "ticks", "long", "special", "type", "band",
         "lane"});
    for (std::size_t i = 0; i < m_content.notes.size(); ++i) {
        const NoteData& note = m_content.notes[i];
        const MidiEvent& event = m_content.allEvents[m_content.noteEvents[i]];
        const HelperNoteFormat::NoteFormat& format = m_formats[i];
        row({std::to_string(note.index), note.noteLabel, std::to_string(event.note), std::to_string(note.velocity),
             Ms(note.timeSinceMidiPlayed), std::to_string(event.durationMs), std::to_string(event.lengthTicks),
             YesNo(note.isLong), YesNo(note.haveSpecialEffect), HelperNoteFormat::NoteTypeName(format.noteType),
             HelperNoteFormat::VelocityName(format.noteVelocity), HelperNoteFormat::LaneTypeName(format.noteLane)});
    }

    out << "\nMini windows:" << (m_content.miniNoteTimes.empty() ? " none" : "") << "\n";
    for (const MiniNoteTimeLimit& window : m_content.miniNoteTimes) {
        out << "  " << Ms(window.startMilliseconds) << " .. " << Ms(window.endMilliseconds) << " ms\n";
    }
    out << "Special signals:" << (m_content.specialEffectTimes.empty() ? " none" : "") << "\n";
    for (double time : m_content.specialEffectTimes) out << "  " << Ms(time) << " ms\n";
    // Warnings are part of the table only: WriteJson leaves them out, and Run sends them to the
    // error stream instead.
    out << "Warnings:" << (m_warnings.empty() ? " none" : "") << "\n";
    for (const std::string& warning : m_warnings) out << "  warning: " << warning << "\n";
}

int ChartReport::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    bool json = false;
    std::vector<std::string> files;
    for (const std::string& arg : args) {
        // Arguments are taken from left to right, and the first --help or unknown option ends the
        // run: "--help --bad" shows the help, "--bad --help" reports the error.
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
    // Puts the earlier sink back on every way out of Run, early returns and exceptions included.
    // The sink installed above refers to err, so left in place it could write to a stream that no
    // longer exists.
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
    // In JSON mode the output stream holds nothing but the JSON, so it can go straight into a
    // parser.
    if (json) {
        report.WriteJson(out);
        for (const std::string& warning : report.Warnings()) err << "warning: " << warning << "\n";
    } else {
        out << "Chart: " << path << "\n";
        report.WriteTable(out);
    }
    // The report is already written by now, so a chart the game refuses is still shown in full and
    // only the status tells the difference.
    return report.ExitStatus();
}

}  // namespace mivo
