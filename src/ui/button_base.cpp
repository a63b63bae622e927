/*
 * Plays a button's click sound by its resource name.
 */
#include "ui/button_base.h"

#include "core/sound_manager.h"

namespace mivo {

void ButtonBase::PlayClickSound() const {
    if (!soundFx.empty()) SoundManager::PlaySound(soundFx);
}

}  // namespace mivo
