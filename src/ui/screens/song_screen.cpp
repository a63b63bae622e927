#include "ui/screens/song_screen.h"

#include "core/game_system.h"

namespace mivo {

void SongScreen::Show() { GameSystem::Log("SongScreen::Show: this screen is not built yet", LogLevel::Error); }
void SongScreen::Hide() { GameSystem::Log("SongScreen::Hide: this screen is not built yet", LogLevel::Error); }

}  // namespace mivo
