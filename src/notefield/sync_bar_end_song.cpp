/*
 * Arms the marked last note when it enters the trigger, so that a later contact can end the song.
 * A tagged object without an EatableObject is skipped silently here, just like an unmarked note.
 */
#include "notefield/sync_bar_end_song.h"

#include "core/game_system.h"
#include "notefield/eatable_object.h"
#include "platform/engine/game_object.h"
#include "platform/physics/collider_2d.h"

namespace mivo {

void SyncBarEndSong::OnTriggerEnter2D(Collider2D& other) {
    GameObject& object = other.GetGameObject();
    if (!object.CompareTag(EatableObject::EATABLE_TAG)) return;
    EatableObject* note = object.GetComponent<EatableObject>();
    if (!note || !note->Signifier()) return;
    note->SetCheckingEndSong(true);
    ++m_armedCount;
    GameSystem::Log(object.Name() + " armed to end the song", LogLevel::Debug);
}

}  // namespace mivo
