#pragma once
// The note generator: turns the classified chart into note objects under the
// note set, each placed so that its point is on the sync line when the song clock
// reads its chart time.
//
// When the chart is ready (the classifier's OnFinishSetup) and the tuning values
// are read (OnFinishReadingValues), the next frame builds the chart's notes:
//   - notes of the first timeOffsetToReachSyncBar seconds, and every note of a
//     kind that is not pooled, from their templates (long notes then InitLongNote);
//   - the chart's last PLAYABLE note (kind and lane not None) always at once: it
//     carries the last-note marker (LastNoteHitSignifier);
//   - the other short and long notes later, from the three pools, once the clock
//     is within timeOffsetToReachSyncBar of them (only in Playing), so a long
//     chart costs per frame only what is near the screen;
//   - notes whose kind or lane is None never.
// A rewind needs nothing rebuilt by hand: the notes still to come wait in chart
// order and come out by the clock, which the rewind turned back; the notes on the
// field (taken or built) slide to their heights at the rewound position.
// A chart with no playable note logs one Error naming it and builds nothing.
//
// The note speed is latched into the note set (EatableCollection::LatchSongSpeed)
// when a chart's notes are built; placement, the pool lead time and the rewind all
// use that one speed (SongSpeed()).
//
// State reactions: Home, Restart -> forget the built notes (the note set removes
// them) and build the loaded chart again on the next frame; Playing -> pooled notes
// may be taken. The song player's OnRewindStarted -> every active note on the
// field slides to its height at the rewound position (EatableMove::StartRewinding).
//
// One live instance (`Instance()`); a second one destroys its own object.
// Main thread only.
#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "chart/gameplay_scene_tester_setting.h"
#include "chart/helper_note_format.h"
#include "chart/note_data.h"
#include "core/game_state.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/template.h"

namespace mivo {

class EatableCollection;
class EatableObject;
class LongNotePool;
class ShortNotePool;

class EatableGenerator : public Component {
public:
    using NoteType = HelperNoteFormat::NoteType;
    using LaneType = HelperNoteFormat::LaneType;
    using Velocity = HelperNoteFormat::Velocity;

    // World y from which a pooled note has timeOffsetToReachSyncBar seconds to
    // reach the sync line.
    static constexpr float generateYPosition = 20.0f;
    // Drawing order of chart note 0; later notes get one less each, so a note is
    // drawn over the notes that follow it.
    static constexpr int topRenderOrder = 999;

    static EatableGenerator* Instance();

    // --- Scene values (set before the first frame) -------------------------------
    // Null: EatableCollection::Instance().
    EatableCollection* eatableCollection = nullptr;
    const Template* shortNoteTemplate = nullptr;
    const Template* heavyNoteTemplate = nullptr;
    const Template* longNoteTemplate = nullptr;
    ShortNotePool* shortNotePool = nullptr;
    ShortNotePool* heavyNotePool = nullptr;
    // Null: long notes are all built at once, whatever isGenerateLongNoteWithPool says.
    LongNotePool* longNotePool = nullptr;
    bool isObjPooling = true;
    bool isGenerateShortNoteWithPool = true;
    bool isGenerateHeavyNoteWithPool = true;
    // Long notes have many layers: built all at load they cost every frame of a
    // long chart, so they are pooled too.
    bool isGenerateLongNoteWithPool = true;
    bool isGenerateMiniNoteWithPool = false;
    bool isGenerateSpecialNoteWithPool = false;
    // The first built note, not the last playable one, carries the last-note marker
    // (short test charts).
    bool firstNoteSignifyEndsong = false;

    // --- Queries (tests, tools, the scene) ---------------------------------------
    bool NotesGenerated() const { return m_notesGenerated; }
    // (generateYPosition - sync y) / SongSpeed(), fixed when the chart's notes are built.
    float TimeOffsetToReachSyncBar() const { return m_timeOffsetToReachSyncBar; }
    // The notes built from templates for the current chart that still live
    // (refilled with every active note on the field by a rewind).
    std::vector<EatableObject*> AllNotes() const;
    // Chart notes still to be taken from a pool.
    std::size_t NotGeneratedCount() const { return m_notGenerated.size(); }
    // The note that carries the last-note marker, or null.
    EatableObject* MarkedNote() const;
    // World x of a lane (the lane table is computed on first need and kept); false
    // for LaneType::None or a value outside the table.
    bool LaneX(LaneType lane, float& x);
    // The lanes computed again for the screen as it is now (after a resize changed
    // ratioScale), the notes on the field moved sideways with their lanes (a note
    // left of the middle with the left lanes), and the sync line read again.
    void RefreshLanes();
    // Index in `notes` of the last playable note (kind and lane not None), or -1.
    static int LastPlayableNote(const std::vector<NoteData>& notes, const HelperNoteFormat& classifier);

    // Builds the chart's notes now if they are not built yet (the frame does it
    // by itself once the chart and the tuning values are ready).
    void GenerateChartNotes();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Subscription m_provided;  // its place in the engine's services: Instance()
    struct BuiltNote {
        EatableObject* note = nullptr;
        std::weak_ptr<const bool> alive;
        bool Alive() const { return note && !alive.expired(); }
    };

    void OnGameStateChanged(GameState state);
    void OnRewindStarted(float duration, float position);
    void TakeNotesFromPools();
    EatableCollection* Collection() const;
    const HelperNoteFormat& Classifier();
    void ComputeLanePositions();
    Vec2 NotePosition(const NoteData& note, HelperNoteFormat::NoteFormat format, double clock);
    double CurrentClock() const;
    EatableObject* GenerateNote(const Template* recipe, const NoteData& note, HelperNoteFormat::NoteFormat format,
                                double clock);
    // InitNote, InitLongNote for a long note, the note scale and the drawing order.
    void PrepareNote(EatableObject& eatable, const NoteData& note, HelperNoteFormat::NoteFormat format,
                     const std::string& recipeName);
    void TakeNoteFromPool(const NoteData& note, bool isLong, double clock);
    static GameplaySceneTesterSetting::CatIndex CatOf(HelperNoteFormat::NoteFormat format);

    bool m_noteDataRead = false;
    bool m_settingRead = false;
    bool m_notesGenerated = false;
    bool m_isPlayingState = false;
    bool m_lanePositionsSet = false;
    float m_laneOneX = 0, m_laneTwoX = 0, m_laneThreeX = 0, m_laneFourX = 0;
    float m_syncbarY = -3.0f;
    float m_timeOffsetToReachSyncBar = 0;
    float m_noteScale = 1.0f;
    std::vector<NoteData> m_allNoteData;
    struct PooledNote {
        NoteData note;
        bool isLong = false;
    };
    std::deque<PooledNote> m_notGenerated;
    std::vector<BuiltNote> m_allNotes;
    BuiltNote m_markedNote;
    std::unique_ptr<HelperNoteFormat> m_ownClassifier;
    bool m_reportedNoCollection = false;
};

}  // namespace mivo
