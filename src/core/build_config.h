#pragma once
// The build's own data, set with the build (the app fills it at start-up before
// GameSystem::Initialize runs). buildVersion drives the stored-version check:
// raise it with every release, never lower it.

#include <cstdint>
#include <string>

namespace mivo {

struct BuildConfig {
    std::int32_t buildVersion = 0;
    std::string buildDate;
    // The version players see ("0.1.0"), as the credits line shows it.
    std::string versionText;
};

}  // namespace mivo
