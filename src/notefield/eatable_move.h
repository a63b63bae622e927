#pragma once
// The movement of one note.
//
// Before the sync bar a note's height is a function of the song clock alone: the
// note set (EatableCollection) sits at -(clock - base) * speed and this component
// keeps the note's local y at syncY + (T / 1000 - base) * speed, so a note of chart
// time T is on the sync line exactly when Mivo_SongPlayer::Clock().shownClock reads
// T / 1000 (the frame reaching the screen as the music reaches T), whatever the
// frame times, pauses or hitches. Two offsets are added on
// top of that height:
//   the fast fall   once the note has been armed by the sync bar (IncreaseMove) and
//                   its own point has reached the sync line, it falls on its own at
//                   a speed that grows by speedAccelerator per second;
//   the rewind slide  StartRewinding moves the note from where it is to its height
//                   at the rewound clock over the rewind duration (real time): the
//                   offset starts at the difference and tweens to 0.
// The resync check of older builds stays as a guard: a note still above the screen
// that is found more than epsilonDistance off its clock height is corrected once
// and counted in resync_count (with the construction above it stays 0).
//
// Speed: one per song, EatableCollection::SongSpeed(), so placement, motion and
// rewind always agree even if the tuning value changes mid-scene.
// Main thread only.
#include <limits>

#include "core/game_state.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/tween/tween_handle.h"

namespace mivo {

class EatableObject;

class EatableMove : public Component {
public:
    static constexpr float syncInterval = 0.2f;
    // Resyncs done since start (diagnostics; the trace and tests read it).
    static inline float resync_count = 0;

    float epsilonTime = 0.03f;
    float screenTopY = 16.0f;
    bool isDebug = false;

    bool IsMovingFast() const { return m_isMovingFast; }
    float CurrentSpeed() const { return m_currentSpeed; }
    // The extra distance fallen since the sync line (0 or negative).
    float FallOffset() const { return m_fallOffset; }
    float SlideOffset() const { return m_slideOffset; }

    // The note entered the sync bar.
    void IncreaseMove();
    // Not moving fast, speed back to the song speed, acceleration re-read
    // (MissedNoteSpeedAccelerator x 50).
    void ResetSpeed();
    // Re-reads the note's chart data (the note's InitNote calls it): the clock
    // height is taken from the chart time, the fall and slide offsets are cleared.
    void RefreshNoteData();
    // Slides the note, in real time, from its world y to syncY + speed * (T / 1000 -
    // rewindPosition) over rewindDuration seconds, and stops the fast fall.
    void StartRewinding(float rewindDuration, float rewindPosition);

    // The note leaves the field (back to its pool): when the clock has passed its
    // chart time in this frame before its own Update saw it (a long frame that
    // takes it past the line and the floor at once), the crossing is traced now.
    void CatchUpSyncLine();

    // The world y the clock gives this note now (without fall or slide).
    float ClockWorldY() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void LateUpdate() override;
    // Private members are the implementer's to change.
    void OnGameStateChanged(GameState state);
    void ApplyHeight();
    void CheckResync(float rawDelta);
    void TraceSyncBar();

    EatableObject* m_note = nullptr;
    bool m_isMovingFast = false;
    float m_currentSpeed = 6.5f;
    float m_speedAccelerator = 200.0f;
    float m_epsilonDistance = 0.195f;
    bool m_isResync = true;
    bool m_alreadySyncedOnce = false;
    float m_timeSinceLastResync = 0;
    GameState m_currentGameState = GameState::None;
    float m_fallOffset = 0;
    float m_slideOffset = 0;
    TweenHandle m_slide;
    bool m_crossedSyncLine = false;
    // The chart time of the note, in seconds (T / 1000), read by RefreshNoteData.
    double m_chartSeconds = 0;
    // Set by IncreaseMove; the fall itself waits for the sync line.
    bool m_fallArmed = false;
    float m_debugTimer = 0;
    // World y at the end of the last frame: where the next physics step sees it.
    float m_stepY = std::numeric_limits<float>::infinity();
};

}  // namespace mivo
