/*
 * Maps sorting layer names to list positions, which serve as the draw order. SetNames fills the
 * list and caches the position of "Default", which Order falls back on when its linear search
 * finds no match.
 */
#include "platform/render/sorting_layers.h"

#include <algorithm>

#include "platform/log/platform_log.h"

namespace mivo {

const std::vector<std::string>& SortingLayers::DefaultNames() {
    static const std::vector<std::string> names{"Background", "Default", "Notes", "Cats", "Effects", "UI"};
    return names;
}

SortingLayers::SortingLayers(std::vector<std::string> names) { SetNames(std::move(names)); }

void SortingLayers::SetNames(std::vector<std::string> names) {
    if (std::find(names.begin(), names.end(), "Default") == names.end()) names.insert(names.begin(), "Default");
    m_names = std::move(names);
    // Relies on the insertion above, so the search cannot fail: {"A", "B"} has become {"Default",
    // "A", "B"}, which gives 0.
    m_defaultOrder = static_cast<int>(std::find(m_names.begin(), m_names.end(), "Default") - m_names.begin());
    m_reported.clear();
}

int SortingLayers::Order(std::string_view name) const {
    for (std::size_t i = 0; i < m_names.size(); ++i) {
        if (m_names[i] == name) return static_cast<int>(i);
    }
    // insert reports true just for a name not yet in the set, which limits the warning to one per
    // name.
    if (m_reported.insert(std::string(name)).second) {
        PlatformLog::Warning("Render: unknown sorting layer '" + std::string(name) + "'; drawn on 'Default'");
    }
    return m_defaultOrder;
}

bool SortingLayers::Contains(std::string_view name) const {
    return std::find(m_names.begin(), m_names.end(), name) != m_names.end();
}

SortingLayers& SortingLayers::Active() {
    static SortingLayers active;
    return active;
}

}  // namespace mivo
