/*
 * Switches the field between its everyday and wedding looks by turning two lists of objects on or
 * off and moving a third. Start schedules one read of the setting, and Apply does the switch and
 * remembers the look for ShowDecorations.
 */
#include "presentation/layout/wedding_theme_setting.h"

#include <algorithm>
#include <string>

#include "core/game_system.h"
#include "core/setting_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/routines/routine_runner.h"

namespace mivo {

void WeddingThemeSetting::Start() {
    // The setting is read when the delay ends, not when it is scheduled, so a change made in
    // between counts.
    m_read = GetEngine().Routines().DelayCall(
        kReadDelaySeconds, [this] { Apply(SettingManager::GetInt(SettingName::WeddingTheme) != 0); }, TimeKind::Real,
        &GetGameObject());
}

void WeddingThemeSetting::Apply(bool wedding) {
    m_wedding = wedding;
    for (GameObject* object : enableOnWedding) {
        if (object) object->SetActive(wedding);
    }
    for (GameObject* object : disableOnWedding) {
        if (object) object->SetActive(!wedding);
    }
    // The three lists are matched by index, so only the shortest length is usable: 3 objects with
    // 3 and 2 positions move 2 and log a warning.
    const std::size_t moved = std::min({positionChanged.size(), orginalPosition.size(), weddingPosition.size()});
    if (moved != positionChanged.size()) {
        GameSystem::Log(GetGameObject().Name() + ": " + std::to_string(positionChanged.size()) +
                            " moved objects but positions for " + std::to_string(moved) + "; the rest stay",
                        LogLevel::Warning);
    }
    for (std::size_t i = 0; i < moved; ++i) {
        if (positionChanged[i]) positionChanged[i]->SetLocalPosition(wedding ? weddingPosition[i] : orginalPosition[i]);
    }
    GameSystem::Log(std::string("Wedding theme ") + (wedding ? "on" : "off"), LogLevel::Debug);
}

// Does nothing in the everyday look. In the wedding look it touches enableOnWedding only, so
// hiding the decorations does not bring back what Apply hid.
void WeddingThemeSetting::ShowDecorations(bool shown) {
    if (!m_wedding) return;
    for (GameObject* object : enableOnWedding) {
        if (object) object->SetActive(shown);
    }
}

}  // namespace mivo
