#pragma once
// What every button of the game's screens carries: the id it reports, its click
// sound, how long it blocks itself after a click, and whether it shrinks while
// pressed. ButtonExtended and ToolkitButtonExtended bind it to a toolkit button.

#include <string>

#include "platform/engine/event.h"
#include "ui/button_id.h"

namespace mivo {

class ButtonBase {
public:
    ButtonBase() = default;
    ButtonBase(const ButtonBase&) = delete;
    ButtonBase& operator=(const ButtonBase&) = delete;
    virtual ~ButtonBase() = default;

    // Raises OnClick(id).
    void InvokeOnClick() { OnClick.Raise(id); }
    // The sound a click plays from now on (a resource name; empty: silent).
    void SetSfx(std::string clip) { soundFx = std::move(clip); }

    Event<ButtonID> OnClick;

    // Scene values.
    std::string soundFx;
    float blockDuration = 0.5f;
    bool pressingEffect = true;
    ButtonID id = ButtonID::Settings;

protected:
    // Plays soundFx through the SoundManager (which obeys the Sound option); a
    // button without a sound plays nothing.
    void PlayClickSound() const;
};

}  // namespace mivo
