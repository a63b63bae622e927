#pragma once
// Strict field readers shared by the skeleton and animator loaders. Each throws
// JsonFault naming the field path ("bones[3].parent") and the problem; the
// loader catches it once and refuses the file with one log line. Nothing here
// leaves the loaders.

#include <initializer_list>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/engine/math.h"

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

}  // namespace mivo::anim_json
