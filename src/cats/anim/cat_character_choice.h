#pragma once
// The characters the cats of a scene wear: a skin id per side, as the scene sets
// them (the command line's --left-skin / --right-skin, else the shop's worn
// characters). While it lives it answers CatSkinSetup::CurrentCharacter; a side
// with no character keeps the skeleton's own look.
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
