#pragma once
// The cat's eat effects: the particles of every eaten note at the cat's mouth,
// and the praise word (RandomText). The mouth (CatBodyLogicCollision) calls it as
// its EatEffects when a note enters and leaves.
//
// Timing: the mouth eats a note about 50 ms before its beat (the note vanishes
// into the open mouth); the burst and the word come at the note's chart time, in
// the frame the jaws close (CharacterAnimation times the bite the same way), at
// where the mouth is then.
//
// Pooling: every effect object is made under vfxHolder once and reused when its
// particles have run out, so a whole evening of songs keeps the same few objects.
// Entering Complete, Paused, Missed or ShowRevive stops every effect under the
// holder, drops the pending ones and hides the word.
#include <functional>
#include <optional>
#include <vector>

#include "cats/anim/eat_effect_templates.h"
#include "cats/cat_body_logic_collision.h"
#include "core/game_state.h"
#include "platform/engine/component.h"
#include "platform/routines/routine.h"
#include "platform/routines/routine_handle.h"

namespace mivo {

class CatMovement;
class GameObject;
class ParticleSystem;
class RandomText;
class Transform;

class CatVFX : public Component, public CatBodyLogicCollision::EatEffects {
public:
    // A clock a hair short of the beat counts as on it (float sums of frame times).
    static constexpr double kClockSlack = 1e-4;
    // Real seconds after which a spawn stops waiting for its beat (a clock that
    // stalls: the audio device went away).
    static constexpr double kMaxBeatWait = 0.5;
    // --- Set by the scene -----------------------------------------------------------
    CatMovement* catMovement = nullptr;  // which cat: its side picks the colour
    GameObject* vfxHolder = nullptr;     // the parent of every effect
    RandomText* textFx = nullptr;
    Transform* mouth = nullptr;  // where the effects start; unset: the eat position given
    EatEffectTemplates templates;  // empty lists: no particles
    // The song clock the notes were placed with this frame; unset: the note set's,
    // and without a note set nothing waits for a beat.
    std::function<std::optional<double>()> songClock;
    // Sorting of the effects' particles (above the cat's parts).
    const char* sortingLayer = "Cats";
    int sortingOrder = 50;

    // --- EatEffects -------------------------------------------------------------------
    void OnEatingStarted(EatableObject& note, Vec2 mouthPosition) override;
    void OnEatingFinished(EatableObject& note) override;
    void StopAllVFX();

    // --- Read by tests ----------------------------------------------------------------
    int EffectObjectCount() const { return static_cast<int>(m_effects.size()); }
    int PendingCount() const;
    int RunningLongEffects() const { return static_cast<int>(m_eatLongVfxs.size()); }
    // This cat's object colour (0 brown, 1 pink).
    int ObjectColour() const;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    struct Spawn {
        const EatEffect* effect = nullptr;
        bool isLong = false;
        bool pulse = false;  // a long note touching the cat: the word pulses
        int textColour = 0;
        Vec2 position;
    };
    void SpawnNow(const Spawn& spawn);
    Routine SpawnOnBeat(Spawn spawn, double chartSeconds);
    std::optional<double> SongClock() const;
    ParticleSystem& TakeEffect();

    std::vector<ParticleSystem*> m_effects;      // every effect object made, pooled
    std::vector<ParticleSystem*> m_eatLongVfxs;  // long-note streams still running
    std::vector<RoutineHandle> m_pending;        // spawns waiting for their beat
};

}  // namespace mivo
