/*
 * Passes each tagged note that enters the trigger on to its own IncreaseMove and counts the entry.
 * Untagged colliders are dropped silently, while a tagged object without an EatableObject is
 * logged and not counted.
 */
#include "notefield/sync_bar_and_notes_collision.h"

#include "notefield/eatable_object.h"
#include "platform/engine/game_object.h"
#include "platform/log/platform_log.h"
#include "platform/physics/collider_2d.h"

namespace mivo {

void SyncBar_AndNotes_Collision::OnTriggerEnter2D(Collider2D& other) {
    GameObject& object = other.GetGameObject();
    if (!object.CompareTag(EatableObject::EATABLE_TAG)) return;
    EatableObject* note = object.GetComponent<EatableObject>();
    if (!note) {
        PlatformLog::Warning("Missing EatableMove component in " + object.Name());
        return;
    }
    note->IncreaseMove();
    ++m_increasedCount;
}

}  // namespace mivo
