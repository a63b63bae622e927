/*
 * Folds and unfolds a section of the settings column. A change of the toggle is written to the
 * store and saved, then announced through the shared OnUpdate event so that the column can be laid
 * out again.
 */
#include "ui/screens/settings/setting_group.h"

#include <cmath>

#include "core/setting_manager.h"
#include "platform/store/key_value_store.h"
#include "platform/ui/ui_node.h"
#include "platform/ui/ui_text.h"
#include "platform/ui/ui_toggle.h"

namespace mivo {

SettingGroup::SettingGroup(UiNode& node, AdvancedVisibility visibility, float height, UiToggle& toggleIn,
                           UiText& labelIn, UiNode& iconArrowIn)
    : SettingItem(node, visibility, height), toggle(&toggleIn), label(&labelIn), iconArrow(&iconArrowIn) {
    // Loads the stored state before subscribing; the label must already have its text, because the
    // store key is made from it.
    OnEnable();
    m_changes = toggle->OnValueChanged.Subscribe([this](bool isOn) { Changed(isOn); });
}

bool SettingGroup::IsOn() const { return toggle->IsOn(); }

std::string SettingGroup::StoreKey() const { return kKeyPrefix + label->text; }

void SettingGroup::OnEnable() {
    // Only a stored 1 counts as expanded; a missing value reads as 1.
    toggle->SetIsOn(SettingManager::Store().GetInt(StoreKey(), 1) == 1, false);
    UpdateArrow();
}

void SettingGroup::Changed(bool isOn) {
    KeyValueStore& store = SettingManager::Store();
    store.SetInt(StoreKey(), isOn ? 1 : 0);
    store.Save();
    OnUpdate.Raise();
    UpdateArrow();
}

void SettingGroup::UpdateArrow() {
    Vec2& scale = iconArrow->rect.scale;
    // Taking the size without its sign makes repeated calls harmless: an expanded arrow at -1
    // gives size 1 and is set to -1 again.
    const float size = std::fabs(scale.y);
    scale.y = IsOn() ? -size : size;
}

}  // namespace mivo
