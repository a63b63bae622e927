/*
 * Routes static sound requests and the UI system's click requests to the one live component, where
 * Play turns a clip name into a path for the audio device. The static calls look the instance up
 * anew, so callers hold no pointer and nothing happens when there is none. The checks in Play go
 * from setting to name to device to path, and the first that fails ends the request. Stop skips
 * the setting and needs only a device.
 */
#include "core/sound_manager.h"

#include "core/audio_levels.h"
#include "core/setting_manager.h"
#include "core/setting_name.h"
#include "platform/audio/audio_device.h"
#include "platform/engine/component_service.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/log/platform_log.h"
#include "platform/resources/resources.h"
#include "platform/ui/ui_system.h"

namespace mivo {
SoundManager* SoundManager::Instance() { return LiveService<SoundManager>(); }

void SoundManager::Awake() {
    if (!ProvideSelf(*this, m_provided)) {
        GetGameObject().GetWorld().Destroy(GetGameObject());
        // A refused copy leaves before it subscribes below; with two listeners, one click would
        // ask for its sound twice.
        return;
    }
    GetGameObject().GetWorld().KeepAcrossLoads(GetGameObject());
    // The toolkit's buttons and toggles name their click sounds; they play here,
    // under the Sound setting like every other interface sound.
    if (UiSystem* ui = UiSystem::Of(GetEngine())) {
        ListenWhileEnabled(ui->SoundRequested, [this](const std::string& clip) { Play(clip); });
    }
}

void SoundManager::OnDestroy() {
    m_provided.Reset();
}

void SoundManager::PlaySound(const std::string& clip) {
    if (SoundManager* live = Instance()) live->Play(clip);
}

void SoundManager::PlayPurchasedSfx() {
    if (SoundManager* live = Instance()) live->Play(live->sfxPurchased);
}

void SoundManager::PlayEquipSfx() {
    if (SoundManager* live = Instance()) live->Play(live->sfxEquip);
}

void SoundManager::PlayMeowSfx() {
    if (SoundManager* live = Instance()) live->Play(live->sfxMeow);
}

void SoundManager::PlayNewItemSfx() {
    if (SoundManager* live = Instance()) live->Play(live->sfxNewItem);
}

void SoundManager::PlayNewSongSfx() {
    if (SoundManager* live = Instance()) live->Play(live->sfxNewSong);
}

void SoundManager::StopAllSounds() {
    if (SoundManager* live = Instance()) live->Stop();
}

void SoundManager::Play(const std::string& clip) {
    // Tested first, so with Sound off a missing clip or device is not logged either.
    if (!SettingManager::GetBool(SettingName::Sound)) return;
    if (clip.empty()) {
        PlatformLog::Warning("SoundManager on '" + GetGameObject().Name() + "': no sound clip set; nothing played");
        return;
    }
    Engine& engine = GetEngine();
    if (!engine.HasAudio() || !engine.HasResources()) {
        // The flag limits this warning to one per instance, however many sounds are requested.
        if (!m_noAudioLogged) {
            m_noAudioLogged = true;
            PlatformLog::Warning("SoundManager: no audio device or resources; interface sounds are silent");
        }
        return;
    }
    const auto path = engine.GetResources().PathOf(clip);
    if (!path) {
        PlatformLog::Warning("SoundManager: no sound clip named '" + clip + "'");
        return;
    }
    // The two levels multiply: volume 0.5 with a Sound level of 0.8 plays at 0.4.
    engine.Audio().PlayOneShot(*path, volume * AudioLevels::Sound());
}

void SoundManager::Stop() {
    Engine& engine = GetEngine();
    if (!engine.HasAudio()) return;
    engine.Audio().StopAllOneShots();
}

}  // namespace mivo
