#pragma once
// The player's loudness choices as multipliers of the music channel and of the
// interface sounds: the on / off choices (Music, Sound) times the volumes
// (MusicVolume, SoundVolume, each 0..1).
//
// The settings screen writes the store and then raises OnChanged; the song's
// track listens and applies the new music level at once, so a player moving the
// slider hears the change while moving it. Main thread only.

#include "platform/engine/event.h"

namespace mivo {

class AudioLevels {
public:
    AudioLevels() = delete;

    // 0 when Music is off, else MusicVolume clamped to 0..1.
    static float Music();
    // 0 when Sound is off, else SoundVolume clamped to 0..1.
    static float Sound();

    static inline Event<> OnChanged;
};

}  // namespace mivo
