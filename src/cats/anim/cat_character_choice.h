#pragma once
// The character list the cats take their skins from until the shop exists: a
// skin id per side, as the command line gives them (--left-skin, --right-skin),
// or the cats' first skin. While it lives it answers CatSkinSetup::CurrentCharacter.
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/event.h"

namespace mivo {

class CatCharacterChoice : public Component {
public:
    std::string leftSkin;
    std::string rightSkin;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Subscription m_provided;
};

}  // namespace mivo
