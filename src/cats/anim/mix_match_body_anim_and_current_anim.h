#pragma once
// Shows one of the cat's two bodies: the state-machine body (grooming, idling)
// while the player gets ready and in the pause, the clip body while playing.
//   created: bodyGO shown, currentBodyBO hidden
//   ActionPhase, Paused: bodyGO;  Playing: currentBodyBO;  other states: unchanged
#include "core/game_state.h"
#include "platform/engine/component.h"

namespace mivo {

class CatAnimator;
class GameObject;

class MixMatchBodyAnimAndCurrentAnim : public Component {
public:
    CatAnimator* bodyAnimator = nullptr;  // the state-machine body's; not used here
    GameObject* bodyGO = nullptr;
    GameObject* currentBodyBO = nullptr;

protected:
    void Awake() override;

private:
    void ShowStateMachineBody(bool stateMachineBody);
};

}  // namespace mivo
