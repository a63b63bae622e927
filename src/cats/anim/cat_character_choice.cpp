/*
 * Answers the character query from its two skin fields, read at each ask, until OnDestroy drops
 * the subscription that captures this object.
 */
#include "cats/anim/cat_character_choice.h"

#include "cats/anim/cat_skin_setup.h"

namespace mivo {

void CatCharacterChoice::Awake() {
    m_provided = CatSkinSetup::CurrentCharacter.Provide([this](bool isLeft) -> std::optional<CatSkin> {
        const std::string& id = isLeft ? leftSkin : rightSkin;
        if (id.empty()) return std::nullopt;
        return CatSkin{id};
    });
}

void CatCharacterChoice::OnDestroy() { m_provided = {}; }

}  // namespace mivo
