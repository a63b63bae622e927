/*
 * Describes the settings column as data. Small helpers fill one entry per kind, Build lists the
 * entries in display order, and SettingsLayout hands out the one list made from them. Order
 * carries meaning, because a row is folded by the nearest header above it.
 */
#include "ui/screens/settings/settings_layout.h"

namespace mivo {
namespace {

using Kind = SettingsEntry::Kind;
using V = AdvancedVisibility;

// The entry is filled by position, so the values must follow the field order of SettingsEntry.
// Sound only fills the key field here: a header is built from its text and visibility.
SettingsEntry Header(std::string label, V visibility = V::AlwaysVisible) {
    return {Kind::Header, visibility, SettingName::Sound, std::move(label), {}, {}, false};
}
// No text is given, because a row's label comes from its key. The range and the format are used by
// this kind alone.
SettingsEntry Slider(SettingName key, SliderRange range, std::string format, V visibility = V::AlwaysVisible) {
    return {Kind::Slider, visibility, key, {}, range, std::move(format), false};
}
// With `retain` set, the row's ResetDefault returns at once and the player's choice stays.
SettingsEntry Toggle(SettingName key, V visibility = V::AlwaysVisible, bool retain = false) {
    return {Kind::Toggle, visibility, key, {}, {}, {}, retain};
}
// The option texts are not listed here; the row asks SettingManager for them by key.
SettingsEntry Dropdown(SettingName key, V visibility = V::AlwaysVisible) {
    return {Kind::Dropdown, visibility, key, {}, {}, {}, false};
}
// The key is a filler as in Header. Visibility has no default, so a note has to say when it shows.
SettingsEntry Note(std::string words, V visibility) { return {Kind::Note, visibility, SettingName::Sound, std::move(words), {}, {}, false}; }

// A header hidden by the mode does not hide its rows: the screen tests the mode for each entry and
// takes only the fold from the header. Each row under an admin header therefore carries
// ShowOnAdvanced itself. Without it, MoveSpeed would show to a normal player under a header that
// is missing, as long as that header's stored state is expanded.
std::vector<SettingsEntry> Build() {
    const SliderRange volume{0, 1};
    return {
        Header("Sound"),
        Slider(SettingName::MusicVolume, volume, "0.00"),
        Slider(SettingName::SoundVolume, volume, "0.00"),
        Toggle(SettingName::Music),
        Toggle(SettingName::Sound),
        // A desktop cannot shake: the row stays in the layout for phone builds.
        Toggle(SettingName::Vibration, V::AlwaysHidden),

        Header("Controls"),
        Slider(SettingName::TouchSensitivity, kSensitivityRange, "0.00"),
        Note("Arrows move between rows and change them; Enter switches; Esc goes back", V::HideOnAdvanced),

        Header("Privacy"),
        // The player's choice about usage events survives a reset of the rest.
        Toggle(SettingName::Analytics, V::AlwaysVisible, true),
        Note("On: the game counts songs played, finished and failed, so we can tune it", V::AlwaysVisible),

        Header("Gameplay tuning", V::ShowOnAdvanced),
        Slider(SettingName::MoveSpeed, {2, 12}, "0.0", V::ShowOnAdvanced),
        Slider(SettingName::LaneOffset, {1, 2.5f}, "0.00", V::ShowOnAdvanced),
        Slider(SettingName::NoteScale, {0.5f, 2}, "0.00", V::ShowOnAdvanced),
        Slider(SettingName::CatHeightPercentage, {0.2f, 0.6f}, "0.00", V::ShowOnAdvanced),
        Slider(SettingName::StartDelay, {0, 3}, "0.0", V::ShowOnAdvanced),
        Slider(SettingName::RewindTime, {0, 3}, "0.0", V::ShowOnAdvanced),
        Slider(SettingName::TimeStep, {0.05f, 1}, "0.00", V::ShowOnAdvanced),
        Slider(SettingName::MaxCatScale, {1, 2}, "0.00", V::ShowOnAdvanced),
        Slider(SettingName::ScaleTimeout, {0, 2}, "0.00", V::ShowOnAdvanced),
        Slider(SettingName::TweenTime, {0, 2}, "0.00", V::ShowOnAdvanced),

        Header("Developer", V::ShowOnAdvanced),
        Toggle(SettingName::ShowSongTime, V::ShowOnAdvanced),
        Toggle(SettingName::ShowPerformanceStats, V::ShowOnAdvanced),
        Toggle(SettingName::ShowDebugLogs, V::ShowOnAdvanced),
        Toggle(SettingName::ShowGameUI, V::ShowOnAdvanced),
        Dropdown(SettingName::LogLevel, V::ShowOnAdvanced),
        Dropdown(SettingName::ContentDirection, V::ShowOnAdvanced),
        Toggle(SettingName::AdminMode, V::ShowOnAdvanced),
    };
}

}  // namespace

const std::vector<SettingsEntry>& SettingsLayout() {
    // Built on the first call and then shared, so the returned reference stays valid while the
    // program runs.
    static const std::vector<SettingsEntry> layout = Build();
    return layout;
}

}  // namespace mivo
