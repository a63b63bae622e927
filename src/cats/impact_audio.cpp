/*
 * Plays one configured clip through SoundManager on request, from the single instance that holds
 * the service place.
 */
#include "cats/impact_audio.h"

#include "core/sound_manager.h"
#include "platform/engine/component_service.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/log/platform_log.h"

namespace mivo {
ImpactAudio* ImpactAudio::Instance() { return LiveService<ImpactAudio>(); }

void ImpactAudio::Awake() {
    if (!ProvideSelf(*this, m_provided)) {
        GetGameObject().GetWorld().Destroy(GetGameObject());
        return;
    }
}

void ImpactAudio::OnDestroy() {
    m_provided.Reset();
}

void ImpactAudio::PlayImpact() {
    if (impactSound.empty()) {
        // The flag belongs to this object and is not cleared again, so a run of misses gives one
        // warning instead of one per miss.
        if (!m_missingLogged) {
            m_missingLogged = true;
            PlatformLog::Warning("ImpactAudio on '" + GetGameObject().Name() + "': no impact sound set; misses are silent");
        }
        return;
    }
    SoundManager::PlaySound(impactSound);
}

}  // namespace mivo
