#pragma once
// One life in the row of life icons: two child objects, exactly one shown, the
// full heart while the life is left and the hollow heart once it is lost.
//
// Built by LifeManager from its icon template (the built-in one is
// DefaultTemplate(): heart pictures on the "UI" sorting layer).
#include "platform/engine/component.h"
#include "platform/engine/template.h"

namespace mivo {

class GameObject;

class LifeIcon : public Component {
public:
    static constexpr const char* kActivePicture = "art/ui/life_heart_full";
    static constexpr const char* kInActivePicture = "art/ui/life_heart_empty";
    static constexpr const char* kSortingLayer = "UI";
    // World size of the built-in icon: 0.7 units, ten of them fit the 10-unit
    // width of the portrait screen with room between them.
    static constexpr float kIconSize = 0.7f;

    // Set by the template: the life-left and life-lost pictures.
    GameObject* active = nullptr;
    GameObject* inActive = nullptr;

    // Shows `active` and hides `inActive` when isActive, the other way round when not.
    // A missing child is skipped.
    void SetActiveState(bool isActive);
    bool IsActiveState() const { return m_isActive; }

    // The built-in icon: a root "LifeIcon" with this component and two children,
    // "Active" and "InActive", each with a SpriteRenderer on the "UI" layer.
    static Template DefaultTemplate();

protected:
    void Awake() override;

private:
    bool m_isActive = true;
};

}  // namespace mivo
