#pragma once
// The gameplay scene "Main": the play field with the note field, the two cats,
// the touch areas, lives and score, and the song the game plays.
//
// Start-up opens it straight away; the state machine enters Home when it has
// loaded, then ActionPhase, and the song starts when the player holds a finger on
// each half of the screen. The splash, catalogue and menus of later versions add
// their own objects to this scene (or load it) without changing what is here.
#include <string>

namespace mivo {

class Engine;

struct MainSceneOptions {
    std::string songId;     // the song to play; empty: the catalogue's current song
    bool autoplay = false;  // the built-in player steers the cats
};

// The cats' characters (skin ids) as the command line names them; empty: the
// characters the shop has them wear.
struct CatCharacterOptions {
    std::string leftSkin;
    std::string rightSkin;
};

void RegisterMainScene(Engine& engine, const MainSceneOptions& options, const CatCharacterOptions& characters = {});

// What a run's last line reports about the song being played.
struct PlaySummary {
    std::string songId;  // "none" before a song was chosen
    int score = 0;
    int lives = 0;
};
PlaySummary CurrentPlaySummary();
// The scene's song could not be loaded (unknown id, unreadable chart or audio).
bool SongLoadFailed();

}  // namespace mivo
