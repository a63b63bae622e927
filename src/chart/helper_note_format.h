#pragma once
// The note classifier: decides for each chart note its NoteFormat, that is the kind
// of game note (long, short, mini, special or none), its strength band (soft,
// normal, heavy) and its lane (six lanes, three per cat).
//
// Who calls it: the note generator classifies every note once the chart is read
// (OnFinishSetup); the floor effects and the cat effects ask for a note's format or
// band. The chart reader hands it the mini-note windows of the chart it holds.
//
// One per gameplay scene: the first live classifier is the instance; a later copy
// destroys its own object. The instance listens to the chart reader's
// OnFinishReadingMidi while it is enabled and raises OnFinishSetup from it. A new
// instance starts with the windows of the chart the reader holds, so a chart that
// stays cached across a reload of the gameplay scene keeps its mini notes.
//
// Tools may make a classifier that lives in no scene (`HelperNoteFormat classifier;`):
// it classifies exactly like the scene's one and never becomes the instance.
//
// Main thread only.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "chart/note_data.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"

namespace mivo {

class HelperNoteFormat : public Component {
public:
    // Values are stored and compared as integers by other parts: never renumber.
    enum class NoteType : std::int32_t { Long = 0, Short = 1, Mini = 2, Special = 3, None = 4 };
    enum class Velocity : std::int32_t { Soft = 0, Normal = 1, Heavy = 2 };
    // Lanes from left to right; those below Three belong to the left cat.
    enum class LaneType : std::int32_t { One = 0, One_half = 1, Two = 2, Three = 3, Three_half = 4, Four = 5, None = 6 };

    // What the note generator builds for one chart note; a small value, copied freely.
    struct NoteFormat {
        NoteType noteType = NoteType::None;
        Velocity noteVelocity = Velocity::Soft;
        LaneType noteLane = LaneType::None;

        NoteFormat() = default;
        NoteFormat(NoteType type, Velocity velocity, LaneType lane)
            : noteType(type), noteVelocity(velocity), noteLane(lane) {}
        bool operator==(const NoteFormat&) const = default;
    };

    // A window of mini notes, both ends included, in chart milliseconds.
    struct MiniNoteTimeLimit {
        double startMilliseconds = 0;
        double endMilliseconds = 0;

        MiniNoteTimeLimit() = default;
        MiniNoteTimeLimit(double startMs, double endMs) : startMilliseconds(startMs), endMilliseconds(endMs) {}
        bool IsMiniNote(double timeSinceMidiPlayed) const {
            return startMilliseconds <= timeSinceMidiPlayed && timeSinceMidiPlayed <= endMilliseconds;
        }
        bool operator==(const MiniNoteTimeLimit&) const = default;
    };

    static constexpr int MIN_VELOCITY = 0;
    static constexpr int MAX_VELOCITY = 127;
    // Bands of velocity / 128 (32-bit float): below 0.25 soft, below 0.8 normal, else
    // heavy; in velocities 0-31 soft, 32-102 normal, 103-127 heavy.
    static constexpr float VELOCITY_SOFT_MAX = 0.25f;
    static constexpr float VELOCITY_NORMAL_MAX = 0.8f;

    // The live classifier of the gameplay scene, or null.
    static HelperNoteFormat* Instance();

    // Raised (no arguments) once the chart is read and can be classified. The note
    // generator subscribes while it is enabled and builds the notes from it.
    static inline Event<> OnFinishSetup;

    HelperNoteFormat();

    // `type` forces the kind when it is Short (whatever the note); any other value
    // (callers pass None) lets the note decide, as GetNoteType does.
    NoteFormat GetNoteFormat(const NoteData& note, NoteType type) const;
    // First match wins: label not in allValidNotes -> None; a signal label -> None
    // (with a Warning: the reader never makes such notes); special effect -> Special;
    // long -> Long; inside a mini window -> Mini; otherwise Short. So a long note is
    // never mini, and a special effect wins over length.
    NoteType GetNoteType(const NoteData& note) const;
    // Class-wide: the cat effects ask without an instance.
    static Velocity GetNoteVelocity(const NoteData& note);
    // The first lane list holding the label decides; none -> None.
    LaneType GetNoteLaneType(const NoteData& note) const;
    // Lanes One, One_half and Two (the left cat's); false for the others and None.
    static bool IsLeftLane(NoteFormat noteFormat);

    // Appends a window; only the chart reader calls it, while it reads a chart.
    void AddMiniTimeLimits(double startMilliseconds, double endMilliseconds);
    // Replaces every window: the chart reader hands over the windows of the chart it
    // holds whenever it announces that chart (fresh or cached).
    void SetMiniTimeLimits(std::vector<MiniNoteTimeLimit> windows);
    // The windows as they were added.
    const std::vector<MiniNoteTimeLimit>& MiniNoteTimes() const { return m_miniNoteTimes; }
    // Whether `timeSinceMidiPlayed` lies inside any window (ends included): the same
    // answer as testing every window in turn, in O(log windows).
    bool InsideMiniWindow(double timeSinceMidiPlayed) const;

    // The handler of OnFinishReadingMidi: logs "Finish setup in Helper" (Warning) and
    // raises OnFinishSetup. The notes are not used.
    void GetMiniTimeLimits(const std::vector<NoteData>& notes);

    // The lane of a label by the lane table every chart is authored against (the
    // lists below as they are created): F8 One ... C8 Four; anything else None.
    // The chart reader uses it to tell a chart with no playable note.
    static LaneType DefaultLaneOf(std::string_view label);

    // "Long", "Short", "Mini", "Special", "None"; "Soft", "Normal", "Heavy"; "One",
    // "One_half", "Two", "Three", "Three_half", "Four", "None"; "?" for a value
    // outside the enumeration.
    static const char* NoteTypeName(NoteType type);
    static const char* VelocityName(Velocity velocity);
    static const char* LaneTypeName(LaneType lane);

    // Scene values: the labels of each role. allValidNotes is rebuilt from the others
    // (signalNotes, then the lanes from 1 to 4) when the classifier is created and
    // when its object wakes; call RebuildAllValidNotes after editing a list.
    std::vector<std::string> signalNotes = {"A7", "A7#"};
    std::vector<std::string> Lane1Notes = {"F8"};
    std::vector<std::string> Lane1_5Notes = {"E8"};
    std::vector<std::string> Lane2Notes = {"D8#"};
    std::vector<std::string> Lane3Notes = {"D8"};
    std::vector<std::string> Lane3_5Notes = {"C8#"};
    std::vector<std::string> Lane4Notes = {"C8"};
    std::string specialNoteLabel = "F8#";
    std::vector<std::string> allValidNotes;

    void RebuildAllValidNotes();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Subscription m_provided;  // its place in the engine's services: Instance()
    void RebuildMiniSpans();
    void AddToMiniSpans(const MiniNoteTimeLimit& window);

    std::vector<MiniNoteTimeLimit> m_miniNoteTimes;
    // The union of the windows as disjoint spans in time order, so a note's lookup is
    // a binary search: charts may hold as many windows as notes, and the note
    // generator classifies every note on the song's first frame.
    std::vector<MiniNoteTimeLimit> m_miniSpans;
};

using NoteFormat = HelperNoteFormat::NoteFormat;
using MiniNoteTimeLimit = HelperNoteFormat::MiniNoteTimeLimit;

}  // namespace mivo
