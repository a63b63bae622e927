/*
 * Binds a row to its setting's key and, when the row shows, derives its label from the setting's
 * name.
 */
#include "ui/screens/settings/setting_base.h"

#include "platform/ui/ui_text.h"

namespace mivo {

std::string LabelOfSetting(std::string_view name) {
    std::string label;
    // Room for four added spaces; a name needing more just makes the string grow.
    label.reserve(name.size() + 4);
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        // The test looks at the source name, not at the label built so far, so a space already in
        // the name is not doubled.
        if (i > 0 && c >= 'A' && c <= 'Z' && name[i - 1] != ' ') label.push_back(' ');
        label.push_back(c);
    }
    return label;
}

SettingBase::SettingBase(UiNode& node, AdvancedVisibility visibility, float height, SettingName keyIn,
                         UiText* labelIn)
    : SettingItem(node, visibility, height), key(keyIn), label(labelIn) {}

void SettingBase::OnEnable() {
    if (label) label->text = LabelOfSetting(SettingNameText(key));
}

}  // namespace mivo
