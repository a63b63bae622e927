#pragma once
// Reading plain structs field by field from JSON assets (song lists, character
// lists, configs) with one clear Warning line per bad field, so a content mistake
// names the item and the field instead of throwing or silently reading zero.
//
//   SongEntry song;                         // defaults set by the struct
//   const std::string context = "Json/SongData_Config song 3";
//   ReadField(entry, "title", song.title, context);
//   ReadField(entry, "bpm", song.bpm, context);
//   ReadOptionalField(entry, "hidden", song.hidden, context);
//
// Every function returns true when it wrote `out`; on false `out` is untouched,
// so it keeps the default the caller put there. Lines look like
//   "<context>: missing field 'bpm'"
//   "<context>: field 'bpm' should be a number"
// Types are strict: "12" (a text) is not a number, 1 is not true.

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>

namespace mivo {

// A whole number that fits an int; 3.0 is accepted, 3.5 and 1e10 are not.
bool ReadField(const nlohmann::json& obj, std::string_view field, int& out, std::string_view context);
// Any JSON number; a finite value beyond float's range is refused.
bool ReadField(const nlohmann::json& obj, std::string_view field, float& out, std::string_view context);
bool ReadField(const nlohmann::json& obj, std::string_view field, double& out, std::string_view context);
bool ReadField(const nlohmann::json& obj, std::string_view field, bool& out, std::string_view context);
bool ReadField(const nlohmann::json& obj, std::string_view field, std::string& out, std::string_view context);

// As ReadField, but an absent field (or a null one) is silent: for fields with a
// sensible default. A present field of the wrong type still logs.
bool ReadOptionalField(const nlohmann::json& obj, std::string_view field, int& out, std::string_view context);
bool ReadOptionalField(const nlohmann::json& obj, std::string_view field, float& out, std::string_view context);
bool ReadOptionalField(const nlohmann::json& obj, std::string_view field, double& out, std::string_view context);
bool ReadOptionalField(const nlohmann::json& obj, std::string_view field, bool& out, std::string_view context);
bool ReadOptionalField(const nlohmann::json& obj, std::string_view field, std::string& out, std::string_view context);

}  // namespace mivo
