#pragma once
// One entry of the settings column: a header or a row, laid out as a toolkit
// node under the screen's content. Its `visiblity` (the spelling is the layout's
// own) says in which mode it shows; the screen lays the shown ones out top to
// bottom.

#include <vector>

#include "core/setting_name.h"
#include "platform/engine/event.h"

namespace mivo {

class UiNode;

// Whether an entry of this class shows with admin mode on or off.
constexpr bool ShownInMode(AdvancedVisibility visibility, bool adminMode) {
    switch (visibility) {
        case AdvancedVisibility::AlwaysVisible: return true;
        case AdvancedVisibility::ShowOnAdvanced: return adminMode;
        case AdvancedVisibility::HideOnAdvanced: return !adminMode;
        case AdvancedVisibility::AlwaysHidden: return false;
    }
    return false;
}

class SettingItem {
public:
    // `node` is the entry's root under the content; the screen owns both.
    SettingItem(UiNode& node, AdvancedVisibility visibility, float height);
    virtual ~SettingItem() = default;
    SettingItem(const SettingItem&) = delete;
    SettingItem& operator=(const SettingItem&) = delete;

    AdvancedVisibility visiblity;

    UiNode& Node() const { return m_node; }
    // Canvas units the entry takes in the column.
    float Height() const { return m_height; }
    // Holds a subscription of the entry's own controls as long as the entry lives.
    void Keep(Subscription subscription) { m_kept.push_back(std::move(subscription)); }

private:
    UiNode& m_node;
    float m_height;
    std::vector<Subscription> m_kept;
};

}  // namespace mivo
