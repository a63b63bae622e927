#pragma once
// A header of the settings column that folds the rows beneath it. Its state is
// remembered per label text under "group_visible_" + label (1 expanded, the
// default; 0 folded) and saved at once, so a folded header stays folded on the
// next start. The arrow points down while folded and up while expanded (its
// vertical scale flips; its size never changes).

#include <string>

#include "platform/engine/event.h"
#include "ui/screens/settings/setting_item.h"

namespace mivo {

class UiNode;
class UiText;
class UiToggle;

class SettingGroup : public SettingItem {
public:
    static constexpr const char* kKeyPrefix = "group_visible_";

    // `toggle` (on = expanded), `label` and `iconArrow` live under `node`.
    SettingGroup(UiNode& node, AdvancedVisibility visibility, float height, UiToggle& toggle, UiText& label,
                 UiNode& iconArrow);

    UiToggle* toggle;
    UiText* label;
    UiNode* iconArrow;

    // Raised after any header was folded or unfolded (and its state saved).
    static inline Event<> OnUpdate;

    bool IsOn() const;
    std::string StoreKey() const;

    // Each time the header shows: the toggle follows the stored state, quietly.
    void OnEnable();

private:
    void Changed(bool isOn);
    void UpdateArrow();

    Subscription m_changes;
};

}  // namespace mivo
