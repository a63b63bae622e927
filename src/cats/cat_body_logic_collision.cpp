#include "cats/cat_body_logic_collision.h"

#include <cassert>
#include <unordered_map>

#include "cats/cat_movement.h"
#include "core/states_manager.h"
#include "notefield/eatable_collection.h"
#include "notefield/eatable_object.h"
#include "notefield/last_note_hit_signifier.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/log/platform_log.h"
#include "platform/physics/collider_2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/routines/routine_runner.h"
#include "playback/mivo_song_player.h"

namespace mivo {
namespace {

// The note on a collider's object, when that object is a note (tag "Eatable").
EatableObject* NoteOf(Collider2D& other) {
    GameObject& object = other.GetGameObject();
    if (!object.CompareTag(EatableObject::EATABLE_TAG)) return nullptr;
    EatableObject* note = object.GetComponent<EatableObject>();
    if (!note) {
        // Content fault: something tagged as food without being food.
        PlatformLog::Warning(object.Name() + " is tagged Eatable but has no note component");
    }
    return note;
}

struct KnownObject {
    std::weak_ptr<const bool> alive;
    int id = 0;
};

}  // namespace

int CatBodyLogicCollision::InstanceId(const GameObject& object) {
    // Keyed by address; the alive token tells an object apart from a later one
    // built at the same address. Only long notes ask, a few dozen per song, so
    // pruning the gone ones on every new entry keeps the table small.
    static std::unordered_map<const GameObject*, KnownObject> known;
    static int nextId = 1;
    auto found = known.find(&object);
    if (found != known.end() && !found->second.alive.expired()) return found->second.id;
    std::erase_if(known, [](const auto& entry) { return entry.second.alive.expired(); });
    const int id = nextId++;
    known[&object] = KnownObject{object.AliveToken(), id};
    return id;
}

float CatBodyLogicCollision::SecondsToBeat(const NoteData& note) {
    const EatableCollection* set = EatableCollection::Instance();
    if (!set) return 0;
    const double seconds = note.timeSinceMidiPlayed / 1000.0 - set->PlacedClock();
    return seconds > 0 ? static_cast<float>(seconds) : 0.0f;
}

void CatBodyLogicCollision::Awake() {
    ListenWhileEnabled(StatesManager::OnGameStateChanged, [this](GameState state) { OnGameStateChanged(state); });
    ListenWhileEnabled(Mivo_SongPlayer::OnRewindStarted,
                       [this](float duration, float position) { OnRewindStarted(duration, position); });
    if (!eatPosition) PlatformLog::Error(GetGameObject().Name() + " has no eat position; notes get no mouth");
}

void CatBodyLogicCollision::OnEnable() {
    // A mouth that wakes while the game runs takes the current state; without a
    // state machine (tools, tests) it keeps its setting.
    if (const StatesManager* states = StatesManager::Instance()) {
        m_lastState = states->GAMESTATE();
        m_isCheckingEating = m_lastState == GameState::Playing;
    }
}

void CatBodyLogicCollision::OnDisable() {
    // The delayed re-opening is owned by this object and stops with it; forget it.
    m_rewindReopen.Stop();
    m_rewindReopen = {};
}

void CatBodyLogicCollision::OnGameStateChanged(GameState state) {
    m_lastState = state;
    // While a rewind runs, its end decides (the notes are still sliding back).
    m_isCheckingEating = state == GameState::Playing && !IsWaitingForRewind();
}

void CatBodyLogicCollision::OnRewindStarted(float duration, float /*position*/) {
    m_isCheckingEating = false;
    m_rewindReopen.Stop();
    m_rewindReopen = GetEngine().Routines().DelayCall(
        static_cast<double>(duration) + rewindExtraEatDelay, [this] { ReopenAfterRewind(); }, TimeKind::Real,
        &GetGameObject());
}

void CatBodyLogicCollision::ReopenAfterRewind() {
    m_rewindReopen = {};
    // After a miss the rewind ends in Continue: the mouth stays shut until the
    // player's touch changes the state to Playing.
    m_isCheckingEating = m_lastState == GameState::Playing;
}

void CatBodyLogicCollision::OnTriggerEnter2D(Collider2D& other) {
    if (!m_isCheckingEating) return;
    EatableObject* note = NoteOf(other);
    if (!note) return;

    DuringCatEat.Raise();
    OnCatEatANote.Raise(note->GetNoteData());
    const bool isLong = note->IsLongNote();
    // A short last note ends the song here, before its own contact handling; a
    // long one does it through its contact handling when it is eaten up.
    if (!isLong) {
        if (LastNoteHitSignifier* signifier = note->Signifier()) signifier->SignifyHit();
    }
    note->OnCollidingWithCat(eatPosition);
    if (catVFX) catVFX->OnEatingStarted(*note, MouthWorldPosition());

    if (isLong) {
        m_isEatingLongNote = true;
        m_longNoteID = InstanceId(note->GetGameObject());
        m_endAnimInvoked = false;
        onCatEatingLongNoteStart.Raise(m_longNoteID);
    } else {
        const NoteData& data = note->GetNoteData();
        onCatShortNoteBite.Raise(data.index, data.timeSinceMidiPlayed, SecondsToBeat(data));
        onCatEatingShortNoteLogicEvent.Raise(data.index);
    }
}

void CatBodyLogicCollision::OnTriggerStay2D(Collider2D& other) {
    if (!m_isCheckingEating) return;
    EatableObject* note = NoteOf(other);
    if (!note || !note->IsLongNote()) return;
    if (isTestEndAnim) PredictEndOfLongNote(*note, other);
    note->OnStayCollidingWithCat();
}

void CatBodyLogicCollision::PredictEndOfLongNote(EatableObject& note, const Collider2D& noteCollider) {
    if (!m_isCheckingEating || !m_isEatingLongNote) return;
    if (InstanceId(note.GetGameObject()) != m_longNoteID) {
        PlatformLog::Error(GetGameObject().Name() + " long note id mismatched.");
        return;
    }
    if (m_endAnimInvoked) return;
    // The collider in the mouth is the long note's own (LongNote::GetColliderBound
    // gives the same box), so the prediction reads it without knowing the note's kind.
    if (noteCollider.WorldBounds().Top() - CatY() < cutOffDistanceInvokeEndLongNoteAnim) {
        m_endAnimInvoked = true;
        onCatExitCollision.Raise(note);
    }
}

void CatBodyLogicCollision::OnTriggerExit2D(Collider2D& other) {
    if (!m_isCheckingEating) return;
    EatableObject* note = NoteOf(other);
    if (!note) return;

    note->OnExitCollidingWithCat(eatPosition);
    if (catVFX) catVFX->OnEatingFinished(*note);

    if (note->IsLongNote()) {
        m_isEatingLongNote = false;
        if (isTestEndAnim) {
            // Exactly once per long note: here only when the prediction did not fire.
            if (!m_endAnimInvoked && InstanceId(note->GetGameObject()) == m_longNoteID) {
                m_endAnimInvoked = true;
                onCatExitCollision.Raise(*note);
            }
            return;
        }
    }
    onCatExitCollision.Raise(*note);
}

float CatBodyLogicCollision::CatY() const {
    if (catMovement) return catMovement->GetTransform().Position().y;
    return GetTransform().Position().y;
}

Vec2 CatBodyLogicCollision::MouthWorldPosition() const {
    if (eatPosition) return eatPosition->GetTransform().Position();
    return GetTransform().Position();
}

}  // namespace mivo
