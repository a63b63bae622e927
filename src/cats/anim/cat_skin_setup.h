#pragma once
// Puts the chosen character's skin on the cat and plays a short appearance
// effect. On its first frame the cat takes its side's current character, as
// the character list answers CurrentCharacter (the shop when it exists; the
// command line's --left-skin / --right-skin until then), without the effect.
//
// Failures keep the old skin: no character list (nobody answers), a character
// the skeleton has no skin for, no body animation. Each is one Error naming the cat.
#include <optional>

#include "cats/anim/cat_skin_data.h"
#include "platform/engine/component.h"
#include "platform/engine/provider_slot.h"
#include "platform/routines/routine_handle.h"

namespace mivo {

class CharacterAnimation;
class GameObject;

class CatSkinSetup : public Component {
public:
    // The current character of the left (true) or right (false) cat.
    static inline ProviderSlot<std::optional<CatSkin>(bool isLeft)> CurrentCharacter{
        "CatSkinSetup::CurrentCharacter"};

    // --- Set by the scene -----------------------------------------------------------
    CharacterAnimation* character = nullptr;
    GameObject* spawnVfx = nullptr;  // the appearance effect; may be absent

    // Callers: the shop and skin screens, the scene controller's SetCharacter.
    // False when the skin could not be set (the old one stays).
    bool SetCatSkin(const CatSkin& skinData, bool skipEffect);
    CharacterAnimation* CharacterAnim() const { return character; }
    bool IsLeft() const { return m_isLeft; }

protected:
    void Awake() override;
    void Start() override;

private:
    bool m_isLeft = true;
    RoutineHandle m_effectRestart;
};

}  // namespace mivo
