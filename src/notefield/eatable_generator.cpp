/*
 * Turns the loaded chart into note objects on the field. Once the chart and the tuning values have
 * both been read, Update builds the notes that are needed early or have no pool, and queues the
 * others. While the song plays, the queue is emptied into pooled notes as each one comes due.
 * Positions come from the note set's clock and speed, so the set must be there before anything is
 * built. Home and Restart clear the lists and allow a new build, and a rewind collects the active
 * notes afresh.
 */
#include "notefield/eatable_generator.h"

#include <optional>
#include <string>

#include "chart/mivo_midi_loader.h"
#include "core/game_system.h"
#include "core/states_manager.h"
#include "notefield/eatable_collection.h"
#include "notefield/eatable_move.h"
#include "notefield/eatable_object.h"
#include "notefield/last_note_hit_signifier.h"
#include "notefield/long_note.h"
#include "notefield/long_note_pool.h"
#include "notefield/short_note.h"
#include "notefield/short_note_pool.h"
#include "notefield/sync_line.h"
#include "platform/engine/component_service.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "playback/mivo_song_player.h"

namespace mivo {

namespace {

// A note needs both a kind and a lane. The last-note search and the build loop share this test, so
// the note chosen for the marker is one that the loop really reaches.
bool Playable(HelperNoteFormat::NoteFormat format) {
    return format.noteType != HelperNoteFormat::NoteType::None && format.noteLane != HelperNoteFormat::LaneType::None;
}

// The chart reader's song; after a failed load it holds none.
std::string ChartName() {
    if (const std::string& id = Mivo_MidiLoader::LoadedSongId(); !id.empty()) return "'" + id + "'";
    return "(no chart loaded)";
}

}  // namespace

EatableGenerator* EatableGenerator::Instance() { return LiveService<EatableGenerator>(); }

// --- Lifecycle -------------------------------------------------------------------

void EatableGenerator::Awake() {
    // A second generator returns before it listens, so it never builds notes of its own.
    if (!ProvideSelf(*this, m_provided)) {
        GameSystem::Log(GetGameObject().Name() + ": a second note generator destroys itself", LogLevel::Warning);
        GetEngine().GetWorld().Destroy(GetGameObject());
        return;
    }
    ListenWhileEnabled(HelperNoteFormat::OnFinishSetup, [this] {
        GameSystem::Log(GetGameObject().Name() + " Note data is read", LogLevel::Debug);
        m_noteDataRead = true;
    });
    ListenWhileEnabled(GameplaySceneTesterSetting::OnFinishReadingValues, [this] { m_settingRead = true; });
    ListenWhileEnabled(StatesManager::OnGameStateChanged, [this](GameState state) { OnGameStateChanged(state); });
    ListenWhileEnabled(Mivo_SongPlayer::OnRewindStarted,
                       [this](float duration, float position) { OnRewindStarted(duration, position); });
}

void EatableGenerator::Start() {
    // The tuning values may have raised their event before this object existed.
    if (const GameplaySceneTesterSetting* setting = GameplaySceneTesterSetting::Instance();
        setting && setting->Started()) {
        m_settingRead = true;
    }
}

void EatableGenerator::OnDestroy() {
    m_provided.Reset();
}

void EatableGenerator::Update() {
    if (!HoldsService(*this)) return;
    // The two events can come in either order. Both flags stay set after a build; from then on
    // m_notesGenerated is what stops GenerateChartNotes.
    if (m_noteDataRead && m_settingRead) GenerateChartNotes();
    TakeNotesFromPools();
}

// --- Queries -----------------------------------------------------------------------

std::vector<EatableObject*> EatableGenerator::AllNotes() const {
    std::vector<EatableObject*> notes;
    notes.reserve(m_allNotes.size());
    for (const BuiltNote& built : m_allNotes) {
        // Notes can be destroyed while the list still names them, so each entry is checked before
        // its pointer is handed out.
        if (built.Alive()) notes.push_back(built.note);
    }
    return notes;
}

EatableObject* EatableGenerator::MarkedNote() const { return m_markedNote.Alive() ? m_markedNote.note : nullptr; }

// Searches from the end and returns an index into `notes`, or -1 when none is playable. If the
// last of ten notes has no lane and the one before it is playable, the answer is 8.
int EatableGenerator::LastPlayableNote(const std::vector<NoteData>& notes, const HelperNoteFormat& classifier) {
    for (int i = static_cast<int>(notes.size()) - 1; i >= 0; --i) {
        if (Playable(classifier.GetNoteFormat(notes[static_cast<std::size_t>(i)], NoteType::None))) return i;
    }
    return -1;
}

EatableCollection* EatableGenerator::Collection() const {
    return eatableCollection ? eatableCollection : EatableCollection::Instance();
}

// Asks for the live classifier on each call, so the private one serves only while the scene has
// none. It is kept once made, which also limits the Warning to one.
const HelperNoteFormat& EatableGenerator::Classifier() {
    if (const HelperNoteFormat* live = HelperNoteFormat::Instance()) return *live;
    if (!m_ownClassifier) {
        GameSystem::Log(GetGameObject().Name() + ": no note classifier in the scene; notes are classified without mini windows",
                        LogLevel::Warning);
        m_ownClassifier = std::make_unique<HelperNoteFormat>();
    }
    return *m_ownClassifier;
}

double EatableGenerator::CurrentClock() const {
    // The note set took this frame's clock before this Update (it is created
    // first); only without it, or before its first frame, ask the player.
    const EatableCollection* set = Collection();
    if (set && set->ClockFrame() == GetEngine().GetTime().FrameCount()) return set->PlacedClock();
    if (Mivo_SongPlayer* player = Mivo_SongPlayer::Instance()) return player->GetShownClock();
    // Without a player, the clock the set was last placed with is the best value left; without a
    // set, 0.
    return set ? set->PlacedClock() : 0.0;
}

GameplaySceneTesterSetting::CatIndex EatableGenerator::CatOf(HelperNoteFormat::NoteFormat format) {
    return HelperNoteFormat::IsLeftLane(format) ? GameplaySceneTesterSetting::CatIndex::Left
                                                : GameplaySceneTesterSetting::CatIndex::Right;
}

// --- Lanes -------------------------------------------------------------------------

void EatableGenerator::ComputeLanePositions() {
    // Worked out once and kept; RefreshLanes clears the flag to force a new calculation.
    if (m_lanePositionsSet) return;
    const GameplaySceneTesterSetting* setting = GameplaySceneTesterSetting::Instance();
    const float left = setting ? setting->leftPointX : -5.0f;
    const float middle = setting ? setting->middlePointX : 0.0f;
    const float right = setting ? setting->rightPointX : 5.0f;
    // Wider screens than 9:16 move the lanes outwards by ratioScale - 1.
    const float r = GameSystem::ratioScale - 1.0f;
    const float o = GameplaySceneTesterSetting::Offset();
    // The offset moves the outer lanes inwards and the inner lanes away from the middle, while r
    // moves all four outwards. With points -5, 0 and 5, an offset of 1 and a ratioScale of 1.2,
    // the lanes lie at -4.2, -1.2, 1.2 and 4.2.
    m_laneOneX = left + o - r;
    m_laneTwoX = middle - o - r;
    m_laneThreeX = middle + o + r;
    m_laneFourX = right - o + r;
    m_lanePositionsSet = true;
}

// Recalculates the lanes after a change of screen or tuning values and shifts the notes already on
// the field by the difference, so they stay in their lanes.
void EatableGenerator::RefreshLanes() {
    const float oldLeft = m_laneOneX;
    const bool hadLanes = m_lanePositionsSet;
    m_lanePositionsSet = false;
    ComputeLanePositions();
    m_syncbarY = SyncLineY();
    const EatableCollection* set = Collection();
    // Before the first calculation oldLeft is no real lane position, so there is no difference to
    // apply.
    if (!hadLanes || !set) return;
    // Both sides move by the same amount, outwards.
    const float outwards = oldLeft - m_laneOneX;
    if (outwards == 0) return;
    const GameplaySceneTesterSetting* setting = GameplaySceneTesterSetting::Instance();
    const float middle = setting ? setting->middlePointX : 0.0f;
    for (Transform* child : set->GetTransform().Children()) {
        // Inactive notes are left alone.
        if (!child->Owner().ActiveSelf() || !child->Owner().GetComponent<EatableObject>()) continue;
        const Vec2 p = child->Position();
        child->SetPosition({p.x < middle ? p.x - outwards : p.x + outwards, p.y});
    }
}

// The half lanes lie midway between their neighbours: with lanes at -4.2 and -1.2, One_half is at
// -2.7. For a lane without a position the answer is false and x is not touched.
bool EatableGenerator::LaneX(LaneType lane, float& x) {
    ComputeLanePositions();
    switch (lane) {
        case LaneType::One: x = m_laneOneX; return true;
        case LaneType::One_half: x = (m_laneOneX + m_laneTwoX) / 2; return true;
        case LaneType::Two: x = m_laneTwoX; return true;
        case LaneType::Three: x = m_laneThreeX; return true;
        case LaneType::Three_half: x = (m_laneThreeX + m_laneFourX) / 2; return true;
        case LaneType::Four: x = m_laneFourX; return true;
        default: return false;
    }
}

Vec2 EatableGenerator::NotePosition(const NoteData& note, HelperNoteFormat::NoteFormat format, double clock) {
    const EatableCollection* set = Collection();
    // The set's own x is the starting value and remains when LaneX knows no position for the lane.
    float x = set ? set->GetTransform().Position().x : 0.0f;
    if (!LaneX(format.noteLane, x)) {
        GameSystem::Log(std::string("Missing lane assignment, ") + HelperNoteFormat::NoteTypeName(format.noteType) + " " +
                            HelperNoteFormat::VelocityName(format.noteVelocity) + " " +
                            HelperNoteFormat::LaneTypeName(format.noteLane),
                        LogLevel::Debug);
    }
    // Chart times are in milliseconds, the clock and the speed work in seconds.
    const double chartSeconds = note.timeSinceMidiPlayed / 1000.0;
    // The set's latched speed is used, not the current setting, so a change of the setting during
    // a song cannot part new notes from those already falling. The setting serves only when there
    // is no set.
    const float y = set ? set->WorldYFor(chartSeconds, m_syncbarY, clock)
                        : static_cast<float>(m_syncbarY + (chartSeconds - clock) * GameplaySceneTesterSetting::NotesMoveSpeed());
    return {x, y};
}

// --- Building ------------------------------------------------------------------------

void EatableGenerator::GenerateChartNotes() {
    if (m_notesGenerated) return;
    // Checked before m_notesGenerated is set: without a set each Update tries again, so a set that
    // appears later still gets its notes. The Error comes only once.
    EatableCollection* set = Collection();
    if (!set) {
        if (!m_reportedNoCollection) {
            m_reportedNoCollection = true;
            GameSystem::Log(GetGameObject().Name() + ": no note set (EatableCollection) in the scene; no note is built",
                            LogLevel::Error);
        }
        return;
    }
    // Set first: a chart that cannot be built is reported once, not every frame.
    m_notesGenerated = true;
    ComputeLanePositions();
    m_allNoteData = Mivo_MidiLoader::GetNoteData();
    m_notGenerated.clear();
    m_allNotes.clear();
    m_markedNote = {};

    const HelperNoteFormat& classifier = Classifier();
    const int lastPlayable = LastPlayableNote(m_allNoteData, classifier);
    if (lastPlayable < 0) {
        GameSystem::Log(GetGameObject().Name() + ": the chart " + ChartName() + " has no playable note (" +
                            std::to_string(m_allNoteData.size()) + " notes, none with a kind and a lane); no note is built",
                        LogLevel::Error);
        return;
    }

    // The speed has to be latched before the offset is calculated and before any note is placed,
    // since both read it from the set.
    set->LatchSongSpeed(GameplaySceneTesterSetting::NotesMoveSpeed());
    m_syncbarY = SyncLineY();
    // The seconds a note needs to fall from the generating height to the sync line. A distance of
    // 13 at speed 6.5 gives 2 s, which is how far ahead of its chart time a pooled note is taken.
    m_timeOffsetToReachSyncBar = (generateYPosition - m_syncbarY) / set->SongSpeed();
    GameSystem::Log("Time from pool position to sync: " + std::to_string(m_timeOffsetToReachSyncBar), LogLevel::Debug);
    m_noteScale = GameplaySceneTesterSetting::NoteScale();
    GameSystem::Log(GetGameObject().Name() + " Start generating notes here", LogLevel::Debug);

    // Read once, so all notes of this build are placed against the same moment.
    const double clock = CurrentClock();
    for (std::size_t i = 0; i < m_allNoteData.size(); ++i) {
        const NoteData& note = m_allNoteData[i];
        const HelperNoteFormat::NoteFormat format = classifier.GetNoteFormat(note, NoteType::None);
        if (!Playable(format)) continue;
        const bool isMarkedNote = static_cast<int>(i) == lastPlayable;
        // An early note would have to leave the pool before the clock reaches 0, when
        // TakeNotesFromPools does nothing yet. With an offset of 2 s, a note at 1.5 s is built
        // now, while one at 5 s can wait until the clock passes 3.
        const bool early = note.timeSinceMidiPlayed / 1000.0 < m_timeOffsetToReachSyncBar;

        const Template* recipe = nullptr;
        bool pooledKind = false;
        switch (format.noteType) {
            case NoteType::Long:
                recipe = longNoteTemplate;
                pooledKind = isObjPooling && isGenerateLongNoteWithPool && longNotePool;
                // Long notes wait for the pool only when there is one; otherwise they are built at
                // once.
                break;
            case NoteType::Short:
                // Only a Short note can be heavy here. Mini and Special take the short template
                // whatever their velocity.
                if (format.noteVelocity == Velocity::Heavy) {
                    recipe = heavyNoteTemplate;
                    pooledKind = isObjPooling && isGenerateHeavyNoteWithPool;
                } else {
                    recipe = shortNoteTemplate;
                    pooledKind = isObjPooling && isGenerateShortNoteWithPool;
                }
                break;
            case NoteType::Mini:
                recipe = shortNoteTemplate;
                pooledKind = isObjPooling && isGenerateMiniNoteWithPool;
                break;
            case NoteType::Special:
                recipe = shortNoteTemplate;
                pooledKind = isObjPooling && isGenerateSpecialNoteWithPool;
                break;
            default:
                GameSystem::Log("This should not be reached.", LogLevel::Warning);
                continue;
        }
        // The last playable note is built at once even when its kind is pooled, because the marker
        // component needs an existing object now.
        if (pooledKind && !early && !isMarkedNote) {
            m_notGenerated.push_back({note, format.noteType == NoteType::Long});
            continue;
        }
        EatableObject* built = GenerateNote(recipe, note, format, clock);
        if (!built) continue;
        // GenerateNote has just appended this note, so the back of the list is the marked one,
        // complete with its alive token.
        if (isMarkedNote && !firstNoteSignifyEndsong) m_markedNote = m_allNotes.back();
    }

    // With this switch on, the first built note carries the marker in place of the last playable
    // one.
    if (firstNoteSignifyEndsong && !m_allNotes.empty()) m_markedNote = m_allNotes.front();
    if (!m_markedNote.Alive() && !m_allNotes.empty()) {
        GameSystem::Log(GetGameObject().Name() + ": the last playable note of " + ChartName() +
                            " could not be built; the last built note carries the last-note marker",
                        LogLevel::Error);
        m_markedNote = m_allNotes.back();
    }
    if (m_markedNote.Alive()) m_markedNote.note->GetGameObject().AddComponent<LastNoteHitSignifier>();
}

// Builds one note from a template under the note set and records it. Null means that nothing was
// built and m_allNotes is unchanged; the caller goes on with the next note.
EatableObject* EatableGenerator::GenerateNote(const Template* recipe, const NoteData& note,
                                              HelperNoteFormat::NoteFormat format, double clock) {
    EatableCollection* set = Collection();
    if (!recipe || !*recipe || !set) {
        GameSystem::Log(GetGameObject().Name() + ": no template for a " + HelperNoteFormat::NoteTypeName(format.noteType) +
                            " note; note " + std::to_string(note.index) + " is not built",
                        LogLevel::Error);
        return nullptr;
    }
    const Vec2 position = NotePosition(note, format, clock);
    GameObject& object = GetEngine().GetWorld().Instantiate(*recipe, &set->GetGameObject());
    // Set as a world position after parenting, so the note's local height includes the set's
    // present offset and the note then moves along with the set.
    object.GetTransform().SetPosition(position);
    auto* eatable = object.GetComponent<EatableObject>();
    if (!eatable) {
        GameSystem::Log("Missing Eatable Obj component", LogLevel::Error);
        GetEngine().GetWorld().Destroy(object);
        return nullptr;
    }
    // The token is stored beside the pointer, so later readers can tell whether the object still
    // exists before they use it.
    m_allNotes.push_back({eatable, object.AliveToken()});
    PrepareNote(*eatable, note, format, recipe->name);
    return eatable;
}

// The setup shared by template-built notes and pooled long notes. InitLongNote follows InitNote
// and gets the duration in seconds: 750 ms becomes 0.75.
void EatableGenerator::PrepareNote(EatableObject& eatable, const NoteData& note, HelperNoteFormat::NoteFormat format,
                                   const std::string& recipeName) {
    eatable.InitNote(note, CatOf(format));
    if (eatable.IsLongNote()) {
        // The cast relies on IsLongNote being true for LongNote objects only.
        static_cast<LongNote&>(eatable).InitLongNote(static_cast<float>(note.durationMilliseconds / 1000.0), format);
    }
    eatable.GetTransform().SetLocalScale(Vec2{m_noteScale, m_noteScale});
    // A higher index gives a lower order: with a top order of 100, note 3 gets 97 and note 4 gets
    // 96, so the earlier note has the higher order where two overlap.
    if (!eatable.SetLayer(EatableObject::NOTE_LAYER_NAME, topRenderOrder - note.index)) {
        GameSystem::Log("Cannot set order of " + recipeName, LogLevel::Warning);
    }
}

// --- Pools -------------------------------------------------------------------------

void EatableGenerator::TakeNotesFromPools() {
    if (!isObjPooling || !m_isPlayingState || m_notGenerated.empty()) return;
    const StatesManager* machine = StatesManager::Instance();
    // The flag follows the last state event, the machine gives the state at this moment; both must
    // say Playing.
    if (!machine || machine->GAMESTATE() != GameState::Playing) return;
    // Nothing during the start delay: the first seconds were built at once.
    const double clock = CurrentClock();
    if (clock <= 0) return;
    // Looks only at the front of the queue, which is in chart order, and stops at the first note
    // not yet due. Several notes can leave in one frame, for example those of a chord or after a
    // slow frame.
    while (!m_notGenerated.empty() &&
           clock + m_timeOffsetToReachSyncBar > m_notGenerated.front().note.timeSinceMidiPlayed / 1000.0) {
        // Copied, because pop_front destroys the element that a reference would point to.
        const PooledNote next = m_notGenerated.front();
        m_notGenerated.pop_front();
        TakeNoteFromPool(next.note, next.isLong, clock);
    }
}

// Gives one queued note an object from the matching pool. The note has already left the queue, so
// a missing pool or an empty answer drops it with an Error and it is not tried again. Notes taken
// here are not added to m_allNotes; a rewind picks them up from the set.
void EatableGenerator::TakeNoteFromPool(const NoteData& note, bool isLong, double clock) {
    const HelperNoteFormat& classifier = Classifier();
    if (isLong) {
        const HelperNoteFormat::NoteFormat format = classifier.GetNoteFormat(note, NoteType::None);
        // The present clock is used for the height, so a note taken a little late starts lower and
        // still meets the sync line at its time.
        LongNote* taken = longNotePool ? longNotePool->Get(NotePosition(note, format, clock)) : nullptr;
        if (!taken) {
            GameSystem::Log(GetGameObject().Name() + ": the long-note pool gave no note for note " +
                                std::to_string(note.index) + "; it is not built",
                            LogLevel::Error);
            return;
        }
        PrepareNote(*taken, note, format, longNotePool->objName);
        return;
    }
    // Forced short: the band and the lane count, mini and special look short.
    const HelperNoteFormat::NoteFormat format = classifier.GetNoteFormat(note, NoteType::Short);
    ShortNotePool* pool = format.noteVelocity == Velocity::Heavy ? heavyNotePool : shortNotePool;
    if (!pool) {
        GameSystem::Log(GetGameObject().Name() + ": no pool for note " + std::to_string(note.index) + "; it is not built",
                        LogLevel::Error);
        return;
    }
    ShortNote* taken = pool->Get(NotePosition(note, format, clock));
    if (!taken) {
        GameSystem::Log("Missing Eatable Obj component", LogLevel::Error);
        return;
    }
    taken->InitNote(note, CatOf(format));
}

// --- Reactions ---------------------------------------------------------------------------

void EatableGenerator::OnGameStateChanged(GameState state) {
    switch (state) {
        case GameState::Home:
        case GameState::Restart:
            GameSystem::Log(GetGameObject().Name() + " reset", LogLevel::Debug);
            // Only the records are dropped here; the note objects belong to the set, which
            // releases them on the same two states.
            m_allNotes.clear();
            m_notGenerated.clear();
            m_markedNote = {};
            // The read flags are still set, so the next Update builds again from whatever notes
            // the chart loader then holds.
            m_notesGenerated = false;
            m_isPlayingState = false;
            break;
        case GameState::Playing:
            m_isPlayingState = true;
            break;
        default:
            // Every other state stops the pools but keeps the queue, so a return to Playing goes
            // on where it stopped.
            m_isPlayingState = false;
            break;
    }
}

// Rebuilds m_allNotes from the active notes under the set, which brings in pooled notes that the
// build never listed, and starts the slide on each. The queue and the marked note stay as they
// are.
void EatableGenerator::OnRewindStarted(float duration, float position) {
    GameSystem::Log("Start Rewinding All notes", LogLevel::Debug);
    m_allNotes.clear();
    EatableCollection* set = Collection();
    if (!set) return;
    for (Transform* child : set->GetTransform().Children()) {
        GameObject& object = child->Owner();
        if (!object.ActiveSelf()) continue;
        auto* note = object.GetComponent<EatableObject>();
        if (!note) continue;
        m_allNotes.push_back({note, object.AliveToken()});
        // Takes the mover the note already knows and looks for the component only when it has
        // none; a note without either is listed but does not slide.
        if (EatableMove* move = note->Move() ? note->Move() : object.GetComponent<EatableMove>()) {
            move->StartRewinding(duration, position);
        }
    }
}

}  // namespace mivo
