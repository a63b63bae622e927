#pragma once
// What each remote key may hold. A remote document is written by people and
// tools far from the game; a value outside these ranges would break a song (a
// speed of 0 divides by zero, a huge one puts every note on the sync bar at
// once), so it is refused and the key keeps its default.
//
//   key                         kind   accepted             why the edges
//   object_theme                whole  0 .. 3               the four themes
//   content_direction           whole  32-bit               stored raw; only 0 .. 2 become the default
//   gameplay_speed              number 1 .. 30 units/s      below 1 a song crawls, above 30 notes blur
//   max_life                    whole  0 .. 3               the HUD shows three hearts at most
//   touch_sensitivity           number 0.5 .. 20            0 would freeze the cats
//   lane_offset                 number 0.5 .. 2.5           wider puts lanes outside a cat's half
//   character_position          number 0.1 .. 0.9           a fraction of the screen height, on screen
//   song_control                text   any text
//   fs_capping_from_last_fs     whole  0 .. 86400 s         0 means no wait; a day is plenty
//   fs_capping_from_last_rw     whole  0 .. 86400 s
//   fs_capping_from_song_start  whole  0 .. 86400 s
//
// A whole number may come as 3 or 3.0, never 2.5; a number as 7 or 7.0. Values
// beyond 32 bits are refused before narrowing, so 4294967299 never becomes 3.
// NaN and infinities cannot pass (JSON cannot write them, and a reader that lets
// them through meets the range check).

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "services/remote_value.h"

namespace mivo {

enum class RemoteKind { Whole, Number, Text };

struct RemoteValueRule {
    const char* key;
    RemoteKind kind;
    double lowest = 0;
    double highest = 0;
};

// The rule of a registered key, or null.
const RemoteValueRule* FindRemoteValueRule(std::string_view key);

struct RemoteValueCheck {
    std::optional<RemoteValue> value;  // set when accepted
    std::string problem;               // why not, when refused ("is out of range 0 to 3")
};

// Checks a document's value for `rule`'s key: an accepted value in the key's
// own kind (int64 for whole numbers, double for numbers, text for texts).
RemoteValueCheck CheckRemoteValue(const RemoteValueRule& rule, const nlohmann::json& value);

}  // namespace mivo
