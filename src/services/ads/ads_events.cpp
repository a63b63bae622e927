/*
 * Maps each reward type to the text that names a video's placement; a value outside the enum gives
 * "none".
 */
#include "services/ads/ads_events.h"

namespace mivo {

std::string_view RewardTypeName(RewardType type) {
    switch (type) {
        case RewardType::revive: return "revive";
        case RewardType::song_unlock: return "song_unlock";
        case RewardType::character_unlock: return "character_unlock";
        case RewardType::none: return "none";
    }
    return "none";
}

}  // namespace mivo
