#include "notefield/note_pool.h"

#include "core/game_system.h"
#include "core/states_manager.h"
#include "notefield/eatable_collection.h"
#include "notefield/eatable_move.h"
#include "notefield/eatable_object.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"

namespace mivo {

void NotePool::Awake() {
    m_pool = std::make_unique<ObjectPool<EatableObject>>(
        [this] { return Create(); }, [this](EatableObject* note) { OnTake(note); },
        [this](EatableObject* note) { OnGiveBack(note); },
        [this](EatableObject* note) { GetEngine().GetWorld().Destroy(note->GetGameObject()); });
    m_pool->SetName(objName);
    ListenWhileEnabled(StatesManager::OnGameStateChanged, [this](GameState state) {
        if (state == GameState::Home) Clear();
    });
}

void NotePool::OnDestroy() {
    // The scene is going: the notes go with it, the pool forgets them.
    m_pool.reset();
}

EatableObject* NotePool::Create() {
    if (!noteTemplate || !*noteTemplate) {
        GameSystem::Log(objName + " pool has no note template; no note is made", LogLevel::Error);
        return nullptr;
    }
    GameObject& object = GetEngine().GetWorld().Instantiate(*noteTemplate, &GetGameObject());
    auto* note = object.GetComponent<EatableObject>();
    if (!note || !IsOwnKind(*note)) {
        GameSystem::Log(objName + " pool: the template " + noteTemplate->name + " has no " + KindName() +
                            "; no note is made",
                        LogLevel::Error);
        GetEngine().GetWorld().Destroy(object);
        return nullptr;
    }
    object.GetTransform().SetPosition(ParkingSpot());
    note->SetPool(this);
    // Made switched off, as a given-back note is, so every take enables it.
    note->Disable();
    object.SetActive(false);
    Log(objName + " Created");
    return note;
}

EatableObject* NotePool::TakeNote(Vec2 worldPosition) {
    if (!m_pool) return nullptr;
    // objName may be set after the object woke (scenes built in code).
    if (m_pool->Name() != objName) m_pool->SetName(objName);
    EatableObject* note = m_pool->Take();
    if (!note) return nullptr;
    note->GetTransform().SetPosition(worldPosition);
    return note;
}

void NotePool::OnTake(EatableObject* note) {
    GameObject& object = note->GetGameObject();
    Log(objName + " Taken");
    object.SetActive(true);
    EatableCollection* set = noteParent ? noteParent : EatableCollection::Instance();
    object.SetParent(set ? &set->GetGameObject() : nullptr);
    note->Enable();
    if (EatableMove* move = object.GetComponent<EatableMove>()) move->RefreshNoteData();
}

void NotePool::Release(EatableObject& note) {
    if (!m_pool) {
        GetEngine().GetWorld().Destroy(note.GetGameObject());
        return;
    }
    m_pool->GiveBack(&note);
}

void NotePool::OnGiveBack(EatableObject* note) {
    GameObject& object = note->GetGameObject();
    // A hide scheduled when this note was eaten must not reach the next chart
    // note this object shows.
    note->CancelDelayedHitEffect();
    // Still under the note set: a crossing of the sync line due this frame is told.
    if (EatableMove* move = note->Move()) move->CatchUpSyncLine();
    object.SetParent(&GetGameObject());
    object.GetTransform().SetPosition(ParkingSpot());
    if (note->IsActive()) note->Disable();
    object.SetActive(false);
    Log(objName + " Released");
}

void NotePool::Clear() {
    if (m_pool) m_pool->Clear();
}

int NotePool::CountIdle() const { return m_pool ? m_pool->CountIdle() : 0; }
int NotePool::CountActive() const { return m_pool ? m_pool->CountActive() : 0; }

Vec2 NotePool::ParkingSpot() {
    std::uniform_int_distribution<int> offset(-5, 4);
    const float a = static_cast<float>(offset(m_random));
    const float b = static_cast<float>(offset(m_random));
    return ReleasePosition + Vec2{a, b};
}

void NotePool::Log(const std::string& what) const {
    if (isDebug) GameSystem::Log(what, LogLevel::Verbose);
}

}  // namespace mivo
