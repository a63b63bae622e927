/*
 * Writes a song as two MIDI files from the same Score: the music, with one track per sounding
 * voice, and the chart, with a single track of lane and signal notes. Both begin with the same
 * tempo changes and end at the same tick, so a tick means the same moment in each. Each call fills
 * its own MidiFileWriter and returns the bytes it builds.
 */
#include "song_files.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/midi/midi_file_writer.h"

namespace mivo::songs {
namespace {

constexpr int kControlVolume = 7;
constexpr int kControlPan = 10;
constexpr int kControlReverb = 91;
constexpr int kControlChorus = 93;
constexpr std::uint8_t kMetaTrackName = 0x03;
constexpr std::uint8_t kMetaTimeSignature = 0x58;

std::vector<std::uint8_t> Text(const std::string& text) { return {text.begin(), text.end()}; }

int TempoTrack(MidiFileWriter& writer, const Song& song, const Score& score, const std::string& name) {
    const int track = writer.AddTrack();
    writer.AddMeta(track, 0, kMetaTrackName, Text(name));
    writer.AddMeta(track, 0, kMetaTimeSignature,
                   {static_cast<std::uint8_t>(song.beatsPerBar), 2, 24, 8});  // n/4, 24 clocks per click
    for (const TempoMap::Change& change : score.tempo.Changes()) {
        writer.AddTempo(track, change.tick, change.microsecondsPerQuarter);
    }
    writer.SetEndTick(track, score.endTick);
    return track;
}

}  // namespace

std::vector<std::uint8_t> SongFiles::MusicMidi(const Song& song, const Score& score) {
    MidiFileWriter writer(kTicksPerQuarter);
    TempoTrack(writer, song, score, song.title);
    static const char* kNames[kVoiceCount] = {"lead", "counter", "harmony", "pad", "bass", "drums"};
    for (int v = 0; v < kVoiceCount; ++v) {
        const Voice voice = static_cast<Voice>(v);
        bool used = false;
        for (const ScoreNote& n : score.notes) used = used || n.voice == voice;
        // A voice without notes gets no track, even if it has program changes.
        if (!used) continue;
        const int track = writer.AddTrack();
        const int channel = Score::ChannelOf(voice);
        writer.AddMeta(track, 0, kMetaTrackName, Text(kNames[v]));
        // Channel volume acts on the square of CC7: 40 dB per decade of the value.
        const double volume = song.mix.volume[v] * std::pow(10.0, song.mix.gainDb / 40.0);
        // The lower bound keeps a voice from reaching 0, which is silence, and the upper is the
        // MIDI limit: 80 at +4 dB becomes 101, while 100 at +6 dB comes to 141 and is held at 127.
        writer.AddControlChange(track, 0, channel, kControlVolume, std::clamp(static_cast<int>(std::lround(volume)), 1, 127));
        writer.AddControlChange(track, 0, channel, kControlPan, song.mix.pan[v]);
        writer.AddControlChange(track, 0, channel, kControlReverb, song.mix.reverb[v]);
        writer.AddControlChange(track, 0, channel, kControlChorus, v == static_cast<int>(Voice::Pad) ? 40 : 0);
        // Program changes first: at a section's first tick they must precede its notes.
        for (const ProgramChange& p : score.programs) {
            if (p.voice == voice) writer.AddProgramChange(track, p.tick, channel, p.program);
        }
        for (const ScoreNote& n : score.notes) {
            if (n.voice == voice) writer.AddNote(track, n.tick, n.length, channel, n.pitch, n.velocity);
        }
        writer.SetEndTick(track, score.endTick);
    }
    return writer.Build();
}

std::vector<std::uint8_t> SongFiles::ChartMidi(const Song& song, const Score& score, const Chart& chart) {
    MidiFileWriter writer(kTicksPerQuarter);
    TempoTrack(writer, song, score, song.title + " (chart)");
    const int track = writer.AddTrack();
    writer.AddMeta(track, 0, kMetaTrackName, Text("chart"));
    // A window is one held note as long as its span. The subtraction is unsigned, so endTick must
    // not come before startTick.
    for (const MiniWindow& w : chart.windows) writer.AddNote(track, w.startTick, w.endTick - w.startTick, 0, kMiniNote, 100);
    for (const ChartNote& n : chart.notes) {
        // The signal shares its note's tick because ChartCheck pairs the two by start time.
        if (n.special) writer.AddNote(track, n.tick, kTicksPerQuarter / 8, 0, kSpecialNote, 100);
        // The length carries the type: from 240 ticks on, ChartCheck reads the note as long.
        writer.AddNote(track, n.tick, n.length, 0, kLaneNotes[n.lane], n.velocity);
    }
    writer.SetEndTick(track, score.endTick);
    return writer.Build();
}

}  // namespace mivo::songs
