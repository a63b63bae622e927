#include "core/sound_manager.h"

#include "core/setting_manager.h"
#include "core/setting_name.h"
#include "platform/audio/audio_device.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/log/platform_log.h"
#include "platform/resources/resources.h"
#include "platform/ui/ui_system.h"

namespace mivo {
namespace {

SoundManager* g_instance = nullptr;

}  // namespace

SoundManager* SoundManager::Instance() { return g_instance; }

void SoundManager::Awake() {
    if (g_instance && g_instance != this) {
        GetGameObject().GetWorld().Destroy(GetGameObject());
        return;
    }
    g_instance = this;
    GetGameObject().GetWorld().KeepAcrossLoads(GetGameObject());
    // The toolkit's buttons and toggles name their click sounds; they play here,
    // under the Sound setting like every other interface sound.
    if (UiSystem* ui = UiSystem::Of(GetEngine())) {
        ListenWhileEnabled(ui->SoundRequested, [this](const std::string& clip) { Play(clip); });
    }
}

void SoundManager::OnDestroy() {
    if (g_instance == this) g_instance = nullptr;
}

void SoundManager::PlaySound(const std::string& clip) {
    if (g_instance) g_instance->Play(clip);
}

void SoundManager::PlayPurchasedSfx() {
    if (g_instance) g_instance->Play(g_instance->sfxPurchased);
}

void SoundManager::PlayEquipSfx() {
    if (g_instance) g_instance->Play(g_instance->sfxEquip);
}

void SoundManager::PlayMeowSfx() {
    if (g_instance) g_instance->Play(g_instance->sfxMeow);
}

void SoundManager::PlayNewItemSfx() {
    if (g_instance) g_instance->Play(g_instance->sfxNewItem);
}

void SoundManager::PlayNewSongSfx() {
    if (g_instance) g_instance->Play(g_instance->sfxNewSong);
}

void SoundManager::StopAllSounds() {
    if (g_instance) g_instance->Stop();
}

void SoundManager::Play(const std::string& clip) {
    if (!SettingManager::GetBool(SettingName::Sound)) return;
    if (clip.empty()) {
        PlatformLog::Warning("SoundManager on '" + GetGameObject().Name() + "': no sound clip set; nothing played");
        return;
    }
    Engine& engine = GetEngine();
    if (!engine.HasAudio() || !engine.HasResources()) {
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
    engine.Audio().PlayOneShot(*path, volume);
}

void SoundManager::Stop() {
    Engine& engine = GetEngine();
    if (!engine.HasAudio()) return;
    engine.Audio().StopAllOneShots();
}

}  // namespace mivo
