/*
 * Checks JSON values and converts them to engine types, throwing on bad input. Callers pass the
 * path of the value being read; Member and Item extend it, so a nested reader names the exact
 * spot. Fail throws the JsonFault, so the code after a failed check does not run. ReportRefusal
 * stands apart: it logs the text of a refusal and hands it back without throwing.
 */
#include "platform/anim/anim_json.h"

#include <cmath>
#include <limits>

#include "platform/log/platform_log.h"

namespace mivo::anim_json {

using nlohmann::json;

void Fail(const std::string& field, std::string problem) { throw JsonFault{field, std::move(problem)}; }

std::string Member(const std::string& path, std::string_view key) {
    // The root has an empty path, so its members read "bones" and not ".bones".
    return path.empty() ? std::string(key) : path + "." + std::string(key);
}

std::string Item(const std::string& path, std::size_t index) { return path + "[" + std::to_string(index) + "]"; }

void RequireObject(const json& value, const std::string& path) {
    if (!value.is_object()) Fail(path, std::string("should be an object, found ") + value.type_name());
}

void RequireArray(const json& value, const std::string& path) {
    if (!value.is_array()) Fail(path, std::string("should be a list, found ") + value.type_name());
}

void OnlyKeys(const json& object, const std::string& path, std::initializer_list<std::string_view> allowed) {
    // A key whose value is null is checked here too, although Find treats it as absent.
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool known = false;
        for (std::string_view key : allowed) known = known || key == it.key();
        if (!known) Fail(Member(path, it.key()), "is not a field of this object");
    }
}

const json* Find(const json& object, std::string_view key) {
    const auto it = object.find(std::string(key));
    // Because null counts as absent, Require reports an explicit null as missing.
    if (it == object.end() || it->is_null()) return nullptr;
    return &*it;
}

const json& Require(const json& object, std::string_view key, const std::string& path) {
    const json* value = Find(object, key);
    if (!value) Fail(Member(path, key), "is missing");
    return *value;
}

float Number(const json& value, const std::string& path) {
    if (!value.is_number()) Fail(path, std::string("should be a number, found ") + value.type_name());
    const double n = value.get<double>();
    // Tested as a double, before narrowing: 1e39 is finite there but does not fit a float.
    if (!std::isfinite(n) || std::fabs(n) > std::numeric_limits<float>::max()) Fail(path, "is out of range");
    return static_cast<float>(n);
}

int Integer(const json& value, const std::string& path) {
    if (!value.is_number()) Fail(path, std::string("should be a whole number, found ") + value.type_name());
    // Going through double accepts 3.0 like 3, while 3.5 fails the floor test. The limit is the
    // same on both sides of zero, so -2147483648 is refused.
    const double n = value.get<double>();
    if (!std::isfinite(n) || n != std::floor(n) || std::fabs(n) > std::numeric_limits<int>::max()) {
        Fail(path, "should be a whole number");
    }
    return static_cast<int>(n);
}

bool Boolean(const json& value, const std::string& path) {
    if (!value.is_boolean()) Fail(path, std::string("should be true or false, found ") + value.type_name());
    return value.get<bool>();
}

std::string Text(const json& value, const std::string& path) {
    if (!value.is_string()) Fail(path, std::string("should be a text, found ") + value.type_name());
    return value.get<std::string>();
}

std::string Name(const json& value, const std::string& path) {
    std::string text = Text(value, path);
    if (text.empty()) Fail(path, "should not be empty");
    return text;
}

Vec2 Pair(const json& value, const std::string& path) {
    if (!value.is_array() || value.size() != 2) Fail(path, "should be a pair of numbers [x, y]");
    return {Number(value[0], Item(path, 0)), Number(value[1], Item(path, 1))};
}

Color ColorValue(const json& value, const std::string& path) {
    const std::string text = Text(value, path);
    const bool shaped = (text.size() == 7 || text.size() == 9) && text[0] == '#';
    unsigned channels[4] = {0, 0, 0, 255};
    // Each pass reads two hex digits: i = 1, 3, 5 and, with alpha, 7 fill channels 0 to 3.
    // "#ff8000" gives 255, 128, 0, and alpha keeps its preset 255. A wrong shape skips the loop
    // and fails after it.
    for (std::size_t i = 1; shaped && i < text.size(); i += 2) {
        unsigned byte = 0;
        for (std::size_t k = i; k < i + 2; ++k) {
            const char c = text[k];
            int digit = -1;
            if (c >= '0' && c <= '9') digit = c - '0';
            if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
            if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
            if (digit < 0) Fail(path, "should be a colour \"#rrggbb\" or \"#rrggbbaa\"");
            byte = byte * 16 + static_cast<unsigned>(digit);
        }
        channels[(i - 1) / 2] = byte;
    }
    if (!shaped) Fail(path, "should be a colour \"#rrggbb\" or \"#rrggbbaa\"");
    return {channels[0] / 255.0f, channels[1] / 255.0f, channels[2] / 255.0f, channels[3] / 255.0f};
}

void ReportRefusal(std::string_view sourceName, const std::string& why, std::string* error) {
    const std::string line = std::string(sourceName) + ": " + why;
    PlatformLog::Error(line);
    if (error) *error = line;
}

}  // namespace mivo::anim_json
