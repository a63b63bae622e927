#pragma once
// The note set: the one parent of every note on the field.
//
// Its height follows the song clock: y = -(clock - BaseClock()) * SongSpeed(), with
// the clock taken once per frame from the song player as one value
// (Mivo_SongPlayer::Clock(), its shownClock: the song clock as it will be when
// this frame is on screen). The notes and the generator read it here. The cats' mouths meet the notes
// where they are drawn, so a note is eaten as it is seen. Notes keep
// their local height from their chart time (EatableMove), so moving this one object
// moves every note in step with the music. Because the clock only advances while
// the song plays, the set stands still outside Playing; a rewind moves the clock
// back and the notes' slides (EatableMove::StartRewinding) hide the jump.
//
// Re-basing: when the clock has run more than rebaseSeconds past BaseClock(), the
// base moves up to the clock and every child's local y is lowered by the same
// distance, so the set's y stays small and float precision holds after hours of
// play. World positions do not change.
//
// State reactions: Home -> reset the notes; Restart -> reset the notes;
// ActionPhase, Complete, Failed -> disable the notes; OnRewindFinished -> disable
// the notes (skipped in Playing). The state machine's start-playing step calls
// Enable() (it hears StatesManager::OnEnableNotes while enabled).
//
// One live instance (`Instance()`); a second one destroys its own object.
// Created before the notes, so its Update runs before theirs in each frame.
#include "core/game_state.h"
#include "platform/engine/component.h"
#include "playback/gameplay_clock.h"

namespace mivo {

class EatableCollection : public Component {
public:
    static constexpr double rebaseSeconds = 60.0;

    static EatableCollection* Instance();

    // The note speed of the current song: NotesMoveSpeed read when the chart's notes
    // are built (the generator calls LatchSongSpeed) and kept for that song.
    float SongSpeed() const { return m_songSpeed; }
    void LatchSongSpeed(float speed) { m_songSpeed = speed; }
    // The clock value at which the set's y is 0.
    double BaseClock() const { return m_baseClock; }
    // The song clock the set was placed with this frame.
    double PlacedClock() const { return m_placedClock; }
    // The whole gameplay clock it came from, and the frame it was taken in (-1:
    // never, as no song player lived).
    const GameplayClock& FrameClock() const { return m_frameClock; }
    long long ClockFrame() const { return m_clockFrame; }
    // Local y for a note of chart time `chartSeconds` (see the top of this file).
    float LocalYFor(double chartSeconds, float syncY) const;
    // World y a note of chart time `chartSeconds` has at clock `clock`.
    float WorldYFor(double chartSeconds, float syncY, double clock) const;

    // Activates every child and enables its note.
    void Enable();
    // Disables every note directly under the set; nothing while Playing.
    void DisableNotes();
    // TryRelease on every child note: pooled short notes go back, others are destroyed.
    void ResetNotes();

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Subscription m_provided;  // its place in the engine's services: Instance()
    // Private members are the implementer's to change.
    void OnGameStateChanged(GameState state);
    void Place();
    void Rebase();

    float m_songSpeed = 6.5f;
    double m_baseClock = 0;
    double m_placedClock = 0;
    GameplayClock m_frameClock;
    long long m_clockFrame = -1;
};

}  // namespace mivo
