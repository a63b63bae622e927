#pragma once
// The line that tells a player how to start: shown while the game waits for a
// finger on each half of the screen (the first start, and again after a miss's
// rewind), hidden the moment play begins. The home menu of later versions takes
// over this job; until then a person starting the game must not be left guessing.
#include <cmath>

#include "platform/engine/component.h"

namespace mivo {

class TextRenderer;

class StartPrompt : public Component {
public:
    static constexpr const char* kStartText = "Hold a finger on each side to play";
    static constexpr const char* kContinueText = "Hold both sides to go on";
    static constexpr const char* kKeysText = "No touch screen? Hold the mouse button, or A / D with \u2190 / \u2192, or a gamepad";

    // Set by the scene.
    TextRenderer* line = nullptr;
    TextRenderer* hint = nullptr;

    bool Shown() const { return m_shown; }

protected:
    void Update() override;

private:
    bool m_shown = false;
    float m_pulse = 0;
};

}  // namespace mivo
