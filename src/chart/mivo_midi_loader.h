#pragma once
// The chart reader: turns a song's chart (a Standard MIDI File that is never played
// as sound) into the ordered list of playable notes, and announces it with
// OnFinishReadingMidi.
//
// Who calls it: the song catalogue's step that loads a song for playing calls
// LoadSong, right before it asks the song player for the same song's audio.
// The chart tool calls ReadChart on a file's bytes. Everything else reads the
// class-wide lists.
//
// One chart reader for the whole run of the app, on an object kept across scene
// loads: the first live one is the instance, a later copy destroys its own object.
// Its state is class-wide, so LoadSong works with or without the object.
//
// Reading rules (ReadChart):
//   - every note-on (command 144) of the file, in the MIDI reader's time order;
//   - "A7" / "A7#" are mini signals: each makes a window [time, time + duration]
//     (ends included, the sum in 32-bit float) and no note;
//   - "F8#" is the special-effect signal: its time is kept and makes no note; a note
//     starting at exactly that time (bit-equal) gets haveSpecialEffect;
//   - every other label becomes a NoteData, also labels outside the lanes (the
//     classifier gives them None);
//   - a note is long when its length in ticks is at least ticksPerQuarter div 2.
//
// A cached chart keeps its notes, special times AND its mini windows until a song
// with another id loads; every announce hands the windows to the live classifier.
// A failed load leaves nothing that looks loaded: no notes, no windows, no times,
// no loadedSongId, and no event. Main thread only.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/song_info.h"
#include "chart/helper_note_format.h"
#include "chart/note_data.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/midi/midi_file_reader.h"

namespace mivo {

class Mivo_MidiLoader : public Component {
public:
    static constexpr std::uint8_t NOTE_ON_COMMAND = 144;
    // Built-in charts are packaged resources "Midi/<fileData>" (no extension).
    static constexpr std::string_view MIDI_FOLDER = "Midi";

    // The largest chart the game plays. A dense 10-minute song (20 notes a second)
    // has 12,000 notes; no real song comes near 50,000 notes and signals, nor a
    // file of 2 MB (some 250,000 compactly written notes). Past either, LoadSong
    // refuses the chart with one line saying why: the note field holds every note
    // of the chart, so a broken export would cost gigabytes and seconds a frame.
    static constexpr std::size_t MAX_CHART_NOTES = 50000;
    static constexpr std::size_t MAX_CHART_BYTES = 2 * 1024 * 1024;

    // The fixed signal labels of the chart reader.
    static const std::vector<std::string>& MiniSignalLabels();           // "A7", "A7#"
    static const std::vector<std::string>& SpecialEffectSignalLabels();  // "F8#"

    // What one chart file holds, read by the game's rules above.
    struct ChartContent {
        bool readable = false;
        std::string error;  // the MIDI reader's reason when not readable
        std::uint16_t ticksPerQuarter = 0;
        std::vector<MidiEvent> allEvents;
        std::vector<NoteData> notes;
        // For each note, the index in allEvents of the note-on it was read from (its
        // note number and length in ticks, for the chart tool).
        std::vector<std::size_t> noteEvents;
        std::vector<MiniNoteTimeLimit> miniNoteTimes;
        std::vector<double> specialEffectTimes;

        // Notes on one of the six lanes (by the lane table charts are authored
        // against). A chart with none cannot be played: the note field would wait
        // for a last note that never comes.
        std::size_t PlayableNoteCount() const;
        // Every note-on the chart read: notes, mini signals and special signals.
        std::size_t ChartNoteCount() const {
            return notes.size() + miniNoteTimes.size() + specialEffectTimes.size();
        }
    };

    // Pure: no state, no log of its own (the MIDI reader logs its damage line naming
    // `sourceName`). Used by LoadSong and by the chart tool, so both read alike.
    static ChartContent ReadChart(std::span<const std::uint8_t> bytes, std::string_view sourceName);

    // The live chart reader object, or null.
    static Mivo_MidiLoader* Instance();

    // The notes of the last chart read. The same list is reused for the next chart: a
    // listener that needs the notes after the next load copies them.
    static const std::vector<NoteData>& GetNoteData();

    // Reads the chart named by song.fileData (an absolute path for imported songs,
    // else the resource "Midi/" + fileData) and raises OnFinishReadingMidi; the same
    // id as the loaded chart only raises the event again with the cached notes.
    // Runs to the end before returning. Returns true when a chart is announced.
    // Logs (game log): "Mivo_MidiLoader load <fileData> " (Warning);
    // "MidiLoader: song already loaded:<id>" (Warning); "Fail to read the midi file. <fileData>"
    // (Error, no bytes); "Fail to read the notes" (Error, unreadable or no playable
    // note); "MidiLoader:Load new song successfully, notes = <n>" (Warning).
    static bool LoadSong(const SongInfo& song);

    // Raised with the notes list. Listeners (the classifier, the gameplay scene
    // controller) subscribe while enabled and run in the order they subscribed.
    static inline Event<const std::vector<NoteData>&> OnFinishReadingMidi;

    // The id of the song whose chart is in the notes list; empty when none is.
    static const std::string& LoadedSongId();
    // Every event of the last file read, as the MIDI reader returned them.
    static const std::vector<MidiEvent>& AllEvents();
    static const std::vector<double>& SpecialEffectTimes();
    // The mini windows of the loaded chart.
    static const std::vector<MiniNoteTimeLimit>& MiniNoteTimes();

    // Back to a fresh process: no chart, no listeners' data (listeners stay). Tests.
    static void ResetForTests();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Subscription m_provided;  // its place in the engine's services: Instance()
};

}  // namespace mivo
