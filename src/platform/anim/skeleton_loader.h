#pragma once
// Reads a skeleton file (assets/art/cats/README.md, "Skeleton and animation
// format") into SkeletonData, checking every field.
//
// A file with any fault is refused as a whole: one Error line names the file and
// the field, e.g.
//   "art/cats/left/skeleton: animations.idle.channels[3].keys[1].at: keys must
//    not go back in time"
// and the loader answers nullptr. It never throws and never crashes on any input
// (fuzz/fuzz_skeleton_file.cpp).

#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/anim/skeleton_data.h"

namespace mivo {

class Resources;

// `sourceName` names the file in the log line and becomes SkeletonData::name.
// On failure `error` (when given) receives the same text as the log line.
std::shared_ptr<const SkeletonData> LoadSkeletonData(const nlohmann::json& json, std::string_view sourceName,
                                                     std::string* error = nullptr);
// The resource `name` ("art/cats/left/skeleton" finds skeleton.json). A missing
// resource is refused the same way ("...: no such file").
std::shared_ptr<const SkeletonData> LoadSkeletonFile(const Resources& resources, std::string_view name,
                                                     std::string* error = nullptr);

}  // namespace mivo
