#pragma once
// One-shot interface sounds (purchase, equip, meow, new item, new song, button
// clicks) that respect the player's Sound option.
//
// Clips are named packaged resources ("Sounds/meow"), set on the object with the
// scene; they are resolved through the engine's resources and played on the
// engine's audio device, overlapping each other and the music.
//
// Every operation is static and does nothing when no SoundManager lives; the play
// operations are also silent while the setting Sound is off. StopAllSounds stops
// whatever one-shots are playing, Sound on or off.
//
// The UI toolkit's click sounds (UiSystem::SoundRequested) play here too.
//
// One live instance, kept across scene loads; a later copy destroys its own object.

#include <string>

#include "platform/engine/component.h"

namespace mivo {

class SoundManager : public Component {
public:
    static SoundManager* Instance();

    // Plays clip once. An empty name or a clip that is not among the resources
    // gives one Warning line naming it, and no sound.
    static void PlaySound(const std::string& clip);
    static void PlayPurchasedSfx();
    static void PlayEquipSfx();
    static void PlayMeowSfx();
    static void PlayNewItemSfx();
    static void PlayNewSongSfx();
    // Stops every one-shot sound of the audio device (the result screen, before
    // its counting sound plays again).
    static void StopAllSounds();

    // Scene values: resource names of the five clips.
    std::string sfxPurchased;
    std::string sfxEquip;
    std::string sfxMeow;
    std::string sfxNewItem;
    std::string sfxNewSong;
    // Volume of every sound played here, 0..1.
    float volume = 1.0f;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Subscription m_provided;  // its place in the engine's services: Instance()
    void Play(const std::string& clip);
    void Stop();

    bool m_noAudioLogged = false;
};

}  // namespace mivo
