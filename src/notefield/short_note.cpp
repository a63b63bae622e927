/*
 * Gives a short note its picture from the theme and takes it off the field once eaten. Contact
 * runs the base handling first, then chooses between staying disabled and TryRelease, which tries
 * the pool and destroys the object only when the pool does not take it.
 */
#include "notefield/short_note.h"

#include "core/game_system.h"
#include "notefield/last_note_hit_signifier.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/physics/collider_2d.h"
#include "platform/render/sprite_renderer.h"

namespace mivo {

void ShortNote::GetNoteSprite(CatIndex catIndex) {
    if (!noteSprite) return;
    if (!m_theme) {
        // The flag belongs to one note and is not cleared here, so repeated calls on that note log
        // a single warning.
        if (!m_reportedNoTheme) {
            m_reportedNoTheme = true;
            GameSystem::Log(GetGameObject().Name() + ": no note theme is set; the note keeps its sprite",
                            LogLevel::Warning);
        }
        return;
    }
    const GameplaySceneTesterSetting* setting = GameplaySceneTesterSetting::Instance();
    const int colour = setting ? static_cast<int>(setting->GetLaneColorOfOneCat(catIndex)) : 0;
    noteSprite->sprite.picture = isHeavy ? m_theme->HeavyShortNoteSprite(colour) : m_theme->ShortNoteSprite(colour);
}

void ShortNote::OnCollidingWithCat(SpriteRenderer* catMouth) {
    EatableObject::OnCollidingWithCat(catMouth);
    if (foodCollider) foodCollider->SetEnabled(false);
    // Must precede EndSong(): a marked note eaten at the mouth has not yet reached the trigger
    // below that would arm it.
    if (Signifier()) m_isCheckingEndSong = true;
    if (EndSong()) {
        Disable();
    } else {
        TryRelease();
    }
}

void ShortNote::TryRelease() {
    if (GiveBackToPool()) return;
    GameSystem::Log("Destroy short note", LogLevel::Debug);
    CancelDelayedHitEffect();
    GetEngine().GetWorld().Destroy(GetGameObject());
}

}  // namespace mivo
