/*
 * Runs a note's life on the play field: it takes chart data, notices when it falls past the floor
 * line, reacts to being eaten, and is switched off, switched on or destroyed. InitNote loads the
 * data; from then on the active flag and the floor mark decide whether a fall is reported. A fall
 * goes through ReportFloorHit to VFXFloor, and OnCollidingWithFLoor then either disables the note
 * that ends the song or releases it. Eating raises the score event and schedules a delayed hide of
 * the sprite, which has to be cancelled before the object is destroyed or reused.
 */
#include "notefield/eatable_object.h"

#include <string>

#include "core/game_system.h"
#include "core/game_trace.h"
#include "core/states_manager.h"
#include "notefield/eatable_collection.h"
#include "notefield/eatable_move.h"
#include "notefield/last_note_hit_signifier.h"
#include "notefield/note_pool.h"
#include "notefield/vfx_floor.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/physics/collider_2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/routines/routine_runner.h"

namespace mivo {

namespace {

std::string FormatFloat(float value) {
    std::string text = std::to_string(value);
    // "12.500000" -> "12.5": log lines stay readable.
    while (!text.empty() && text.back() == '0') text.pop_back();
    // A whole number loses its point too: "3.000000" becomes "3." and then "3", while "10.000000"
    // keeps the zero before the point and gives "10".
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

double PlacedClock() {
    const EatableCollection* set = EatableCollection::Instance();
    return set ? set->PlacedClock() : 0.0;
}

}  // namespace

LastNoteHitSignifier* EatableObject::Signifier() const {
    return GetGameObject().GetComponent<LastNoteHitSignifier>();
}

void EatableObject::Start() {
    if (!m_move) m_move = GetGameObject().GetComponent<EatableMove>();
    if (m_move) m_move->ResetSpeed();
}

// The pending hide captures this, so it must not outlive the component.
void EatableObject::OnDestroy() { CancelDelayedHitEffect(); }

void EatableObject::CheckHitFloor() {
    if (m_floorHit || !m_isActive) return;
    const float y = GetTransform().Position().y;
    // The line itself does not count: with floorLineY at -3.5, a note at -3.5 is still in play and
    // one at -3.51 has fallen.
    if (y >= floorLineY) return;
    // Marked before reporting, so the fall is handled once even when ReportFloorHit returns early;
    // Enable clears the mark.
    m_floorHit = true;
    ReportFloorHit(y, true);
}

void EatableObject::ReportFloorHit(float y, bool traceMiss) {
    GameSystem::Log("Index = " + std::to_string(m_noteData.index) + " Hit Floor, transfomrY = " + FormatFloat(y) +
                        ", VFXFloor Y = " + FormatFloat(floorLineY),
                    LogLevel::Debug);
    const StatesManager* machine = StatesManager::Instance();
    if (!machine || machine->GAMESTATE() != GameState::Playing) return;
    VFXFloor* floor = VFXFloor::Instance();
    if (!floor) {
        GameSystem::Log("Note " + std::to_string(m_noteData.index) + " fell past the cats but the scene has no VFXFloor",
                        LogLevel::Error);
        return;
    }
    // Traced before the hand-over, because the floor's reaction can disable or destroy this note.
    if (traceMiss && GameTrace::Enabled()) {
        GameTrace::Event("missed")
            .Field("index", m_noteData.index)
            .Field("noteMs", m_noteData.timeSinceMidiPlayed)
            .Field("clock", PlacedClock())
            .Write();
    }
    floor->EatableCollisionEnter(*this);
}

void EatableObject::InitNote(const NoteData& noteData, CatIndex catIndex) {
    GameSystem::Log("Old note data: " + m_noteData.ToString() + "\nNew Note Data: " + noteData.ToString(),
                    LogLevel::Debug);
    m_noteData = noteData;
    m_catIndex = catIndex;
    if (!noteSprites.empty() && noteSprite) noteSprite->sprite.picture = noteSprites.front();
    // The theme is read before GetNoteSprite so that an override can pick its sprite from it.
    SetupTheme();
    GetNoteSprite(catIndex);
    // Earlier notes draw over later ones: index 0 gets 999, index 5 gets 994.
    SetLayer(NOTE_LAYER_NAME, 999 - noteData.index);
    if (!m_move) m_move = GetGameObject().GetComponent<EatableMove>();
    // A reused pooled object must never keep the height of its previous note.
    if (m_move) m_move->RefreshNoteData();
}

void EatableObject::GetNoteSprite(CatIndex /*catIndex*/) {
    GameSystem::Log("Get called. Should override this method." + GetGameObject().Name(), LogLevel::Error);
}

void EatableObject::SetupTheme() {
    const GameplaySceneTesterSetting* setting = GameplaySceneTesterSetting::Instance();
    m_theme = setting ? setting->GetTheme() : nullptr;
}

void EatableObject::OnCollidingWithCat(SpriteRenderer* catMouth) {
    OnScoreEarned.Raise(noteScore);
    if (GameTrace::Enabled()) {
        // The eating cat: its mouth's side of the field, else the note's own side.
        bool left = m_catIndex == CatIndex::Left;
        // A mouth at x = -2 counts as left; one at exactly 0 counts as right.
        if (catMouth) left = catMouth->GetTransform().Position().x < 0;
        GameTrace::Event("eaten")
            .Field("index", m_noteData.index)
            .Field("noteMs", m_noteData.timeSinceMidiPlayed)
            .Field("clock", PlacedClock())
            .Field("cat", left ? "left" : "right")
            .Field("score", CurrentScore.AskOr(0))
            .Write();
    }
    // A second contact replaces the pending hide instead of leaving two running.
    CancelDelayedHitEffect();
    m_hitEffect = GetEngine().Routines().DelayCall(
        delayUntilHitEffect, [this] { DelayedHitEffect(); }, TimeKind::Game, &GetGameObject());
}

void EatableObject::OnCollidingWithFLoor() {
    if (EndSong()) {
        // The note that ends the song is kept, only disabled, so its marker can enable it again
        // after a revive.
        Disable();
    } else {
        TryRelease();
    }
}

// The token is tested before the raw pointer is handed out, since m_pool would dangle once the
// pool's object is gone. With no pool set the token is empty and counts as expired.
NotePool* EatableObject::Pool() const { return m_poolAlive.expired() ? nullptr : m_pool; }

void EatableObject::SetPool(NotePool* pool) {
    m_pool = pool;
    m_poolAlive = pool ? pool->GetGameObject().AliveToken() : std::weak_ptr<const bool>{};
}

bool EatableObject::GiveBackToPool() {
    NotePool* pool = Pool();
    if (!pool) return false;
    pool->Release(*this);
    return true;
}

void EatableObject::TryRelease() {
    GameSystem::Log("Destroy Eatable note " + m_noteData.ToString(), LogLevel::Debug);
    CancelDelayedHitEffect();
    GetEngine().GetWorld().Destroy(GetGameObject());
}

void EatableObject::DelayedHitEffect() {
    if (noteSprite) noteSprite->GetGameObject().SetActive(false);
}

bool EatableObject::SetLayer(const std::string& layerName, int sortingOrder) {
    if (!noteSprite) return false;
    noteSprite->sortingLayer = layerName;
    noteSprite->sortingOrder = sortingOrder;
    return true;
}

void EatableObject::IncreaseMove() {
    if (!m_move) m_move = GetGameObject().GetComponent<EatableMove>();
    if (m_move) m_move->IncreaseMove();
}

void EatableObject::Disable() {
    if (!m_isActive) {
        GameSystem::Log(GetGameObject().Name() + " already Disabled", LogLevel::Debug);
        return;
    }
    GameSystem::Log(GetGameObject().Name() + " disabled ", LogLevel::Verbose);
    if (!m_move) m_move = GetGameObject().GetComponent<EatableMove>();
    if (m_move) m_move->ResetSpeed();
    // A long note keeps its sprite object active here, and Enable leaves it alone in the same way.
    if (noteSprite && !IsLongNote()) noteSprite->GetGameObject().SetActive(false);
    if (foodCollider) foodCollider->SetEnabled(false);
    m_isActive = false;
}

void EatableObject::Enable() {
    if (m_isActive) {
        GameSystem::Log("already Enabled", LogLevel::Debug);
        return;
    }
    if (!m_move) m_move = GetGameObject().GetComponent<EatableMove>();
    const Vec2 p = GetTransform().Position();
    GameSystem::Log(GetGameObject().Name() + " enabled, position = (" + FormatFloat(p.x) + ", " + FormatFloat(p.y) +
                        "), isLong = " + (IsLongNote() ? "True" : "False") +
                        ", is moving fast = " + (m_move && m_move->IsMovingFast() ? "True" : "False"),
                    LogLevel::Verbose);
    if (noteSprite && !IsLongNote()) noteSprite->GetGameObject().SetActive(true);
    if (foodCollider) foodCollider->SetEnabled(true);
    // Enabling disarms the end-song check, so SetCheckingEndSong(true) has to come after Enable. A
    // note that is already active returned above and keeps both marks.
    m_isCheckingEndSong = false;
    m_floorHit = false;
    m_isActive = true;
}

bool EatableObject::EndSong() {
    if (!m_isCheckingEndSong) return false;
    LastNoteHitSignifier* marker = Signifier();
    if (!marker) return false;
    marker->SignifyHit();
    // Disarmed even if the marker declined to raise its event, so one arming gives at most one
    // true result.
    m_isCheckingEndSong = false;
    return true;
}

void EatableObject::CancelDelayedHitEffect() {
    m_hitEffect.Stop();
    m_hitEffect = {};
}

}  // namespace mivo
