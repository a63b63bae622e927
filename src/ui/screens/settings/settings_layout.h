#pragma once
// Which entries the settings column has, in order: headers and the rows under
// them, each with its kind, its setting, when it shows and how it reads. The
// screen builds exactly this list; nothing else names rows.
//
// A row belongs to the header above it: folding the header hides it.

#include <string>
#include <vector>

#include "core/setting_name.h"
#include "platform/ui/slider_value.h"

namespace mivo {

struct SettingsEntry {
    enum class Kind { Header, Slider, Toggle, Dropdown, Note };

    Kind kind = Kind::Note;
    AdvancedVisibility visibility = AdvancedVisibility::AlwaysVisible;
    SettingName key = SettingName::Sound;  // rows only
    std::string text;                      // a header's label, a note's words
    SliderRange range;                     // sliders only
    std::string format = "0.00";           // sliders only
    bool retainOnReset = false;
};

const std::vector<SettingsEntry>& SettingsLayout();

// The touch-sensitivity slider's range: the admin gesture's levels lie inside it.
inline constexpr SliderRange kSensitivityRange{1, 8};

}  // namespace mivo
