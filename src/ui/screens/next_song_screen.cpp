#include "ui/screens/next_song_screen.h"

#include "core/game_system.h"

namespace mivo {

void NextSongScreen::Show() { GameSystem::Log("NextSongScreen::Show: this screen is not built yet", LogLevel::Error); }
void NextSongScreen::Hide() { GameSystem::Log("NextSongScreen::Hide: this screen is not built yet", LogLevel::Error); }

}  // namespace mivo
