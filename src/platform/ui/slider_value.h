#pragma once
// The number a slider holds: kept within [min, max], on whole numbers when asked,
// and on a grid of `step` from min when a step is set (max stays reachable even
// when it is off the grid). The slider widget maps its track to Normalized() and
// raises its change event only when Set...() reports a change.
//
// A range with max below min is taken the other way round; a range with a bound
// that is not a number, or a negative step, keeps the previous range. Each is
// logged with the slider's name. Plain value type.

#include <string>

namespace mivo {

struct SliderRange {
    float min = 0;
    float max = 1;
    bool wholeNumbers = false;
    float step = 0;  // 0: any value

    bool operator==(const SliderRange&) const = default;
};

class SliderValue {
public:
    // Share of the range one key press moves when there is no step and no whole numbers.
    static constexpr float kKeyShare = 0.1f;

    explicit SliderValue(SliderRange range = {}, float value = 0);

    void SetName(std::string name) { m_name = std::move(name); }
    // The value is fitted to the new range; true when that changed it.
    bool SetRange(SliderRange range);
    const SliderRange& Range() const { return m_range; }

    float Value() const { return m_value; }
    // Fits `value` (clamp, whole number, step); true when the held value changed.
    // A value that is not a number is refused (logged) and changes nothing.
    bool Set(float value);

    // Where the value lies in the range, 0 at min, 1 at max (0 for an empty range).
    float Normalized() const;
    bool SetNormalized(float share);

    // One key press: the step, else 1 for whole numbers, else kKeyShare of the range.
    float KeyStep() const;
    // Moves by `presses` key steps (negative: towards min).
    bool StepBy(int presses);

private:
    float Fit(float value) const;

    std::string m_name = "slider";
    SliderRange m_range;
    float m_value = 0;
};

}  // namespace mivo
