/*
 * Keeps a chosen index in step with a replaceable set of options, and separately works out where
 * an opened list goes. Replacing the options and choosing both clamp the index, so the lookup only
 * has to test for -1.
 */
#include "platform/ui/dropdown_model.h"

#include <algorithm>
#include <utility>

#include "platform/log/platform_log.h"

namespace mivo {

bool DropdownModel::SetOptions(std::vector<DropdownOption> options) {
    const int before = m_chosen;
    m_options = std::move(options);
    // With 3 options an old index of 5 becomes 2, and -1 becomes 0. Empty is split off because
    // clamp needs ordered bounds.
    m_chosen = m_options.empty() ? -1 : std::clamp(m_chosen, 0, Count() - 1);
    return m_chosen != before;
}

const DropdownOption* DropdownModel::ChosenOption() const {
    return m_chosen >= 0 ? &m_options[static_cast<std::size_t>(m_chosen)] : nullptr;
}

int DropdownModel::Nearest(int index) const {
    if (m_options.empty()) return -1;
    return std::clamp(index, 0, Count() - 1);
}

bool DropdownModel::Choose(int index) {
    const int nearest = Nearest(index);
    if (nearest != index) {
        PlatformLog::Warning(m_name + ": there is no option " + std::to_string(index) + " of " +
                             std::to_string(Count()) +
                             (nearest < 0 ? std::string("; none is chosen") : "; choosing " + std::to_string(nearest)));
    }
    if (nearest == m_chosen) return false;
    m_chosen = nearest;
    return true;
}

DropdownListPlacement PlaceDropdownList(float fieldBottom, float fieldTop, float listHeight, float areaBottom,
                                        float areaTop) {
    const float roomBelow = std::max(0.0f, fieldBottom - areaBottom);
    const float roomAbove = std::max(0.0f, areaTop - fieldTop);
    listHeight = std::max(0.0f, listHeight);
    // For a field from 100 to 130 in an area from 0 to 400, a list of 200 exceeds the 100 below,
    // so it opens above with its top at 330.
    if (listHeight <= roomBelow || roomBelow >= roomAbove) {
        return {true, fieldBottom, std::min(listHeight, roomBelow)};
    }
    const float height = std::min(listHeight, roomAbove);
    return {false, fieldTop + height, height};
}

}  // namespace mivo
