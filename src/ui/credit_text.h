#pragma once
// The two lines of the credits: the game and its version, and the build.
//
//   CreditVersionLine("0.1.0")   "Mivo Cats - version 0.1.0"
//   CreditBuildLine(config)      "Build 100 - 2026-12-25"; the number only when
//                                above 0, the date only when set: "Build 100",
//                                "Build - 2026-12-25"; "" with neither, and "" when
//                                there is no build data at all

#include <string>
#include <string_view>

#include "core/build_config.h"

namespace mivo {

std::string CreditVersionLine(std::string_view versionText);
std::string CreditBuildLine(const BuildConfig* config);

}  // namespace mivo
