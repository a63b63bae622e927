#include "ui/screens/result_screen.h"

#include "core/game_system.h"

namespace mivo {

void ResultScreen::ShowCompleted() { GameSystem::Log("ResultScreen::ShowCompleted: this screen is not built yet", LogLevel::Error); }
void ResultScreen::ShowFailed() { GameSystem::Log("ResultScreen::ShowFailed: this screen is not built yet", LogLevel::Error); }
void ResultScreen::Hide() { GameSystem::Log("ResultScreen::Hide: this screen is not built yet", LogLevel::Error); }

}  // namespace mivo
