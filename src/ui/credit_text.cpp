/*
 * Composes the credits' lines as strings, the build line part by part.
 */
#include "ui/credit_text.h"

namespace mivo {

std::string CreditVersionLine(std::string_view versionText) {
    // An empty version leaves the line ending in "version ".
    return "Mivo Cats - version " + std::string(versionText);
}

std::string CreditBuildLine(const BuildConfig* config) {
    if (!config) return {};
    // Zero and negative numbers count as not set.
    const bool hasNumber = config->buildVersion > 0;
    const bool hasDate = !config->buildDate.empty();
    if (!hasNumber && !hasDate) return {};
    std::string line = "Build";
    if (hasNumber) line += " " + std::to_string(config->buildVersion);
    if (hasDate) line += " - " + config->buildDate;
    return line;
}

}  // namespace mivo
