#pragma once
// A short-lived effect that takes itself away: on its first frame it finds its
// sprite renderer (rend) and its object is destroyed 3 s of real time later,
// also when the object is deactivated meanwhile.

#include "platform/engine/component.h"
#include "platform/routines/routine_handle.h"

namespace mivo {

class SpriteRenderer;

class Fade : public Component {
public:
    static constexpr double kLifetime = 3.0;

    SpriteRenderer* rend = nullptr;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    RoutineHandle m_removal;
};

}  // namespace mivo
