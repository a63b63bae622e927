/*
 * Holds an entry's node by reference, so the node must outlive the entry.
 */
#include "ui/screens/settings/setting_item.h"

namespace mivo {

SettingItem::SettingItem(UiNode& node, AdvancedVisibility visibility, float height)
    : visiblity(visibility), m_node(node), m_height(height) {}

}  // namespace mivo
