#include "notefield/eatable_move.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "core/game_system.h"
#include "core/game_trace.h"
#include "core/setting_manager.h"
#include "core/states_manager.h"
#include "notefield/eatable_collection.h"
#include "notefield/eatable_object.h"
#include "notefield/long_note.h"
#include "notefield/sync_line.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/tween/tween_manager.h"

namespace mivo {

namespace {

// MissedNoteSpeedAccelerator is stored in units of 50 units/s^2 (default 4: 200).
constexpr float kAcceleratorUnit = 50.0f;

float SongSpeed() {
    if (const EatableCollection* set = EatableCollection::Instance()) return set->SongSpeed();
    return GameplaySceneTesterSetting::NotesMoveSpeed();
}

// The note set this note moves with, or null when it is not on the field (parked
// in its pool, or built outside a note set).
EatableCollection* FieldOf(const Transform& transform) {
    EatableCollection* set = EatableCollection::Instance();
    if (!set || transform.Parent() != &set->GetTransform()) return nullptr;
    return set;
}

}  // namespace

void EatableMove::Awake() {
    m_note = GetGameObject().GetComponent<EatableObject>();
    if (const StatesManager* machine = StatesManager::Instance()) m_currentGameState = machine->GAMESTATE();
    ListenWhileEnabled(StatesManager::OnGameStateChanged, [this](GameState state) { OnGameStateChanged(state); });
    ResetSpeed();
}

void EatableMove::OnEnable() {}

void EatableMove::Start() {
    if (!m_note) m_note = GetGameObject().GetComponent<EatableObject>();
    m_epsilonDistance = epsilonTime * m_currentSpeed;
}

void EatableMove::OnDisable() {}

void EatableMove::LateUpdate() {
    // Nothing moves notes between here and the next physics step.
    if (FieldOf(GetTransform())) m_stepY = GetTransform().Position().y;
}

void EatableMove::ResetSpeed() {
    m_isMovingFast = false;
    m_fallArmed = false;
    m_currentSpeed = SongSpeed();
    m_speedAccelerator = SettingManager::GetFloat(SettingName::MissedNoteSpeedAccelerator) * kAcceleratorUnit;
}

void EatableMove::RefreshNoteData() {
    if (!m_note) m_note = GetGameObject().GetComponent<EatableObject>();
    m_chartSeconds = m_note ? m_note->GetNoteData().timeSinceMidiPlayed / 1000.0 : 0.0;
    m_slide.Kill();
    m_slideOffset = 0;
    m_fallOffset = 0;
    m_isResync = true;
    m_alreadySyncedOnce = false;
    m_timeSinceLastResync = 0;
    ResetSpeed();
    // A note made when its point is already past the line never "reaches" it.
    const EatableCollection* set = FieldOf(GetTransform());
    m_crossedSyncLine = set && set->PlacedClock() >= m_chartSeconds;
    m_stepY = std::numeric_limits<float>::infinity();
    ApplyHeight();
}

void EatableMove::IncreaseMove() { m_fallArmed = true; }

void EatableMove::CatchUpSyncLine() {
    const EatableCollection* set = FieldOf(GetTransform());
    if (m_crossedSyncLine || !set || set->PlacedClock() < m_chartSeconds) return;
    m_crossedSyncLine = true;
    TraceSyncBar();
}

float EatableMove::ClockWorldY() const {
    const EatableCollection* set = EatableCollection::Instance();
    if (!set) return GetTransform().Position().y;
    return set->WorldYFor(m_chartSeconds, SyncLineY(), set->PlacedClock());
}

void EatableMove::ApplyHeight() {
    const EatableCollection* set = FieldOf(GetTransform());
    if (!set) return;
    Transform& transform = GetTransform();
    const float y = set->LocalYFor(m_chartSeconds, SyncLineY()) + m_fallOffset + m_slideOffset;
    transform.SetLocalPosition({transform.LocalPosition().x, y});
}

void EatableMove::Update() {
    const EatableCollection* set = FieldOf(GetTransform());
    if (!set) return;
    const Time& time = GetEngine().GetTime();

    // The floor only counts a note the physics step has already seen below the
    // floor line: a note that passes a cat's mouth and the floor line within one
    // long frame (a hitch) meets the mouth's swept trigger in the next step and is
    // eaten, not missed. (The note set has already moved this frame, so the note's
    // transform is past that point; the height of the last LateUpdate is the one.)
    if (m_note && m_stepY < EatableObject::floorLineY) {
        m_note->CheckHitFloor();
        // The floor may have taken it off the field.
        if (!FieldOf(GetTransform()) || !GetGameObject().ActiveInHierarchy()) return;
    }

    // The note's own point reaches the sync line when the clock reads T / 1000.
    CatchUpSyncLine();

    const StatesManager* machine = StatesManager::Instance();
    const bool paused = machine && machine->IsGamePaused();
    if (!paused) {
        const bool wasMovingFast = m_isMovingFast;
        m_isMovingFast = m_fallArmed && m_crossedSyncLine;
        if (m_isMovingFast) {
            // Game time, not the smoothed frame time: the smoothed times of a few
            // frames do not add up to the time that passed (a hitch lags behind).
            float dt = time.DeltaTime();
            // The fall starts at the line, not at the frame: its first step is only
            // the time since the clock passed the note's chart time.
            if (!wasMovingFast) dt = std::min(dt, static_cast<float>(set->PlacedClock() - m_chartSeconds));
            const bool heldByCat = m_note && m_note->IsLongNote() && static_cast<LongNote*>(m_note)->IsHittingCat();
            if (!heldByCat) m_currentSpeed += m_speedAccelerator * dt;
            m_fallOffset -= m_currentSpeed * dt;
        }
    }
    ApplyHeight();

    if (!paused) {
        CheckResync(static_cast<float>(time.RawRealDeltaTime()));
        if (isDebug && m_isMovingFast && m_note) {
            m_debugTimer += time.DeltaTime();
            if (m_debugTimer >= syncInterval) {
                m_debugTimer = 0;
                GameSystem::Log("MOVING FASTTTT " + m_note->GetNoteData().ToString(), LogLevel::Verbose);
            }
        }
    }
}

void EatableMove::CheckResync(float rawDelta) {
    // Most notes are on screen, where the guard is over for good: no position read.
    if (!m_isResync || m_alreadySyncedOnce) return;
    const float y = GetTransform().Position().y;
    if (y < screenTopY) {
        m_isResync = false;
        return;
    }
    m_timeSinceLastResync += rawDelta;
    if (m_timeSinceLastResync < syncInterval) return;
    const EatableCollection* set = EatableCollection::Instance();
    if (m_isMovingFast || m_currentGameState != GameState::Playing || !set || set->PlacedClock() <= epsilonTime) return;
    m_timeSinceLastResync = 0;
    if (!m_note) {
        GameSystem::Log("Note Data is null", LogLevel::Error);
        return;
    }
    if (m_chartSeconds < set->PlacedClock()) {
        GameSystem::Log("Check resync for notes already passed " + m_note->GetNoteData().ToString(), LogLevel::Debug);
    }
    // The guard: the height is built from the clock, so a difference means
    // something else moved the note (or the set) behind the field's back.
    const float expected = ClockWorldY() + m_fallOffset + m_slideOffset;
    const float distance = std::abs(expected - y);
    if (distance > m_epsilonDistance) {
        GameSystem::Log(std::to_string(m_note->GetNoteData().index) + " resync with distance = " + std::to_string(distance),
                        LogLevel::Debug);
        Transform& transform = GetTransform();
        transform.SetPosition({transform.Position().x, expected});
        resync_count += 1;
        m_alreadySyncedOnce = true;
    }
}

void EatableMove::StartRewinding(float rewindDuration, float rewindPosition) {
    m_slide.Kill();
    const float fromY = GetTransform().Position().y;
    const float targetY = EatableCollection::Instance()
                              ? EatableCollection::Instance()->WorldYFor(m_chartSeconds, SyncLineY(), rewindPosition)
                              : fromY;
    ResetSpeed();
    m_fallOffset = 0;
    // Rewound above the line: it reaches it again (and is traced again).
    if (rewindPosition < m_chartSeconds) m_crossedSyncLine = false;
    m_slideOffset = fromY - targetY;
    if (rewindDuration <= 0) {
        m_slideOffset = 0;
        ApplyHeight();
        return;
    }
    m_slide = GetEngine()
                  .Tweens()
                  .FloatTo([this] { return m_slideOffset; },
                           [this](float value) {
                               m_slideOffset = value;
                               ApplyHeight();
                           },
                           0.0f, rewindDuration, &GetGameObject())
                  .SetRealTime();
}

void EatableMove::OnGameStateChanged(GameState state) {
    m_currentGameState = state;
    m_fallArmed = false;
    m_isMovingFast = false;
    if (state == GameState::ActionPhase || state == GameState::Revive || state == GameState::Restart) {
        m_alreadySyncedOnce = false;
        m_isResync = true;
        ResetSpeed();
    }
}

void EatableMove::TraceSyncBar() {
    if (!GameTrace::Enabled() || !m_note) return;
    const EatableCollection* set = EatableCollection::Instance();
    GameTrace::Event("syncbar")
        .Field("index", m_note->GetNoteData().index)
        .Field("noteMs", m_note->GetNoteData().timeSinceMidiPlayed)
        .Field("clock", set ? set->PlacedClock() : 0.0)
        .Write();
}

}  // namespace mivo
