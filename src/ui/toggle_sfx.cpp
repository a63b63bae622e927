/*
 * Ties a toggle's change event to a sound through one subscription, made in Start and held in
 * m_changed.
 */
#include "ui/toggle_sfx.h"

#include "core/sound_manager.h"
#include "platform/engine/game_object.h"
#include "platform/log/platform_log.h"
#include "platform/ui/ui_toggle.h"

namespace mivo {

void ToggleSfx::Start() {
    if (!toggle) {
        PlatformLog::Warning("ToggleSfx on '" + GetGameObject().Name() + "' has no toggle; it stays silent");
        return;
    }
    m_changed = toggle->OnValueChanged.Subscribe([this](bool on) {
        // Reads soundFx at each change, so a later edit takes effect.
        if (on) SoundManager::PlaySound(soundFx);
    });
}

}  // namespace mivo
