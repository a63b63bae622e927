/*
 * Builds a row of icons for a life count and fills it from the first icon onwards. Initialize
 * limits the count, then either refills the existing row or clears it, creates new copies and lets
 * Layout place them. SetLife afterwards changes only which icons are full, never how many there
 * are. m_maxLife is -1 while no row is built, which forces the next Initialize to build one.
 */
#include "cats/life_manager.h"

#include <algorithm>
#include <string>

#include "cats/life_icon.h"
#include "core/setting_manager.h"
#include "core/setting_name.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/log/platform_log.h"

namespace mivo {

void LifeManager::Initialize(int maxLife) {
    if (maxLife < 0) {
        PlatformLog::Warning("LifeManager on '" + GetGameObject().Name() + "': " + std::to_string(maxLife) +
                             " lives; showing no life icon");
        maxLife = 0;
    }
    // Limited before the comparison below, so asking for 15 twice compares 10 with 10 and only
    // refills the row.
    if (maxLife > kMaxIcons) {
        PlatformLog::Warning("LifeManager on '" + GetGameObject().Name() + "': " + std::to_string(maxLife) +
                             " lives; the row shows " + std::to_string(kMaxIcons) + " icons");
        maxLife = kMaxIcons;
    }
    if (maxLife == m_maxLife && static_cast<int>(m_listLifes.size()) == maxLife) {
        SetLife(maxLife);
        return;
    }
    Clear();
    // Must come after Clear, which sets m_maxLife to -1.
    m_maxLife = maxLife;
    static const Template builtIn = LifeIcon::DefaultTemplate();
    const Template& recipe = lifeIcon ? *lifeIcon : builtIn;
    World& world = GetGameObject().GetWorld();
    for (int i = 0; i < maxLife; ++i) {
        GameObject& copy = world.Instantiate(recipe, &GetGameObject());
        LifeIcon* icon = copy.GetComponent<LifeIcon>();
        if (!icon) {
            PlatformLog::Error("LifeManager on '" + GetGameObject().Name() + "': the icon template '" + recipe.name +
                               "' has no LifeIcon; no life icons");
            // This copy is not in m_listLifes yet, so Clear would not reach it. Clear also resets
            // m_maxLife, so the next Initialize tries the template again.
            world.Destroy(copy);
            Clear();
            break;
        }
        icon->SetActiveState(true);
        // With one life the icon exists and takes part in SetLife, but its object is off, so
        // ShownCount gives 0.
        copy.SetActive(maxLife != 1);
        m_listLifes.push_back(icon);
    }
    Layout();
    isInitialized = true;
}

void LifeManager::SetLife(int life) {
    for (std::size_t i = 0; i < m_listLifes.size(); ++i) {
        // With 5 icons and life 3, icons 0 to 2 are full and 3 and 4 empty. Zero or less empties
        // the row; a life above the icon count fills it.
        m_listLifes[i]->SetActiveState(static_cast<int>(i) < life);
    }
}

// Refills the existing icons only; a changed setting needs Initialize to alter the length of the
// row.
void LifeManager::ResetToMax() { SetLife(SettingManager::GetInt(SettingName::LifeCount)); }

int LifeManager::ShownCount() const {
    return static_cast<int>(std::count_if(m_listLifes.begin(), m_listLifes.end(),
                                          [](const LifeIcon* icon) { return icon->GetGameObject().ActiveSelf(); }));
}

int LifeManager::ActiveCount() const {
    return static_cast<int>(std::count_if(m_listLifes.begin(), m_listLifes.end(), [](const LifeIcon* icon) {
        return icon->GetGameObject().ActiveSelf() && icon->IsActiveState();
    }));
}

void LifeManager::OnDestroy() {
    m_listLifes.clear();
    isInitialized = false;
}

void LifeManager::Clear() {
    World& world = GetGameObject().GetWorld();
    for (LifeIcon* icon : m_listLifes) {
        // Destruction waits for the end of the frame: hide the old row now so that
        // it never shows beside the new one.
        icon->GetGameObject().SetActive(false);
        world.Destroy(icon->GetGameObject());
    }
    m_listLifes.clear();
    m_maxLife = -1;
}

void LifeManager::Layout() {
    // The empty case is separate because size() is unsigned and 0 - 1 would wrap to a huge number.
    // Four icons at spacing 0.8 and anchor 0.5 give length 2.4 and first -1.2, so they sit at
    // -1.2, -0.4, 0.4 and 1.2.
    const float length = spacing * static_cast<float>(m_listLifes.empty() ? 0 : m_listLifes.size() - 1);
    const float first = -anchor * length;
    for (std::size_t i = 0; i < m_listLifes.size(); ++i) {
        m_listLifes[i]->GetGameObject().GetTransform().SetLocalPosition({first + spacing * static_cast<float>(i), 0});
    }
}

}  // namespace mivo
