#pragma once
// The sound of a note hitting the floor under the cats. Played through the sound
// service (SoundManager), so it is silent while the player's Sound option is off,
// like every other game sound.
//
// One live instance (the first awoken; a later one destroys its own object), not
// kept across scene loads. Called by the gameplay scene controller's ObjectHitFloor.
#include <string>

#include "platform/engine/component.h"

namespace mivo {

class ImpactAudio : public Component {
public:
    static ImpactAudio* Instance();

    // Set by the scene: resource name of the impact clip ("audio/sfx/impact").
    std::string impactSound;

    // Plays impactSound once (nothing while Sound is off or without a SoundManager).
    // No clip set: one Warning line for this object, then silence.
    void PlayImpact();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Subscription m_provided;  // its place in the engine's services: Instance()
    bool m_missingLogged = false;
};

}  // namespace mivo
