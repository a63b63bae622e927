#pragma once
// A sound for a toggle: from its first frame, every time `toggle` turns on,
// soundFx plays (through the SoundManager, so the Sound option is obeyed);
// turning it off plays nothing. The toggle may go first.

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/event.h"

namespace mivo {

class UiToggle;

class ToggleSfx : public Component {
public:
    // Scene values, set before the first frame.
    UiToggle* toggle = nullptr;
    std::string soundFx;

protected:
    void Start() override;

private:
    Subscription m_changed;
};

}  // namespace mivo
