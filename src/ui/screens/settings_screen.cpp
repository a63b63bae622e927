#include "ui/screens/settings_screen.h"

#include "core/game_system.h"

namespace mivo {

void SettingsScreen::Show() { GameSystem::Log("SettingsScreen::Show: this screen is not built yet", LogLevel::Error); }
void SettingsScreen::Hide() { GameSystem::Log("SettingsScreen::Hide: this screen is not built yet", LogLevel::Error); }

}  // namespace mivo
