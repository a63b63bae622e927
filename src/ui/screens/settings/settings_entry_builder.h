#pragma once
// Builds one entry of the settings column from its layout line: the toolkit nodes under
// `content` and the header or row object bound to them.
//
// Node ids, for scripts and tests: a header is "settings/header/<label>" (its
// toggle, for the keys) inside "settings/header-area/<label>" (the whole header,
// for a tap), a row "settings/row/<SettingName>" with its control
// "settings/row/<SettingName>/control" and, for sliders, the shown value
// ".../value"; a note "settings/note".

#include <memory>

#include "ui/screens/settings/setting_item.h"
#include "ui/screens/settings/settings_layout.h"

namespace mivo {

class UiNode;

std::unique_ptr<SettingItem> BuildSettingsEntry(UiNode& content, const SettingsEntry& entry);

}  // namespace mivo
