#include "cats/impact_audio.h"

#include "core/sound_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/log/platform_log.h"

namespace mivo {
namespace {

ImpactAudio* g_instance = nullptr;

}  // namespace

ImpactAudio* ImpactAudio::Instance() { return g_instance; }

void ImpactAudio::Awake() {
    if (g_instance && g_instance != this) {
        GetGameObject().GetWorld().Destroy(GetGameObject());
        return;
    }
    g_instance = this;
}

void ImpactAudio::OnDestroy() {
    if (g_instance == this) g_instance = nullptr;
}

void ImpactAudio::PlayImpact() {
    if (impactSound.empty()) {
        if (!m_missingLogged) {
            m_missingLogged = true;
            PlatformLog::Warning("ImpactAudio on '" + GetGameObject().Name() + "': no impact sound set; misses are silent");
        }
        return;
    }
    SoundManager::PlaySound(impactSound);
}

}  // namespace mivo
