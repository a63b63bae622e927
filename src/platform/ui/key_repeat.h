#pragma once
// Key repeat for editing keys held down (Backspace, Delete, the arrows in a text
// field): one press when the key goes down, then, after kDelay of holding, one
// more every kInterval, as desktop keyboards repeat. Counted on real time passed
// in, so it does not depend on the backend's own repeat (the headless backend has
// none) nor on the frame rate: a long frame yields all the presses it spans.
//
// Plain value type; one per key.

namespace mivo {

class KeyRepeat {
public:
    static constexpr float kDelay = 0.45f;
    static constexpr float kInterval = 0.04f;

    // The presses this frame: `pressed` when the key went down this frame, `held`
    // while it is down, `dt` the frame's real seconds.
    int Update(bool pressed, bool held, float dt);

private:
    bool m_down = false;
    float m_heldFor = 0;
    int m_repeats = 0;  // repeats already given for this hold
};

}  // namespace mivo
