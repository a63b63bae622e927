#pragma once
// What a drop-down holds apart from its looks: the options and the chosen one.
// (While its list is open, the keys move the UI's focus between the options.)
//
// A drop-down with options always has one chosen (index 0 by default); one with
// none has -1. Choosing outside the options takes the nearest one and logs it,
// naming the drop-down. Plain value type.

#include <string>
#include <vector>

namespace mivo {

struct DropdownOption {
    std::string text;
    std::string image;  // picture resource name, or empty

    bool operator==(const DropdownOption&) const = default;
};

class DropdownModel {
public:
    void SetName(std::string name) { m_name = std::move(name); }

    // The chosen index is kept when it is still an option, else the last option is
    // chosen; a drop-down that had none chooses the first. True when the chosen
    // index changed.
    bool SetOptions(std::vector<DropdownOption> options);
    const std::vector<DropdownOption>& Options() const { return m_options; }
    int Count() const { return static_cast<int>(m_options.size()); }

    int Chosen() const { return m_chosen; }
    // Null when there are no options.
    const DropdownOption* ChosenOption() const;
    // True when the chosen index changed.
    bool Choose(int index);

private:
    int Nearest(int index) const;

    std::string m_name = "drop-down";
    std::vector<DropdownOption> m_options;
    int m_chosen = -1;
};

// Where a drop-down's list opens: below the field when it fits there, else on the
// side with more room, shortened to that room (the list scrolls). In canvas units
// with y growing upwards; `areaBottom` and `areaTop` bound the canvas.
struct DropdownListPlacement {
    bool below = true;
    float top = 0;     // the list's upper edge
    float height = 0;  // may be less than asked
};
DropdownListPlacement PlaceDropdownList(float fieldBottom, float fieldTop, float listHeight, float areaBottom,
                                        float areaTop);

}  // namespace mivo
