#pragma once
// The character list the cats take their skins from until the shop exists: a
// skin id per side, as the command line gives them (--left-skin, --right-skin),
// else the first brown (left) and pink (right) character of the packaged list
// "Json/CharacterData". While it lives it answers CatSkinSetup::CurrentCharacter;
// a side with no character keeps the skeleton's own look.
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/event.h"

namespace mivo {

class Resources;

class CatCharacterChoice : public Component {
public:
    static constexpr const char* kCharacterList = "Json/CharacterData";
    // The id of the first character of `colour` ("brown", "pink") in the list;
    // empty when there is none (a missing list is one Warning).
    static std::string FirstOfColour(const Resources& resources, const std::string& colour);

    std::string leftSkin;
    std::string rightSkin;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Subscription m_provided;
};

}  // namespace mivo
