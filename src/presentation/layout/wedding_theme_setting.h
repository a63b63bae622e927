#pragma once
// The wedding look of the field: 0.1 s (real time) after the scene's first
// frame the setting WeddingTheme is read once; when it is on, the decorations of
// enableOnWedding show and those of disableOnWedding hide (and the other way
// round when it is off), and each transform of positionChanged takes its
// wedding local position (else its original one).
//
// The gameplay canvas hides the decorations while the shop is open
// (ShowDecorations).

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/routines/routine_handle.h"

namespace mivo {

class GameObject;
class Transform;

class WeddingThemeSetting : public Component {
public:
    static constexpr double kReadDelaySeconds = 0.1;

    // Set by the scene. positionChanged, orginalPosition and weddingPosition go
    // together, index by index.
    std::vector<GameObject*> enableOnWedding;
    std::vector<GameObject*> disableOnWedding;
    std::vector<Transform*> positionChanged;
    std::vector<Vec2> orginalPosition;
    std::vector<Vec2> weddingPosition;

    // Applies the theme now (the routine calls it with the setting).
    void Apply(bool wedding);
    // The wedding decorations shown or hidden without changing the theme (the
    // shop hides them while it is open); nothing when the theme is off.
    void ShowDecorations(bool shown);
    bool IsWedding() const { return m_wedding; }

protected:
    void Start() override;

private:
    RoutineHandle m_read;
    bool m_wedding = false;
};

}  // namespace mivo
