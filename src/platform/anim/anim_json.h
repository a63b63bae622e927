#pragma once
// Strict field readers shared by the skeleton and animator loaders. Each throws
// JsonFault naming the field path ("bones[3].parent") and the problem; the
// loader catches it once and refuses the file with one log line. Nothing here
// leaves the loaders.

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/engine/math.h"
#include "platform/resources/resources.h"

namespace mivo::anim_json {

struct JsonFault {
    std::string field;
    std::string problem;
};

[[noreturn]] void Fail(const std::string& field, std::string problem);

// "a.b" / "a[3]".
std::string Member(const std::string& path, std::string_view key);
std::string Item(const std::string& path, std::size_t index);

void RequireObject(const nlohmann::json& value, const std::string& path);
void RequireArray(const nlohmann::json& value, const std::string& path);
// Refuses keys outside `allowed`: a misspelt field would otherwise read as its default.
void OnlyKeys(const nlohmann::json& object, const std::string& path, std::initializer_list<std::string_view> allowed);

// The member, or nullptr when it is absent or null.
const nlohmann::json* Find(const nlohmann::json& object, std::string_view key);
const nlohmann::json& Require(const nlohmann::json& object, std::string_view key, const std::string& path);

float Number(const nlohmann::json& value, const std::string& path);  // finite, fits a float
int Integer(const nlohmann::json& value, const std::string& path);
bool Boolean(const nlohmann::json& value, const std::string& path);
std::string Text(const nlohmann::json& value, const std::string& path);
std::string Name(const nlohmann::json& value, const std::string& path);  // text, not empty
Vec2 Pair(const nlohmann::json& value, const std::string& path);        // [x, y]
Color ColorValue(const nlohmann::json& value, const std::string& path); // "#rrggbb" / "#rrggbbaa"

// The one Error line of a refused file ("<file>: <why>"), also handed to `error`.
void ReportRefusal(std::string_view sourceName, const std::string& why, std::string* error);

// Reads the packaged JSON file `name` and hands it to `loadData` (the skeleton's or
// the animator's reader); a missing file, or text that is not JSON, is refused.
template <typename Data, typename LoadData>
std::shared_ptr<const Data> LoadFile(const Resources& resources, std::string_view name, std::string* error,
                                     LoadData loadData) {
    if (!resources.Exists(name)) {
        ReportRefusal(name, "no such file", error);
        return nullptr;
    }
    const auto json = resources.LoadJson(name);
    if (!json) {
        // LoadJson has already logged where the text stops being JSON.
        if (error) *error = std::string(name) + ": is not JSON";
        return nullptr;
    }
    return loadData(*json, name, error);
}

}  // namespace mivo::anim_json
