/*
 * Reads typed fields out of JSON objects and reports bad data by a log line and a false result.
 * The public overloads choose the type and whether the field is required, then pass on to one
 * reader per type. A reader gets the value from Lookup, checks its type and, for int and float,
 * its range, and assigns `out` last. On false `out` therefore keeps its former value, so a caller
 * can preset a default.
 */
#include "platform/resources/json_fields.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

#include "platform/log/platform_log.h"

namespace mivo {
namespace {

using nlohmann::json;

enum class Presence { Required, Optional };

// With context "level" and field "speed" a line reads: level: field 'speed' is out of range.
void Complain(std::string_view context, std::string_view field, std::string_view problem) {
    std::string line(context);
    line += ": field '";
    line += field;
    line += "' ";
    line += problem;
    PlatformLog::Warning(line);
}

// The field's value, or nullptr after logging what is wrong (or silently for an
// absent optional field).
const json* Lookup(const json& obj, std::string_view field, std::string_view context, Presence presence) {
    // Tested first because find on a non-object returns end(), which would pass for a missing
    // field, and in silence for an optional one.
    if (!obj.is_object()) {
        PlatformLog::Warning(std::string(context) + ": expected an object holding field '" +
                             std::string(field) + "', found " + obj.type_name());
        return nullptr;
    }
    const auto found = obj.find(std::string(field));
    // Null counts as absent for an optional field. For a required one it is returned like a value,
    // and the reader's type check then reports it.
    if (found == obj.end() || (presence == Presence::Optional && found->is_null())) {
        if (presence == Presence::Required) {
            PlatformLog::Warning(std::string(context) + ": missing field '" + std::string(field) + "'");
        }
        return nullptr;
    }
    // Points into obj, so it must not outlive obj or a change to it.
    return &*found;
}

// Accepts a number in whatever form it was written, if its value is whole and fits an int: 3 and
// 3.0 both give 3, while 3.5 and 3000000000 are refused with a Warning.
bool ReadInt(const json& obj, std::string_view field, int& out, std::string_view context, Presence presence) {
    const json* value = Lookup(obj, field, context, presence);
    if (!value) return false;
    // is_number_integer is also true for unsigned values. They are left to the next branch, which
    // compares them in their own type, since one above the signed 64-bit range would change its
    // value when read as signed here.
    if (value->is_number_integer() && !value->is_number_unsigned()) {
        const auto n = value->get<json::number_integer_t>();
        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) {
            Complain(context, field, "is out of range");
            return false;
        }
        out = static_cast<int>(n);
        return true;
    }
    if (value->is_number_unsigned()) {
        if (value->get<json::number_unsigned_t>() > static_cast<unsigned>(std::numeric_limits<int>::max())) {
            Complain(context, field, "is out of range");
            return false;
        }
        out = static_cast<int>(value->get<json::number_unsigned_t>());
        return true;
    }
    if (value->is_number_float()) {
        const double d = value->get<double>();
        if (d != std::floor(d)) {  // also false for NaN and infinities
            Complain(context, field, "should be a whole number");
            return false;
        }
        // Must come before the cast: converting a double outside int's range is undefined
        // behaviour.
        if (d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max()) {
            Complain(context, field, "is out of range");
            return false;
        }
        out = static_cast<int>(d);
        return true;
    }
    Complain(context, field, "should be a whole number");
    return false;
}

// Integers are accepted too and converted; beyond 2^53 they may be rounded.
bool ReadDouble(const json& obj, std::string_view field, double& out, std::string_view context,
                Presence presence) {
    const json* value = Lookup(obj, field, context, presence);
    if (!value) return false;
    if (!value->is_number()) {
        Complain(context, field, "should be a number");
        return false;
    }
    out = value->get<double>();
    return true;
}

// Reads into a local double so that the size can be checked before narrowing: 1e39 is a valid
// double but exceeds float's maximum of about 3.4e38. Precision lost in the narrowing is not
// reported.
bool ReadFloat(const json& obj, std::string_view field, float& out, std::string_view context,
               Presence presence) {
    double wide = 0;
    if (!ReadDouble(obj, field, wide, context, presence)) return false;
    if (std::abs(wide) > std::numeric_limits<float>::max()) {
        Complain(context, field, "is out of range");
        return false;
    }
    out = static_cast<float>(wide);
    return true;
}

// Converts nothing: 0, 1 and the text "true" are refused.
bool ReadBool(const json& obj, std::string_view field, bool& out, std::string_view context, Presence presence) {
    const json* value = Lookup(obj, field, context, presence);
    if (!value) return false;
    if (!value->is_boolean()) {
        Complain(context, field, "should be true or false");
        return false;
    }
    out = value->get<bool>();
    return true;
}

// An empty text is a valid value and replaces `out`; numbers are not turned into text.
bool ReadString(const json& obj, std::string_view field, std::string& out, std::string_view context,
                Presence presence) {
    const json* value = Lookup(obj, field, context, presence);
    if (!value) return false;
    if (!value->is_string()) {
        Complain(context, field, "should be a text");
        return false;
    }
    out = value->get<std::string>();
    return true;
}

}  // namespace

// The type of `out` selects the overload, and with it the check applied. In this required group an
// absent field logs a Warning and returns false.
bool ReadField(const json& obj, std::string_view field, int& out, std::string_view context) {
    return ReadInt(obj, field, out, context, Presence::Required);
}
bool ReadField(const json& obj, std::string_view field, float& out, std::string_view context) {
    return ReadFloat(obj, field, out, context, Presence::Required);
}
bool ReadField(const json& obj, std::string_view field, double& out, std::string_view context) {
    return ReadDouble(obj, field, out, context, Presence::Required);
}
bool ReadField(const json& obj, std::string_view field, bool& out, std::string_view context) {
    return ReadBool(obj, field, out, context, Presence::Required);
}
bool ReadField(const json& obj, std::string_view field, std::string& out, std::string_view context) {
    return ReadString(obj, field, out, context, Presence::Required);
}

// In the optional group a missing or null field returns false without a log line. A value of the
// wrong type, or an obj that is not an object, still logs a Warning, so false alone does not tell
// absent from invalid.
bool ReadOptionalField(const json& obj, std::string_view field, int& out, std::string_view context) {
    return ReadInt(obj, field, out, context, Presence::Optional);
}
bool ReadOptionalField(const json& obj, std::string_view field, float& out, std::string_view context) {
    return ReadFloat(obj, field, out, context, Presence::Optional);
}
bool ReadOptionalField(const json& obj, std::string_view field, double& out, std::string_view context) {
    return ReadDouble(obj, field, out, context, Presence::Optional);
}
bool ReadOptionalField(const json& obj, std::string_view field, bool& out, std::string_view context) {
    return ReadBool(obj, field, out, context, Presence::Optional);
}
bool ReadOptionalField(const json& obj, std::string_view field, std::string& out, std::string_view context) {
    return ReadString(obj, field, out, context, Presence::Optional);
}

}  // namespace mivo
