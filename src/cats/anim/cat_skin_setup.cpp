/*
 * Finds out which side the cat is on in Awake, takes that side's current character in Start, and
 * lets later callers change the skin through SetCatSkin. Start relies on m_isLeft from Awake to
 * ask for the right cat's character.
 */
#include "cats/anim/cat_skin_setup.h"

#include "cats/anim/character_animation.h"
#include "cats/cat_movement.h"
#include "core/game_system.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/routines/routine_runner.h"

namespace mivo {

void CatSkinSetup::Awake() {
    // Climbs from this object through its parents; the nearest CatMovement wins, and without one
    // the cat counts as left.
    for (const GameObject* at = &GetGameObject(); at; at = at->Parent()) {
        if (const CatMovement* movement = at->GetComponent<CatMovement>()) {
            m_isLeft = movement->isLeft;
            break;
        }
    }
}

void CatSkinSetup::Start() {
    // Two levels of "nothing": the outer optional is empty when nobody answers, the inner one when
    // the answer is that no character is chosen.
    const std::optional<std::optional<CatSkin>> current = CurrentCharacter.Ask(m_isLeft);
    if (!current) {
        GameSystem::Log(GetGameObject().Name() + ": there is no character list to take the " +
                            (m_isLeft ? "left" : "right") + " cat's character from; it keeps its skin",
                        LogLevel::Error);
        return;
    }
    if (*current) SetCatSkin(**current, true);  // no character chosen: the skeleton's own skin
}

bool CatSkinSetup::SetCatSkin(const CatSkin& skinData, bool skipEffect) {
    GameSystem::Log(GetGameObject().Name() + " Trying to set skin name = " + skinData.id, LogLevel::Debug);
    if (!character) {
        GameSystem::Log(GetGameObject().Name() + ": the cat has no skeletal animation component; skin '" +
                            skinData.id + "' not set",
                        LogLevel::Error);
        return false;
    }
    if (!character->SetSkin(skinData)) return false;  // logged there; the old skin stays
    if (!skipEffect && spawnVfx) {
        // Off now and on in the next frame, so the effect starts again from its beginning.
        spawnVfx->SetActive(false);
        // Drops a restart still waiting from an earlier call, so two skin changes in one frame
        // leave a single switch-on.
        GetEngine().Routines().Stop(m_effectRestart);
        GameObject* effect = spawnVfx;
        m_effectRestart = GetEngine().Routines().DelayCall(
            0, [effect] { effect->SetActive(true); }, TimeKind::Real, &GetGameObject());
    }
    return true;
}

}  // namespace mivo
