/*
 * Shows or hides one layer through its alpha and, for a tail, turns on mask clipping when the note
 * raises its cat contact. The note is found through the parent object, so a layer must already
 * hang under it when SetLayer(OneTail) runs. Clipping then lasts until ResetMask; changing the
 * mode does not lift it.
 */
#include "notefield/long_note_mid_layer.h"

#include <string>

#include "core/game_system.h"
#include "notefield/long_note.h"
#include "platform/engine/game_object.h"
#include "platform/log/platform_log.h"
#include "platform/render/line_renderer.h"
#include "platform/render/sprite_renderer.h"

namespace mivo {

void LongNoteMidLayer::SetIsUITexture(bool visible) {
    m_isUITexture = visible;
    const float alpha = visible ? 1.0f : 0.0f;
    if (useSpriteRenderer) {
        if (spriteRenderer) spriteRenderer->color = spriteRenderer->color.WithAlpha(alpha);
    } else if (lineRenderer) {
        lineRenderer->startColor = lineRenderer->startColor.WithAlpha(alpha);
        lineRenderer->endColor = lineRenderer->endColor.WithAlpha(alpha);
    }
}

void LongNoteMidLayer::SetLayer(LayerMode mode) {
    m_layer = mode;
    // Dropped before the mode is looked at, so a layer that leaves OneTail, or finds no parent
    // note, no longer reacts to the cat.
    m_catHit.Reset();
    if (mode != LayerMode::OneTail) return;
    LongNote* note = ParentNote();
    if (!note) {
        PlatformLog::Warning("Cannot find Long Note script");
        return;
    }
    // The layer is a child of the note: both go together, and the subscription
    // ends with whichever goes first.
    m_catHit = note->OnCatHit.Subscribe([this] { OnHitCatOneTailLayerMaskSprite(); });
}

void LongNoteMidLayer::OnHitCatOneTailLayerMaskSprite() {
    const LongNote* note = ParentNote();
    const std::string index = note ? std::to_string(note->GetNoteData().index) : GetGameObject().Name();
    // A null sprite falls through to the line here, whereas SetIsUITexture then changes nothing.
    if (useSpriteRenderer && spriteRenderer) {
        GameSystem::Log(index + " Hit cat, in mid layer", LogLevel::Debug);
        spriteRenderer->maskInteraction = MaskInteraction::VisibleOutsideMask;
    } else if (lineRenderer) {
        GameSystem::Log(index + " Hit cat, in mid layer, line", LogLevel::Debug);
        lineRenderer->maskInteraction = MaskInteraction::VisibleOutsideMask;
    }
}

// Clears both renderers whatever useSpriteRenderer says. The subscription stays, so a tail is
// clipped again at the next contact.
void LongNoteMidLayer::ResetMask() {
    if (spriteRenderer) spriteRenderer->maskInteraction = MaskInteraction::None;
    if (lineRenderer) lineRenderer->maskInteraction = MaskInteraction::None;
}

LongNote* LongNoteMidLayer::ParentNote() const {
    GameObject* parent = GetGameObject().Parent();
    return parent ? parent->GetComponent<LongNote>() : nullptr;
}

}  // namespace mivo
