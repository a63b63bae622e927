#pragma once
// The ordered list of sorting layers: renderers on a later layer draw over those
// on an earlier one, whatever their sorting order.
//
// The game's list is the default: Background, Default, Notes, Cats, Effects, UI.
// A renderer naming a layer that is not in the list sorts as "Default"; the first
// time each unknown name is seen, one Warning line names it.

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace mivo {

class SortingLayers {
public:
    static const std::vector<std::string>& DefaultNames();

    SortingLayers() : SortingLayers(DefaultNames()) {}
    // "Default" is added at the front when the list lacks it, so unknown names
    // always have a place.
    explicit SortingLayers(std::vector<std::string> names);

    // Replaces the list (and forgets which unknown names were already reported).
    void SetNames(std::vector<std::string> names);
    const std::vector<std::string>& Names() const { return m_names; }

    // Position of the layer in the list (0 = drawn first). Unknown names answer
    // the position of "Default".
    int Order(std::string_view name) const;
    bool Contains(std::string_view name) const;

    // The list the render system sorts by. The game may set other names once at
    // start; tests that change it put the defaults back.
    static SortingLayers& Active();

private:
    std::vector<std::string> m_names;
    int m_defaultOrder = 0;
    mutable std::unordered_set<std::string> m_reported;
};

}  // namespace mivo
