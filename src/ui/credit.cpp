/*
 * Fills the credits' texts once, as the object wakes.
 */
#include "ui/credit.h"

#include "core/game_system.h"
#include "platform/ui/ui_text.h"
#include "ui/credit_text.h"

namespace mivo {

void Credit::Awake() {
    if (!config) {
        if (const GameSystem* system = GameSystem::Instance()) config = &system->buildConfig;
    }
    if (label) label->text = CreditVersionLine(config ? config->versionText : "");
    // config may still be null here, which CreditBuildLine answers with an empty line.
    if (build) build->text = CreditBuildLine(config);
}

}  // namespace mivo
