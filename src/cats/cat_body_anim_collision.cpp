#include "cats/cat_body_anim_collision.h"

#include <algorithm>

#include "cats/cat_body_logic_collision.h"
#include "cats/cat_eatable_awareness.h"
#include "cats/cat_movement.h"
#include "notefield/eatable_object.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/log/platform_log.h"
#include "platform/physics/collider_2d.h"
#include "playback/mivo_song_player.h"

namespace mivo {

void CatBodyAnimCollision::Awake() {
    ListenWhileEnabled(Mivo_SongPlayer::OnRewindStarted, [this](float, float) { m_isPredicting = false; });
    ListenWhileEnabled(Mivo_SongPlayer::OnRewindFinished, [this] { m_isPredicting = true; });
    if (!autoHitLeftLimit || !autoHitRightLimit || !catMovement) {
        PlatformLog::Error(GetGameObject().Name() + " is missing its auto-hit limits or cat movement");
    }
}

std::vector<EatableObject*> CatBodyAnimCollision::PotentialObjects() const {
    std::vector<EatableObject*> out;
    for (const Potential& p : m_potentialObjects) {
        if (!p.alive.expired()) out.push_back(p.note);
    }
    return out;
}

void CatBodyAnimCollision::OnTriggerEnter2D(Collider2D& other) {
    GameObject& object = other.GetGameObject();
    if (!object.CompareTag(EatableObject::EATABLE_TAG)) return;
    EatableObject* note = object.GetComponent<EatableObject>();
    if (!note) return;
    m_potentialObjects.push_back({note, object.AliveToken()});
}

void CatBodyAnimCollision::OnTriggerExit2D(Collider2D& other) {
    GameObject& object = other.GetGameObject();
    if (!object.CompareTag(EatableObject::EATABLE_TAG)) return;
    const EatableObject* note = object.GetComponent<EatableObject>();
    // A note that already passed the test left the list then; only the first
    // entry of a note is removed, as it entered once.
    auto found = std::find_if(m_potentialObjects.begin(), m_potentialObjects.end(),
                              [note](const Potential& p) { return p.note == note; });
    if (found != m_potentialObjects.end()) m_potentialObjects.erase(found);
}

bool CatBodyAnimCollision::WillBeEaten(const EatableObject& note) const {
    const float noteX = note.GetTransform().Position().x;
    if (autoHitLeftLimit && autoHitRightLimit) {
        const float left = autoHitLeftLimit->Position().x;
        const float right = autoHitRightLimit->Position().x;
        if (noteX >= std::min(left, right) && noteX <= std::max(left, right)) return true;
    }
    if (!catMovement || !catAwareness || !catAwareness->Usable()) return false;
    const float catX = catMovement->GetTransform().Position().x;
    const float predictedX = catAwareness->PredictedX();
    if (catMovement->IsMovingPositive()) return catX < noteX && noteX < predictedX;
    return catX > noteX && noteX > predictedX;
}

void CatBodyAnimCollision::Update() {
    if (!m_isPredicting) return;
    // By index while removing: the entry after a removed one waits for the next
    // frame. A listener may change the list (a note destroyed, a new one entering
    // is only seen by the physics step), so the bound is read every time.
    for (std::size_t i = 0; i < m_potentialObjects.size(); ++i) {
        const Potential entry = m_potentialObjects[i];
        if (entry.alive.expired() || !entry.note) continue;
        if (!WillBeEaten(*entry.note)) continue;
        m_potentialObjects.erase(m_potentialObjects.begin() + static_cast<std::ptrdiff_t>(i));
        if (entry.note->IsLongNote()) {
            onCatStartEatingLongNoteAnimEvent.Raise(CatBodyLogicCollision::InstanceId(entry.note->GetGameObject()));
        } else {
            onCatEatingShortNoteAnimEvent.Raise(entry.note->GetNoteData().index);
        }
    }
    // Entries of notes that are gone can never leave through an exit.
    std::erase_if(m_potentialObjects, [](const Potential& p) { return p.alive.expired(); });
}

}  // namespace mivo
