#pragma once
// Reads an animator file (assets/art/cats/README.md, "Animator format") into
// AnimatorData. As with skeletons, a file with any fault is refused whole with
// one Error line naming the file and the field, and the loader answers nullptr.

#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/anim/animator_data.h"

namespace mivo {

class Resources;

std::shared_ptr<const AnimatorData> LoadAnimatorData(const nlohmann::json& json, std::string_view sourceName,
                                                     std::string* error = nullptr);
std::shared_ptr<const AnimatorData> LoadAnimatorFile(const Resources& resources, std::string_view name,
                                                     std::string* error = nullptr);

}  // namespace mivo
