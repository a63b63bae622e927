#pragma once
// The twenty states of the game flow. The numbers are part of the game's data
// (analytics and saved tuning refer to them): never renumber.
//
// Kept apart from the state machine so that every listener of the state changes
// (song player, note field, cats, screens) can name the states without pulling in
// the machine itself.

#include <cstdint>
#include <string_view>

namespace mivo {

enum class GameState : std::int32_t {
    Home = 0,         // reset point; always followed by ActionPhase after 0.5 s
    ActionPhase = 1,  // cats at home, home menu shown, waiting for the first hold-and-drag
    Playing = 2,      // song plays, notes move, cats steer and eat
    Complete = 3,     // the song reached its end
    Paused = 4,       // pause button, or back from the background
    Missed = 5,       // a note was missed; play stands still for 2 s
    ShowRevive = 6,   // no lives left; the revive offer is shown
    Failed = 7,       // the song is lost
    NextSong = 8,     // the next-song screen is shown
    Loading = 9,      // at creation, before the gameplay scene has loaded
    SelectSong = 10,  // the song list is open
    Settings = 11,    // the settings screen is open
    SelectSkin = 12,  // the skin selection is open
    Continue = 13,    // after a miss with lives left; play restarts on the next touch
    Resume = 14,      // after a pause; play restarts on the next touch
    Revive = 15,      // after a granted revive; play restarts on the next touch
    Restart = 16,     // the same (or the next) song from its start
    Shop = 17,        // the shop is open
    All = 18,         // marker; never entered
    None = 19,        // marker; never entered
};

inline constexpr int kGameStateCount = 20;

// The enumeration name ("Playing", "ShowRevive"), as the log lines print it.
// A value outside the table gives "?" so a corrupt value shows up in the log.
constexpr std::string_view GameStateName(GameState state) {
    switch (state) {
        case GameState::Home:
            return "Home";
        case GameState::ActionPhase:
            return "ActionPhase";
        case GameState::Playing:
            return "Playing";
        case GameState::Complete:
            return "Complete";
        case GameState::Paused:
            return "Paused";
        case GameState::Missed:
            return "Missed";
        case GameState::ShowRevive:
            return "ShowRevive";
        case GameState::Failed:
            return "Failed";
        case GameState::NextSong:
            return "NextSong";
        case GameState::Loading:
            return "Loading";
        case GameState::SelectSong:
            return "SelectSong";
        case GameState::Settings:
            return "Settings";
        case GameState::SelectSkin:
            return "SelectSkin";
        case GameState::Continue:
            return "Continue";
        case GameState::Resume:
            return "Resume";
        case GameState::Revive:
            return "Revive";
        case GameState::Restart:
            return "Restart";
        case GameState::Shop:
            return "Shop";
        case GameState::All:
            return "All";
        case GameState::None:
            return "None";
    }
    return "?";
}

// The state of that name (GameStateName's text); false for any other text.
constexpr bool GameStateFromName(std::string_view name, GameState& out) {
    for (int value = 0; value < kGameStateCount; ++value) {
        const auto state = static_cast<GameState>(value);
        if (GameStateName(state) == name) {
            out = state;
            return true;
        }
    }
    return false;
}

}  // namespace mivo
