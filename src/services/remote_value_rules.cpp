/*
 * Looks up the rule of a remote key and judges a JSON value by it. A caller passes the rule from
 * FindRemoteValueRule to CheckRemoteValue, which answers with either a value in the rule's kind or
 * a problem text, not both. The rules sit in one constant table, so a check leaves no state
 * behind.
 */
#include "services/remote_value_rules.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "core/setting_manager.h"

namespace mivo {

namespace {

constexpr double kInt32Lowest = std::numeric_limits<std::int32_t>::lowest();
constexpr double kInt32Highest = std::numeric_limits<std::int32_t>::max();
constexpr double kADay = 24 * 60 * 60;

const std::array<RemoteValueRule, 11>& Rules() {
    // Built on the first call; the theme limit follows the size of SettingManager::themes, four
    // themes giving 3. The count 11 must match the rows in both places: a spare element would have
    // a null key, which FindRemoteValueRule cannot compare.
    static const std::array<RemoteValueRule, 11> rules = {{
        {"object_theme", RemoteKind::Whole, 0, static_cast<double>(SettingManager::themes.size()) - 1},
        {"content_direction", RemoteKind::Whole, kInt32Lowest, kInt32Highest},
        {"gameplay_speed", RemoteKind::Number, 1, 30},
        {"max_life", RemoteKind::Whole, 0, 3},
        {"touch_sensitivity", RemoteKind::Number, 0.5, 20},
        {"lane_offset", RemoteKind::Number, 0.5, 2.5},
        {"character_position", RemoteKind::Number, 0.1, 0.9},
        {"song_control", RemoteKind::Text},
        {"fs_capping_from_last_fs", RemoteKind::Whole, 0, kADay},
        {"fs_capping_from_last_rw", RemoteKind::Whole, 0, kADay},
        {"fs_capping_from_song_start", RemoteKind::Whole, 0, kADay},
    }};
    return rules;
}

std::string RangeText(const RemoteValueRule& rule) {
    const auto shown = [](double edge) {
        // Whole edges print without a decimal point and the others as JSON, so touch_sensitivity
        // gives "out of range 0.5 to 20". The 1e15 bound keeps the cast well inside 64 bits.
        return edge == std::floor(edge) && std::abs(edge) < 1e15 ? std::to_string(static_cast<std::int64_t>(edge))
                                                                 : nlohmann::json(edge).dump();
    };
    return "out of range " + shown(rule.lowest) + " to " + shown(rule.highest);
}

const char* KindName(RemoteKind kind) {
    switch (kind) {
        case RemoteKind::Whole: return "a whole number";
        case RemoteKind::Number: return "a number";
        case RemoteKind::Text: return "a text";
    }
    return "a value";
}

}  // namespace

const RemoteValueRule* FindRemoteValueRule(std::string_view key) {
    for (const RemoteValueRule& rule : Rules()) {
        if (key == rule.key) return &rule;
    }
    return nullptr;
}

RemoteValueCheck CheckRemoteValue(const RemoteValueRule& rule, const nlohmann::json& value) {
    RemoteValueCheck check;
    if (rule.kind == RemoteKind::Text) {
        if (value.is_string()) {
            check.value = value.get<std::string>();
        } else {
            check.problem = "is not a text";
        }
        return check;
    }
    // Booleans are numbers to some JSON writers; not to us.
    if (!value.is_number()) {
        check.problem = std::string("is not ") + KindName(rule.kind);
        return check;
    }
    if (rule.kind == RemoteKind::Whole) {
        // Asked first because is_number_integer is true for unsigned values as well. The
        // comparison comes before the cast: 18446744073709551615 would turn into -1, which
        // content_direction accepts.
        if (value.is_number_unsigned()) {
            const std::uint64_t whole = value.get<std::uint64_t>();
            if (whole > static_cast<std::uint64_t>(rule.highest)) {
                check.problem = "is " + RangeText(rule);
                return check;
            }
            check.value = static_cast<std::int64_t>(whole);
        } else if (value.is_number_integer()) {
            check.value = value.get<std::int64_t>();
        } else {
            const double number = value.get<double>();
            if (!std::isfinite(number) || number != std::floor(number)) {
                check.problem = "is not a whole number";
                return check;
            }
            // Checked before the cast, since a double beyond 64 bits has no defined conversion:
            // 1e300 is finite and whole but stops here.
            if (number < rule.lowest || number > rule.highest) {
                check.problem = "is " + RangeText(rule);
                return check;
            }
            check.value = static_cast<std::int64_t>(number);
        }
        const auto whole = std::get<std::int64_t>(*check.value);
        // Signed values meet the range only here: -1 for max_life is stored above, then taken back
        // so that the value is empty beside a problem.
        if (static_cast<double>(whole) < rule.lowest || static_cast<double>(whole) > rule.highest) {
            check.value.reset();
            check.problem = "is " + RangeText(rule);
        }
        return check;
    }
    // A JSON 7 is read as 7.0, so the result holds the double alternative for a Number key.
    const double number = value.get<double>();
    // The negated comparison lets NaN fail too.
    if (!std::isfinite(number) || !(number >= rule.lowest && number <= rule.highest)) {
        check.problem = "is " + RangeText(rule);
        return check;
    }
    check.value = number;
    return check;
}

}  // namespace mivo
