#pragma once
// The home menu's areas tied to the cats' line, for the home screen to use: on
// every ResponsiveLayout update (while enabled) the middle area is pinned at
// the screen height of the point above the cat, and the top area's lower edge
// at the screen height of the top of the guide's speech bubble. The home screen
// sets the fields and keeps its nodes alive as long as this component lives.

#include "platform/engine/component.h"

namespace mivo {

class Camera;
class Transform;
class UiNode;

class ResponsiveLayoutHome : public Component {
public:
    // Null: the scene's main camera.
    Camera* worldCamera = nullptr;
    Transform* catTop = nullptr;
    Transform* bubbleTop = nullptr;
    UiNode* midArea = nullptr;
    UiNode* topArea = nullptr;

    // Places the two areas for the screen as it is now.
    void Place();

protected:
    void Awake() override;
};

}  // namespace mivo
