#pragma once
// The hidden way into admin mode on the settings screen: for each of four whole
// sensitivity levels, set the sensitivity slider to that level (any value whose
// whole part is the level) and then switch the Sound toggle on `minimum` times
// in a row. Any move of the slider starts the count again; switching Sound off
// neither counts nor resets. The levels may be met in any order.
//
// A plain value type, fed by the screen's two controls; the count lives as long
// as the screen.

#include <array>
#include <map>

namespace mivo {

class AdminGesture {
public:
    struct Config {
        // Whole numbers inside the sensitivity slider's range.
        std::array<int, 4> levels{1, 3, 5, 7};
        int minimum = 4;
    };

    AdminGesture(Config config, float sensitivity);
    explicit AdminGesture(float sensitivity) : AdminGesture(Config{}, sensitivity) {}

    // The sensitivity slider moved to `value`.
    void OnSensitivityChanged(float value);
    // The Sound toggle was switched on; true when that completed the gesture.
    bool OnSoundSwitchedOn();

    bool Complete() const;
    int TapCount() const { return m_tapCount; }
    // Per level, the run of taps counted there; it stops changing once it
    // reached the minimum.
    const std::map<int, int>& Progress() const { return m_adminCondition; }
    const Config& Settings() const { return m_config; }

private:
    Config m_config;
    std::map<int, int> m_adminCondition;
    int m_tapCount = 0;
    float m_currentSensitivity;
};

}  // namespace mivo
