#include "cats/anim/character_animation.h"

#include <algorithm>

#include "cats/anim/cat_skeleton.h"
#include "cats/cat_body_anim_collision.h"
#include "cats/cat_body_logic_collision.h"
#include "core/game_system.h"
#include "core/game_trace.h"
#include "core/states_manager.h"
#include "notefield/eatable_collection.h"
#include "notefield/eatable_object.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/routines/routine_runner.h"

namespace mivo {
namespace {

constexpr int kBody = CatSkeleton::kBodyTrack;
constexpr int kTail = CatSkeleton::kTailTrack;

bool IsIdleActionState(GameState state) {
    return state == GameState::Home || state == GameState::ActionPhase || state == GameState::Restart ||
           state == GameState::Revive;
}

GameState CurrentGameState(GameState heard) {
    if (const StatesManager* states = StatesManager::Instance()) return states->GAMESTATE();
    return heard;
}

}  // namespace

void CharacterAnimation::Awake() {
    if (usedAsLoading) return;
    ListenWhileEnabled(StatesManager::OnGameStateChanged, [this](GameState state) { OnGameStateChanged(state); });
    if (catBodyCollision) {
        ListenWhileEnabled(catBodyCollision->onCatEatingShortNoteLogicEvent, [this](int index) { EatShot(index); });
        ListenWhileEnabled(catBodyCollision->onCatShortNoteBite,
                           [this](int index, double noteMs, float secondsToBeat) {
                               BiteOnBeat(index, noteMs, secondsToBeat);
                           });
        ListenWhileEnabled(catBodyCollision->onCatEatingLongNoteStart, [this](int id) { StartEatingLongNote(id); });
        ListenWhileEnabled(catBodyCollision->onCatExitCollision, [this](EatableObject& note) { ExitCollision(note); });
    }
    if (catBodyAnimCollision) {
        ListenWhileEnabled(catBodyAnimCollision->onCatEatingShortNoteAnimEvent, [this](int index) { EatShot(index); });
        ListenWhileEnabled(catBodyAnimCollision->onCatStartEatingLongNoteAnimEvent,
                           [this](int id) { StartEatingLongNote(id); });
        ListenWhileEnabled(catBodyAnimCollision->onCatExitCollisionAnimEvent,
                           [this](EatableObject& note) { ExitCollision(note); });
    }
    if (!bodySkeleton) {
        GameSystem::Log(CatName() + ": the body animation has no skeleton; the cat stands still", LogLevel::Error);
    } else {
        ListenWhileEnabled(bodySkeleton->onBite, [this] { OnSkeletonBite(); });
    }
    if (const StatesManager* states = StatesManager::Instance()) m_lastState = states->GAMESTATE();
}

void CharacterAnimation::Start() {
    if (!usedAsLoading) {
        IdleStart(true);
    } else {
        ShowLoading();
    }
}

void CharacterAnimation::OnDisable() {
    // Routines owned by the object stop with it; forget their handles.
    m_currentRoutine = {};
}

void CharacterAnimation::OnGameStateChanged(GameState state) {
    const GameState previous = m_lastState;
    m_lastState = state;
    switch (state) {
        case GameState::Home:
            if (previous != GameState::Loading && previous != GameState::SelectSong &&
                previous != GameState::Settings) {
                IdleStart(true);
            }
            break;
        case GameState::Paused:
            IdleStart(true);
            break;
        case GameState::ActionPhase:
        case GameState::Continue:
        case GameState::Resume:
        case GameState::Revive:
        case GameState::Restart:
            if (previous != GameState::Home) IdleStart(false);
            break;
        case GameState::Playing:
            IdlePlaying();
            break;
        case GameState::Complete:
            Happy();
            break;
        case GameState::Missed:
        case GameState::ShowRevive:
            MissObject();
            break;
        case GameState::Failed:
            CryLoudly();
            break;
        default:
            return;  // the long note being eaten is kept
    }
    m_longNoteId = -1;
}

bool CharacterAnimation::Play(int track, const std::string& name, bool loop, const char* field, float timeScale,
                              float startAt) {
    if (name.empty()) {
        // Content fault: report each empty field once, not on every request.
        if (m_reportedEmpty.insert(field).second) {
            GameSystem::Log(CatName() + ": animation " + field + " is empty; the track keeps its clip",
                            LogLevel::Warning);
        }
        return false;
    }
    if (!bodySkeleton) return false;
    return bodySkeleton->SetAnimation(track, CatSkeleton::Play{name, loop, timeScale, startAt});
}

void CharacterAnimation::StopRoutine() {
    if (m_currentRoutine.IsRunning()) GetEngine().Routines().Stop(m_currentRoutine);
    m_currentRoutine = {};
    m_eatingNoteIndex = -1;
    m_nextNoteIndex = -1;
    m_biteTimed = false;
}

void CharacterAnimation::StopRoutineKeepingNote() {
    if (m_currentRoutine.IsRunning()) GetEngine().Routines().Stop(m_currentRoutine);
    m_currentRoutine = {};
}

void CharacterAnimation::StartRoutine(Routine routine) {
    m_currentRoutine = GetEngine().Routines().Start(std::move(routine), &GetGameObject());
}

void CharacterAnimation::IdleStart(bool idleAction) {
    GameSystem::Log("IdleStart", LogLevel::Verbose);
    // Stopped first: a second idle-action loop beside the first would play the
    // actions twice as often and keep going after the cat has left the idle.
    StopRoutine();
    if (!animTail.empty()) Play(kTail, animTail, true, "animTail");  // a cat may have no tail clip
    Play(kBody, animIdleStart, true, "animIdleStart");
    if (idleAction && IsActiveAndEnabled()) StartRoutine(IdleAction());
}

void CharacterAnimation::IdlePlaying() {
    GameSystem::Log("IdlePlaying", LogLevel::Verbose);
    StopRoutine();
    if (!animTail.empty()) Play(kTail, animTail, true, "animTail");
    Play(kBody, animIdlePlaying, true, "animIdlePlaying");
    m_alreadyEatenNoteIndices.clear();
}

void CharacterAnimation::EatShot(int noteIndex) {
    GameSystem::Log("EatShot", LogLevel::Debug);
    if (!m_alreadyEatenNoteIndices.insert(noteIndex).second) return;
    if (m_biteTimed) {
        // The note before is in the mouth and bites on its beat first; this one's
        // eat opens the mouth again right after that bite.
        m_nextNoteIndex = noteIndex;
        return;
    }
    StopRoutine();
    m_eatingNoteIndex = noteIndex;
    if (IsActiveAndEnabled()) StartRoutine(PlayEatShort(0, true, 0));
}

void CharacterAnimation::BiteOnBeat(int noteIndex, double noteMs, float secondsToBeat) {
    // A mouth grown large (CatScalable) eats earlier still; past this the cat would
    // hold its mouth open too long, so it bites early instead.
    // Half a frame less: the bite shows in the frame nearest the beat, not the
    // first one after it.
    const float halfFrame = 0.5f * static_cast<float>(GetEngine().GetTime().DeltaTime());
    secondsToBeat = std::clamp(secondsToBeat - halfFrame, 0.0f, kMaxBiteWait);
    // Where the clip must be now for its bite to come in `secondsToBeat`.
    const float bite = bodySkeleton ? bodySkeleton->BiteTime(animEatShot) : 0;
    float startAt = bite - secondsToBeat * kEatShortTimeScale;
    // More lead than the clip has before its bite: it waits at its start first.
    const float holdFirst = startAt < 0 ? -startAt / kEatShortTimeScale : 0;
    startAt = std::max(0.0f, startAt);
    if (m_eatingNoteIndex != noteIndex) {
        // Not animated yet by the anticipation (or another note's clip is playing:
        // notes closer than the mouth's lead, whose bites merge into this one).
        m_alreadyEatenNoteIndices.insert(noteIndex);
        StopRoutine();
        m_eatingNoteIndex = noteIndex;
    } else {
        StopRoutineKeepingNote();
    }
    m_eatingNoteMs = noteMs;
    m_biteTimed = true;
    if (!IsActiveAndEnabled()) return;
    StartRoutine(PlayEatShort(startAt, false, holdFirst));
    // Already on (or past) the beat: this frame shows the bite.
    if (bite > 0 && startAt >= bite) Bite();
}

std::optional<double> CharacterAnimation::SongClock() const {
    if (songClock) return songClock();
    if (const EatableCollection* set = EatableCollection::Instance()) return set->PlacedClock();
    return std::nullopt;
}

std::optional<bool> CharacterAnimation::BeatReached() const {
    const std::optional<double> clock = SongClock();
    if (!clock) return std::nullopt;
    const double halfFrame = 0.5 * GetEngine().GetTime().DeltaTime();
    return *clock >= m_eatingNoteMs / 1000.0 - halfFrame - 1e-4;
}

void CharacterAnimation::Update() {
    if (!m_biteTimed || m_eatingNoteIndex < 0) return;
    // Without a clock the clip's own timing stands.
    if (!BeatReached().value_or(false)) return;
    // The beat's frame and the clip has not bitten yet: it bites now.
    const float bite = bodySkeleton ? bodySkeleton->BiteTime(animEatShot) : 0;
    StopRoutineKeepingNote();
    StartRoutine(PlayEatShort(bite, false, 0));
    Bite();
}

void CharacterAnimation::OnSkeletonBite() {
    // Only a bite timed to a note is the note's: an eat clip started ahead of its
    // note, or one whose note never came, closes on nothing in particular.
    if (!m_biteTimed || m_eatingNoteIndex < 0) return;
    if (!BeatReached().value_or(true)) {
        // Early (longer frames than the clock's steps): hold open until Update
        // sees the beat's frame.
        const float bite = bodySkeleton ? bodySkeleton->BiteTime(animEatShot) : 0;
        StopRoutineKeepingNote();
        Play(kBody, animEatShot, false, "animEatShot", 0, std::max(0.0f, bite - kHoldOpenClipLead));
        return;
    }
    Bite();
}

void CharacterAnimation::Bite() {
    m_biteTimed = false;
    if (GameTrace::Enabled()) {
        const EatableCollection* set = EatableCollection::Instance();
        GameTrace::Event("bite")
            .Field("index", m_eatingNoteIndex)
            .Field("noteMs", m_eatingNoteMs)
            .Field("clock", set ? set->PlacedClock() : 0.0)
            .Field("cat", CatName())
            .Write();
    }
    onBite.Raise(m_eatingNoteIndex, m_eatingNoteMs);
    if (m_nextNoteIndex >= 0 && IsActiveAndEnabled()) {
        const int next = m_nextNoteIndex;
        StopRoutine();
        m_eatingNoteIndex = next;
        StartRoutine(PlayEatShort(0, true, 0));
    }
}

void CharacterAnimation::EatLongStart() {
    GameSystem::Log("EatLongStart", LogLevel::Debug);
    StopRoutine();
    if (IsActiveAndEnabled()) StartRoutine(PlayEatLong());
}

void CharacterAnimation::EatLongEnd() {
    GameSystem::Log("EatLongEnd", LogLevel::Debug);
    StopRoutine();
    if (IsActiveAndEnabled()) StartRoutine(PlayEatLongEnd());
}

void CharacterAnimation::MissObject() {
    // A miss is part of play, not a fault: Debug.
    GameSystem::Log(CatName() + " Char Anim in Missed state", LogLevel::Debug);
    StopRoutine();
    Play(kBody, animMissedObject, true, "animMissedObject");
}

void CharacterAnimation::CryLoudly() {
    GameSystem::Log("CryLoudly", LogLevel::Debug);
    StopRoutine();
    Play(kBody, animLose, true, "animLose");
}

void CharacterAnimation::Happy() {
    GameSystem::Log("Happy", LogLevel::Debug);
    StopRoutine();
    Play(kBody, animVictory, true, "animVictory");
}

void CharacterAnimation::ShowLoading() {
    StopRoutine();
    Play(kBody, animLoading, true, "animLoading");
}

bool CharacterAnimation::SetSkin(const CatSkin& skinData) {
    if (!bodySkeleton) {
        GameSystem::Log(CatName() + ": no skeleton to put the skin '" + skinData.id + "' on", LogLevel::Error);
        return false;
    }
    if (!bodySkeleton->SetSkin(skinData.id)) {
        GameSystem::Log(CatName() + ": the skeleton has no skin '" + skinData.id + "'; the cat keeps " +
                            (m_data.id.empty() ? std::string("its own look") : "'" + m_data.id + "'"),
                        LogLevel::Error);
        return false;
    }
    m_data = skinData;
    return true;
}

float CharacterAnimation::GetDuration(const std::string& name) const {
    const float duration = bodySkeleton && !name.empty() ? bodySkeleton->Duration(name) : 0;
    GameSystem::Log("GetDuration:" + name + " = " + std::to_string(duration), LogLevel::Verbose);
    return duration;
}

const std::string& CharacterAnimation::GetIdleAction(int index) const {
    static const std::string none;
    if (animIdleActions.empty()) return none;
    const int count = static_cast<int>(animIdleActions.size());
    return animIdleActions[static_cast<std::size_t>(((index % count) + count) % count)];
}

void CharacterAnimation::StartEatingLongNote(int id) {
    if (id == m_longNoteId) return;  // the second start event of the same note
    m_isEatingLongNote = true;
    m_longNoteId = id;
    EatLongStart();
}

void CharacterAnimation::ExitCollision(EatableObject& note) {
    m_isEatingLongNote = false;
    if (!note.IsLongNote() || m_longNoteId < 0) return;
    if (CatBodyLogicCollision::InstanceId(note.GetGameObject()) != m_longNoteId) return;
    // Forgotten at once: the end plays once for this note, and the cat coming
    // back under the same candy eats it again.
    m_longNoteId = -1;
    EatLongEnd();
}

Routine CharacterAnimation::IdleAction() {
    co_await WaitRealSeconds(idleActionDelay);
    int index = animIdleActions.empty() ? 0 : startAction;
    while (IsIdleActionState(CurrentGameState(m_lastState))) {
        if (bodySkeleton) bodySkeleton->ClearTrack(kTail);
        const std::string& action = GetIdleAction(index);
        Play(kBody, action, false, "animIdleActions");
        ++index;
        if (index >= static_cast<int>(animIdleActions.size())) index = 0;
        const float duration = GetDuration(action);
        co_await WaitRealSeconds(duration);
        if (!animTail.empty()) Play(kTail, animTail, true, "animTail");
        Play(kBody, animIdleStart, true, "animIdleStart");
        co_await WaitRealSeconds(std::max(static_cast<double>(idleActionInterval - duration), kMinIdleBetweenActions));
    }
}

Routine CharacterAnimation::PlayEatShort(float startAt, bool holdForBite, float holdFirst) {
    if (holdFirst > 0) {
        Play(kBody, animEatShot, false, "animEatShot", 0, startAt);
        co_await WaitRealSeconds(holdFirst);
    }
    Play(kBody, animEatShot, false, "animEatShot", kEatShortTimeScale, startAt);
    const float bite = bodySkeleton ? bodySkeleton->BiteTime(animEatShot) : 0;
    if (holdForBite && bite > startAt) {
        // Started by the anticipation: the note is still on its way. The jaws wait
        // open just before the bite until the mouth has the note (BiteOnBeat
        // replaces this routine) or, when it never comes (the cat moved away),
        // for kHoldOpenSeconds; then the clip goes on.
        const float holdAt = std::max(startAt, bite - kHoldOpenClipLead);
        co_await WaitRealSeconds((holdAt - startAt) / kEatShortTimeScale);
        Play(kBody, animEatShot, false, "animEatShot", 0, holdAt);
        co_await WaitRealSeconds(kHoldOpenSeconds);
        Play(kBody, animEatShot, false, "animEatShot", kEatShortTimeScale, holdAt);
        startAt = holdAt;
    }
    const float left = std::max(0.0f, GetDuration(animEatShot) - startAt);
    co_await WaitRealSeconds(left / kEatShortTimeScale);
    m_eatingNoteIndex = -1;
    Play(kBody, animIdlePlaying, true, "animIdlePlaying");
}

Routine CharacterAnimation::PlayEatLong() {
    Play(kBody, animEatLongBegin, false, "animEatLongBegin");
    co_await WaitRealSeconds(kLongBeginSeconds);
    Play(kBody, animEatLongLoop, true, "animEatLongLoop");
}

Routine CharacterAnimation::PlayEatLongEnd() {
    Play(kBody, animEatLongEnd, false, "animEatLongEnd");
    co_await WaitRealSeconds(GetDuration(animEatLongEnd));
    Play(kBody, animIdlePlaying, true, "animIdlePlaying");
}

std::string CharacterAnimation::CatName() const {
    const GameObject* parent = GetGameObject().Parent();
    return parent ? parent->Name() : GetGameObject().Name();
}

}  // namespace mivo
