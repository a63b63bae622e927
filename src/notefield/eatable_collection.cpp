/*
 * Moves all notes by moving their common parent once per frame from the song clock. Place takes
 * the clock, shifts the base when it is too far away, and sets the parent's height from the
 * distance between the two. Clock, base and latched speed are the shared state: the generator and
 * the notes get their heights from the same three values, so they must be changed together with
 * the children. Game states only switch notes on, switch them off or release them; they never
 * start or stop the movement.
 */
#include "notefield/eatable_collection.h"

#include <cmath>
#include <string>
#include <vector>

#include "core/game_system.h"
#include "core/states_manager.h"
#include "notefield/eatable_object.h"
#include "platform/engine/component_service.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "playback/mivo_song_player.h"

namespace mivo {

namespace {

// Returns a separate list, so a caller can go on looping while notes leave the parent. Children
// without an EatableObject are skipped.
std::vector<EatableObject*> ChildNotes(const Transform& parent) {
    std::vector<EatableObject*> notes;
    notes.reserve(parent.Children().size());
    for (Transform* child : parent.Children()) {
        if (auto* note = child->Owner().GetComponent<EatableObject>()) notes.push_back(note);
    }
    return notes;
}

std::string CurrentStateName() {
    const StatesManager* machine = StatesManager::Instance();
    return machine ? std::string(GameStateName(machine->GAMESTATE())) : std::string("None");
}

}  // namespace

EatableCollection* EatableCollection::Instance() { return LiveService<EatableCollection>(); }

// Relative to the set, so the result holds until the next Rebase. With base 0, speed 6.5 and syncY
// 0, a note at 72 s gets 468.
float EatableCollection::LocalYFor(double chartSeconds, float syncY) const {
    return static_cast<float>(static_cast<double>(syncY) + (chartSeconds - m_baseClock) * m_songSpeed);
}

// The base cancels out here. At clock 70 the note of 72 s stands 2 * 6.5 = 13 above syncY,
// whatever the base is.
float EatableCollection::WorldYFor(double chartSeconds, float syncY, double clock) const {
    return static_cast<float>(static_cast<double>(syncY) + (chartSeconds - clock) * m_songSpeed);
}

void EatableCollection::Awake() {
    // A second set leaves before it listens to anything, so no event reaches the notes twice.
    if (!ProvideSelf(*this, m_provided)) {
        GameSystem::Log(GetGameObject().Name() + ": a second note set destroys itself", LogLevel::Warning);
        GetEngine().GetWorld().Destroy(GetGameObject());
        return;
    }
    ListenWhileEnabled(StatesManager::OnEnableNotes, [this] { Enable(); });
    ListenWhileEnabled(StatesManager::OnGameStateChanged, [this](GameState state) { OnGameStateChanged(state); });
    ListenWhileEnabled(Mivo_SongPlayer::OnRewindFinished, [this] { DisableNotes(); });
}

void EatableCollection::OnEnable() {
    if (!HoldsService(*this)) return;
    Place();
}

void EatableCollection::Update() {
    if (!HoldsService(*this)) return;
    Place();
}

void EatableCollection::OnDisable() {}

void EatableCollection::OnDestroy() { m_provided.Reset(); }

void EatableCollection::Place() {
    // The clock stands still outside Playing, so reading it in every state keeps
    // the set in step without any start / stop of its own.
    if (Mivo_SongPlayer* player = Mivo_SongPlayer::Instance()) {
        // Without a song player these three keep their last values and the set stays where it was.
        m_frameClock = player->Clock();
        m_clockFrame = GetEngine().GetTime().FrameCount();
        m_placedClock = m_frameClock.shownClock;
    }
    // Must come before the new height is set: Rebase changes m_baseClock, and the height below has
    // to use the new one.
    if (std::abs(m_placedClock - m_baseClock) > rebaseSeconds) Rebase();
    Transform& transform = GetTransform();
    const Vec2 local = transform.LocalPosition();
    transform.SetLocalPosition({local.x, static_cast<float>(-(m_placedClock - m_baseClock) * m_songSpeed)});
}

// Moves the base to the clock and takes the same distance off each child. With base 0, clock 70
// and speed 6.5 the shift is 455: a child at 468 goes to 13, the set goes from -455 to 0, and the
// note stays at world height 13. Leaving out either half would make every note jump.
void EatableCollection::Rebase() {
    // Also backwards (a restart after a long song puts the clock far below the
    // base): either way the set's y stays within rebaseSeconds * speed of 0.
    const double newBase = m_placedClock;
    const float shift = static_cast<float>((newBase - m_baseClock) * m_songSpeed);
    m_baseClock = newBase;
    for (Transform* child : GetTransform().Children()) {
        const Vec2 p = child->LocalPosition();
        child->SetLocalPosition({p.x, p.y - shift});
    }
}

void EatableCollection::OnGameStateChanged(GameState state) {
    switch (state) {
        case GameState::Home:
        case GameState::Restart:
            ResetNotes();
            break;
        case GameState::ActionPhase:
        case GameState::Complete:
        case GameState::Failed:
            DisableNotes();
            break;
        default:
            break;
    }
}

void EatableCollection::Enable() {
    GameSystem::Log("Enable obj", LogLevel::Debug);
    // The children are listed before the loop, because activating an object runs other code that
    // could change the set's child list.
    std::vector<GameObject*> children;
    children.reserve(GetTransform().Children().size());
    for (Transform* child : GetTransform().Children()) children.push_back(&child->Owner());
    for (GameObject* child : children) {
        if (!child->ActiveSelf()) child->SetActive(true);
        if (auto* note = child->GetComponent<EatableObject>()) note->Enable();
    }
}

void EatableCollection::DisableNotes() {
    // Without a state machine the notes are disabled as well; only a known Playing state holds it
    // back.
    if (const StatesManager* machine = StatesManager::Instance(); machine && machine->GAMESTATE() == GameState::Playing) {
        return;
    }
    GameSystem::Log("Disable obj", LogLevel::Debug);
    for (EatableObject* note : ChildNotes(GetTransform())) note->Disable();
}

void EatableCollection::ResetNotes() {
    // Gathered first: a pooled note leaves the set while it goes back.
    for (EatableObject* note : ChildNotes(GetTransform())) note->TryRelease();
    GameSystem::Log(GetGameObject().Name() + " finish reset in " + CurrentStateName(), LogLevel::Debug);
}

}  // namespace mivo
