#pragma once
// A shelf a cat sits on. Its outline is the highlight shown while the shelf is
// the active one (the shop's selected cat); hidden when the shelf wakes.

#include "platform/engine/component.h"

namespace mivo {

class GameObject;

class Shelf : public Component {
public:
    // Set by the scene.
    GameObject* outline = nullptr;

    // Shows the highlight exactly when `active`.
    void SetActive(bool active);
    bool IsHighlighted() const;

protected:
    void Awake() override;
};

}  // namespace mivo
