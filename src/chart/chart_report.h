#pragma once
// What the game makes of one chart, for chart authors: every note with its
// classification, the mini windows, the special-effect signals, and the warnings an
// author should look at. The command `mivocats-chart` is a thin main() over Run.
//
// It reads with the game's own code (Mivo_MidiLoader::ReadChart) and classifies with
// a HelperNoteFormat that holds the chart's windows, so it reports exactly what the
// game will play.
//
// Warnings:
//   - no playable note (the game refuses such a chart with "Fail to read the notes");
//   - a note outside the six lanes (never played);
//   - a signal that changes nothing: an "F8#" with no note starting at exactly its
//     time, a mini window with no short lane note inside;
//   - two notes of one lane that overlap (the later starts before the earlier ends,
//     or both start together): the second one is hidden under the first;
//   - more notes than the game plays (Mivo_MidiLoader::MAX_CHART_NOTES).
// Each kind of warning lists its first kWarningsShownPerKind cases and then one line
// "... and 8,700,000 more ...": a broken export can repeat one fault per note.
//
// Both outputs are written as they are made, so a chart of millions of notes costs
// its notes in memory, not its text.

#include <cstdint>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "chart/helper_note_format.h"
#include "chart/mivo_midi_loader.h"

namespace mivo {

class ChartReport {
public:
    // Exit status of the command.
    static constexpr int kExitPlayable = 0;
    static constexpr int kExitNoPlayableNote = 1;  // also for a chart too big for the game
    static constexpr int kExitUnreadable = 2;      // also for a wrong command line

    static constexpr std::size_t kWarningsShownPerKind = 20;

    // Reads and classifies `bytes`; `sourceName` names the chart in messages.
    static ChartReport FromBytes(std::span<const std::uint8_t> bytes, std::string_view sourceName);

    bool Readable() const { return m_content.readable; }
    // The MIDI reader's reason when not readable.
    const std::string& Error() const { return m_content.error; }
    const Mivo_MidiLoader::ChartContent& Content() const { return m_content; }
    // One per note, in note order.
    const std::vector<HelperNoteFormat::NoteFormat>& Formats() const { return m_formats; }
    std::size_t PlayableNoteCount() const { return m_content.PlayableNoteCount(); }
    // The warnings as printed, each kind capped (see above).
    const std::vector<std::string>& Warnings() const { return m_warnings; }
    // More notes (signals included) than the game plays.
    bool TooBigForTheGame() const;
    int ExitStatus() const;

    // {"ticksPerQuarter": Q, "notes": [{"index", "label", "number", "velocity", "timeMs",
    //  "durationMs", "lengthTicks", "isLong", "haveSpecialEffect", "type", "band",
    //  "lane"}], "miniWindows": [{"startMs", "endMs"}], "specialTimesMs": [...]},
    // keys in this order, kinds as the enumeration names, times always with a
    // fraction ("1900.0"). Compact, one note (window, signal time) a line, so line
    // tools can cut it: the opening `{"ticksPerQuarter":480,"notes":[` on the first.
    void WriteJson(std::ostream& out) const;
    // The readable form: a summary line, one row per note, the windows, the signals
    // and the warnings.
    void WriteTable(std::ostream& out) const;

    // The whole command: `args` without the program name ("--json", "--help", one
    // FILE). Output goes to `out`, the reason of a failure, the warnings in JSON
    // mode and the platform log lines of the read to `err`. Returns the exit status.
    static int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

private:
    void Classify();
    void FindWarnings();

    Mivo_MidiLoader::ChartContent m_content;
    std::vector<HelperNoteFormat::NoteFormat> m_formats;
    std::vector<std::string> m_warnings;
};

}  // namespace mivo
