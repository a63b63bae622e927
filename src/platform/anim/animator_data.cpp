/*
 * Turns names into the indices that transitions and conditions store, by a linear scan that
 * compares the exact spelling and returns the first match.
 */
#include "platform/anim/animator_data.h"

namespace mivo {

int LayerData::FindState(std::string_view state) const {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == state) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorData::FindParameter(std::string_view parameter) const {
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name == parameter) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace mivo
