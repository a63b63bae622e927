// What each remote key accepts: the kinds, the edges of every range, and the
// values that would wrap or break a song.
#include "services/remote_value_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace mivo {
namespace {

using nlohmann::json;

struct RuleCase {
    const char* key;
    json value;
    std::optional<RemoteValue> accepted;  // nullopt: refused
    // Left empty in accepted rows, whose check must report no problem at all. A refused row should
    // always give a text, because an empty one is found in any string.
    const char* problem = "";             // a piece of the refusal's text
};

// The JSON library writes NaN and infinity as null, so a failing row with either of them is shown
// as "gameplay_speed = null".
void PrintTo(const RuleCase& c, std::ostream* out) { *out << c.key << " = " << c.value.dump(); }

class RemoteValueRules : public testing::TestWithParam<RuleCase> {};

TEST_P(RemoteValueRules, AcceptOnlyWhatTheKeyCanUse) {
    const RuleCase& c = GetParam();
    const RemoteValueRule* rule = FindRemoteValueRule(c.key);
    // Has to stop the test, because the next line dereferences the rule.
    ASSERT_NE(rule, nullptr);
    const RemoteValueCheck check = CheckRemoteValue(*rule, c.value);
    EXPECT_EQ(check.value, c.accepted);
    if (c.accepted) {
        EXPECT_EQ(check.problem, "");
    } else {
        EXPECT_NE(check.problem.find(c.problem), std::string::npos) << check.problem;
    }
}

// JSON text has no way to write NaN or infinity, but a json value built from a double can hold
// them, so the rules are tried with both directly.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInfinity = std::numeric_limits<double>::infinity();
// The parameter type fixes which kind a row expects, not just which number: a speed of 7 in the
// document has to come back as Number(7.0), while lives given as 2.0 come back as Whole(2).
RemoteValue Whole(std::int64_t v) { return v; }
RemoteValue Number(double v) { return v; }

// Both ends belong to the range: 1.0 and 30.0 pass, 30.01 does not. NaN needs its own row because
// every ordered comparison with it is false, so a check asking only whether the value is below 1
// or above 30 would let it through.
INSTANTIATE_TEST_SUITE_P(
    Speed, RemoteValueRules,
    testing::Values(RuleCase{"gameplay_speed", 8.0, Number(8.0)}, RuleCase{"gameplay_speed", 7, Number(7.0)},
                    RuleCase{"gameplay_speed", 1.0, Number(1.0)}, RuleCase{"gameplay_speed", 30.0, Number(30.0)},
                    RuleCase{"gameplay_speed", 0.0, std::nullopt, "out of range 1 to 30"},
                    RuleCase{"gameplay_speed", -6.5, std::nullopt, "out of range"},
                    RuleCase{"gameplay_speed", 30.01, std::nullopt, "out of range"},
                    RuleCase{"gameplay_speed", 1e300, std::nullopt, "out of range"},
                    RuleCase{"gameplay_speed", kNaN, std::nullopt, "out of range"},
                    RuleCase{"gameplay_speed", kInfinity, std::nullopt, "out of range"},
                    RuleCase{"gameplay_speed", "fast", std::nullopt, "is not a number"},
                    RuleCase{"gameplay_speed", true, std::nullopt, "is not a number"},
                    RuleCase{"gameplay_speed", json::array({7}), std::nullopt, "is not a number"}));

// What counts is whether the number is whole, not how it is written: 2.0 passes as 2, and 2.5 is
// refused although it lies between 0 and 3. NaN is therefore refused for its kind here, while for
// the speed it is out of range. 4294967299.0 is whole and fails only on its size.
INSTANTIATE_TEST_SUITE_P(
    Lives, RemoteValueRules,
    testing::Values(RuleCase{"max_life", 3, Whole(3)}, RuleCase{"max_life", 0, Whole(0)},
                    RuleCase{"max_life", 2.0, Whole(2)}, RuleCase{"max_life", 4, std::nullopt, "out of range 0 to 3"},
                    RuleCase{"max_life", -1, std::nullopt, "out of range"},
                    RuleCase{"max_life", 2.5, std::nullopt, "is not a whole number"},
                    RuleCase{"max_life", kNaN, std::nullopt, "is not a whole number"},
                    // 2^32 + 3 and 2^64 - 1 would narrow to 3 and -1.
                    RuleCase{"max_life", std::int64_t{4294967299}, std::nullopt, "out of range"},
                    RuleCase{"max_life", std::numeric_limits<std::uint64_t>::max(), std::nullopt, "out of range"},
                    RuleCase{"max_life", std::numeric_limits<std::int64_t>::lowest(), std::nullopt, "out of range"},
                    RuleCase{"max_life", 4294967299.0, std::nullopt, "out of range"},
                    RuleCase{"max_life", "3", std::nullopt, "is not a whole number"},
                    RuleCase{"max_life", false, std::nullopt, "is not a whole number"}));

// A plain 0 for touch_sensitivity is refused as out of range and not as the wrong kind, so whole
// numbers are taken for this key too. For character_position 1.0 is already too much.
INSTANTIATE_TEST_SUITE_P(
    Layout, RemoteValueRules,
    testing::Values(RuleCase{"lane_offset", 1.2, Number(1.2)}, RuleCase{"lane_offset", 0.0, std::nullopt, "out of range"},
                    RuleCase{"lane_offset", 2.6, std::nullopt, "out of range"},
                    RuleCase{"touch_sensitivity", 0.5, Number(0.5)},
                    RuleCase{"touch_sensitivity", 0, std::nullopt, "out of range"},
                    RuleCase{"character_position", 0.3, Number(0.3)},
                    RuleCase{"character_position", 1.0, std::nullopt, "out of range"},
                    RuleCase{"character_position", -0.4, std::nullopt, "out of range"}));

// 2147483648 is 2^31, one more than the largest 32-bit signed number, so it is refused where -7
// passes. For song_control the text "[1,2]" is accepted and returned as it stands, while a real
// JSON array is refused, even an empty one.
INSTANTIATE_TEST_SUITE_P(
    ListsAndCappings, RemoteValueRules,
    testing::Values(RuleCase{"object_theme", 3, Whole(3)}, RuleCase{"object_theme", 4, std::nullopt, "out of range 0 to 3"},
                    RuleCase{"object_theme", -1, std::nullopt, "out of range"},
                    // The raw direction is stored whatever it is, as long as it is a 32-bit whole number.
                    RuleCase{"content_direction", 3, Whole(3)}, RuleCase{"content_direction", -7, Whole(-7)},
                    RuleCase{"content_direction", std::int64_t{2147483648}, std::nullopt, "out of range"},
                    RuleCase{"fs_capping_from_last_fs", 0, Whole(0)},
                    RuleCase{"fs_capping_from_last_rw", 86400, Whole(86400)},
                    RuleCase{"fs_capping_from_song_start", 86401, std::nullopt, "out of range 0 to 86400"},
                    RuleCase{"fs_capping_from_song_start", -10, std::nullopt, "out of range"},
                    RuleCase{"song_control", "[1,2]", RemoteValue(std::string("[1,2]"))},
                    RuleCase{"song_control", json::array(), std::nullopt, "is not a text"}));

TEST(RemoteValueRulesKeys, EveryRegisteredKeyHasARuleAndOthersNone) {
    for (const char* key : {"object_theme", "content_direction", "gameplay_speed", "max_life", "touch_sensitivity",
                            "lane_offset", "character_position", "song_control", "fs_capping_from_last_fs",
                            "fs_capping_from_last_rw", "fs_capping_from_song_start"}) {
        EXPECT_NE(FindRemoteValueRule(key), nullptr) << key;
    }
    // A key without a rule gives a null pointer, so callers have to check before using the result.
    // Max_Life shows that upper and lower case matter, and the empty key finds nothing either.
    for (const char* key : {"left_character_skin", "right_object_color", "Max_Life", ""}) {
        EXPECT_EQ(FindRemoteValueRule(key), nullptr) << key;
    }
}

}  // namespace
}  // namespace mivo
