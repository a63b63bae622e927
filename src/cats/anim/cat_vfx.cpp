/*
 * Shows the particles and the text effect of a cat eating a note. OnEatingStarted gathers what the
 * effect needs into a Spawn, then either shows it at once or starts SpawnOnBeat, which waits for
 * the note's time on the song clock; both ways end in SpawnNow. Particle systems come from a pool
 * that TakeEffect grows when none is free. Those of long notes are also listed in m_eatLongVfxs,
 * which keeps them out of reuse until OnEatingFinished or StopAllVFX lets them run out.
 */
#include "cats/anim/cat_vfx.h"

#include <algorithm>

#include "cats/anim/random_text.h"
#include "cats/cat_movement.h"
#include "chart/gameplay_scene_tester_setting.h"
#include "chart/note_theme.h"
#include "core/game_system.h"
#include "core/states_manager.h"
#include "notefield/eatable_collection.h"
#include "notefield/eatable_object.h"
#include "notefield/long_note.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/render/particle_system.h"
#include "platform/routines/routine_runner.h"

namespace mivo {
namespace {

// Sets the same full list of fields each time, because a pooled system still holds the values of
// its last effect. A new EatEffect field must be copied here too, or it has no influence on the
// particles.
void Apply(const EatEffect& effect, ParticleSystem& particles) {
    particles.burst = effect.burst;
    particles.rate = effect.rate;
    particles.loop = effect.loop;
    particles.duration = effect.duration;
    particles.lifetime = effect.lifetime;
    particles.startSpeed = effect.startSpeed;
    particles.angle = effect.angle;
    particles.spread = effect.spread;
    particles.gravity = effect.gravity;
    particles.startSize = effect.startSize;
    particles.endSize = effect.endSize;
    particles.startColor = effect.startColor;
    particles.endColor = effect.endColor;
}

}  // namespace

void CatVFX::Awake() {
    ListenWhileEnabled(StatesManager::OnGameStateChanged, [this](GameState state) {
        if (state == GameState::Complete || state == GameState::Paused || state == GameState::Missed ||
            state == GameState::ShowRevive) {
            StopAllVFX();
        }
    });
}

void CatVFX::OnDisable() {
    // Owned by this object: they ended with it.
    m_pending.clear();
}

int CatVFX::PendingCount() const {
    // Finished handles stay in m_pending until the next note that has to wait, so the size of the
    // list would count too many.
    return static_cast<int>(std::count_if(m_pending.begin(), m_pending.end(),
                                          [](const RoutineHandle& h) { return h.IsRunning(); }));
}

int CatVFX::ObjectColour() const {
    const GameplaySceneTesterSetting* tuning = GameplaySceneTesterSetting::Instance();
    if (!tuning) return 0;
    // A cat without a movement component is coloured as the left one.
    const bool isLeft = !catMovement || catMovement->isLeft;
    return static_cast<int>(isLeft ? tuning->LeftObjectColor() : tuning->RightObjectColor());
}

void CatVFX::OnEatingStarted(EatableObject& note, Vec2 mouthPosition) {
    Spawn spawn;
    spawn.isLong = note.IsLongNote();
    spawn.effect = templates.Choose(spawn.isLong, note.GetNoteData().velocity, ObjectColour());
    spawn.position = mouthPosition;
    if (spawn.isLong) {
        const auto* longNote = dynamic_cast<const LongNote*>(&note);
        spawn.pulse = longNote && longNote->IsHittingCat();
    }
    const GameplaySceneTesterSetting* tuning = GameplaySceneTesterSetting::Instance();
    spawn.textColour = tuning ? static_cast<int>(tuning->GetLaneColorOfOneCat(note.GetCatIndex())) : 0;

    // Note times are in milliseconds and the clock in seconds: 1500 becomes 1.5. Dividing by a
    // double keeps the fraction.
    const double chartSeconds = note.GetNoteData().timeSinceMidiPlayed / 1000.0;
    const std::optional<double> clock = SongClock();
    const double halfFrame = 0.5 * GetEngine().GetTime().DeltaTime();
    // Half a frame early counts as on the beat. With a note at 2.0 s and frames of 0.02 s, a clock
    // of 1.995 is past 1.99 and spawns now, while 1.97 waits. Without a clock there is nothing to
    // wait for, and a disabled component does not start a routine.
    if (spawn.isLong || !clock || *clock >= chartSeconds - halfFrame || !IsActiveAndEnabled()) {
        // A candy's stream runs while it is eaten: it starts as the cat takes it.
        SpawnNow(spawn);
        return;
    }
    // Clears out finished waits first, so the list does not grow with every note of the song.
    std::erase_if(m_pending, [](const RoutineHandle& h) { return !h.IsRunning(); });
    m_pending.push_back(GetEngine().Routines().Start(SpawnOnBeat(spawn, chartSeconds), &GetGameObject()));
}

std::optional<double> CatVFX::SongClock() const {
    // A clock set from outside takes precedence over the one of the note collection; with neither,
    // the effects are not timed.
    if (songClock) return songClock();
    if (const EatableCollection* set = EatableCollection::Instance()) return set->PlacedClock();
    return std::nullopt;
}

// The Spawn is taken by value so that the coroutine holds its own copy: the caller's is a local
// that is gone when the wait ends.
Routine CatVFX::SpawnOnBeat(Spawn spawn, double chartSeconds) {
    // By the song clock, as the notes move by it: the frame placed nearest the
    // beat (half a frame early counts) is the frame the cat's bite shows.
    const double giveUp = GetEngine().GetTime().RealtimeSinceStartup() + kMaxBeatWait;
    // Reads the clock and the frame time afresh at each check. The wait also ends when the clock
    // disappears or when kMaxBeatWait of real time has passed, so a song clock that stands still
    // delays the effect but does not hold it back forever.
    co_await WaitUntil([this, chartSeconds, giveUp] {
        const std::optional<double> clock = SongClock();
        const double halfFrame = 0.5 * GetEngine().GetTime().DeltaTime();
        return !clock || *clock >= chartSeconds - halfFrame - kClockSlack ||
               GetEngine().GetTime().RealtimeSinceStartup() >= giveUp;
    });
    SpawnNow(spawn);
}

void CatVFX::SpawnNow(const Spawn& spawn) {
    // Without a matching effect there are no particles, but the text below is still shown.
    if (spawn.effect) {
        ParticleSystem& particles = TakeEffect();
        Apply(*spawn.effect, particles);
        // The mouth is read now and not when the note was taken, since a wait may lie between the
        // two; the stored position serves only when no mouth is set.
        particles.GetTransform().SetPosition(mouth ? mouth->Position() : spawn.position);
        // Emptied before playing, so the effect starts without particles left from earlier use.
        particles.Clear();
        particles.Play();
        if (spawn.isLong) m_eatLongVfxs.push_back(&particles);
    }
    if (!textFx) return;
    // StopAllVFX switches the text object off, so it has to come on again before its animation is
    // started.
    textFx->GetGameObject().SetActive(true);
    const GameplaySceneTesterSetting* tuning = GameplaySceneTesterSetting::Instance();
    const NoteThemeSO* theme = tuning ? tuning->GetTheme() : nullptr;
    if (theme) textFx->SetColor(theme->TextColor(spawn.textColour));
    // A short note's text fades by itself. A long note's text loops only if the note was hitting
    // the cat at the start; otherwise no text animation is started here.
    if (!spawn.isLong) {
        textFx->ShowThenFadeOut();
    } else if (spawn.pulse) {
        textFx->ZoomAndLoop();
    }
}

ParticleSystem& CatVFX::TakeEffect() {
    for (ParticleSystem* effect : m_effects) {
        // Free once its particles have run out; never one a candy still streams from.
        if (effect->IsAlive()) continue;
        if (std::find(m_eatLongVfxs.begin(), m_eatLongVfxs.end(), effect) != m_eatLongVfxs.end()) continue;
        effect->GetGameObject().SetActive(true);
        return *effect;
    }
    World& world = GetEngine().GetWorld();
    GameObject& object =
        world.CreateObject("EatVfx " + std::to_string(m_effects.size()), vfxHolder ? vfxHolder : &GetGameObject());
    ParticleSystem& particles = object.AddComponent<ParticleSystem>();
    // Playing is left to SpawnNow, which first copies the effect's settings and sets the position.
    particles.playOnEnable = false;
    particles.sortingLayer = sortingLayer;
    particles.sortingOrder = sortingOrder;
    // The seed follows the pool size: the first system gets 1, the second 2, so no two in this
    // pool share one.
    particles.SetSeed(static_cast<std::uint32_t>(m_effects.size() + 1));
    m_effects.push_back(&particles);
    return particles;
}

void CatVFX::OnEatingFinished(EatableObject& note) {
    // Short notes need no ending: their burst and text were started without being tracked.
    if (!note.IsLongNote()) return;
    for (ParticleSystem* effect : m_eatLongVfxs) effect->Stop();  // its particles run out by themselves
    m_eatLongVfxs.clear();
    const auto* longNote = dynamic_cast<const LongNote*>(&note);
    // The text stays up while the finished note still reports that it is hitting the cat.
    if (textFx && !(longNote && longNote->IsHittingCat())) textFx->Hide();
}

void CatVFX::StopAllVFX() {
    // Waiting spawns are cancelled first; otherwise one could still appear after the game has left
    // the action.
    for (RoutineHandle& pending : m_pending) GetEngine().Routines().Stop(pending);
    m_pending.clear();
    if (!vfxHolder) return;
    for (ParticleSystem* effect : m_effects) effect->Stop();
    m_eatLongVfxs.clear();
    if (textFx) textFx->GetGameObject().SetActive(false);
}

}  // namespace mivo
