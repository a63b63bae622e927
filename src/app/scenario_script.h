#pragma once
// The scripts of `mivocats --script FILE`: one step a line, read before the game
// starts so that a mistyped script stops at once.
//
//   # a comment; blank lines are skipped; '#' outside quotes ends a line
//   tap play_button          tap the UI element with this id ...
//   tap "Play"               ... or the one showing this text
//   key escape               press and release a key (escape/back, enter, space,
//                            left, right, up, down, a, d, w, s, p, f11)
//   hold left                put a finger on the left (right) half and keep it there
//   release left             lift it
//   wait-state Playing 10    wait for a game state, at most 10 s (default 30)
//   wait 1.5                 let 1.5 s pass
//   screenshot shot.png      save the frame as it is now
//   expect-text "Song complete!"   a text showing this is on screen
//   wait-text "Replay" 5     wait for a text to show, at most 5 s (default 30)
//   steer off                the built-in player (--autoplay) stops steering the
//                            cats, so notes fall; steer on: it steers again
//   autoplay off             the built-in player takes its fingers away, so the
//                            game waits at its menus; autoplay on: it plays again
//   song caramel_catwalk     choose that song in the running game
//
// Texts in double quotes may hold spaces; \" and \\ stand for " and \.
// Seconds are real time in the window, virtual time in a headless run.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/game_state.h"
#include "platform/input/input.h"

namespace mivo {

// A wait-state step without a time limit gives up after this long.
inline constexpr double kDefaultStateWaitSeconds = 30;
// The longest wait a script may ask for: longer than any built-in song.
inline constexpr double kMaxScriptWaitSeconds = 3600;

struct ScriptStep {
    enum class Kind { Tap, Key, Hold, Release, WaitState, Wait, Screenshot, ExpectText, WaitText, Steer, Autoplay, Song };

    Kind kind = Kind::Wait;
    int line = 0;         // in the file, from 1
    std::string source;   // the line as written, without its comment, for messages
    std::string target;   // Tap: id or text; Screenshot: file; ExpectText, WaitText: text; Song: id
    bool byText = false;  // Tap: target is a visible text (it was quoted)
    Key key = Key::Back;  // Key
    bool leftHalf = true; // Hold, Release
    GameState state = GameState::None;  // WaitState
    double seconds = 0;                 // Wait; WaitState, WaitText: the limit
    bool on = true;                     // Steer, Autoplay
};

struct ScriptParse {
    std::vector<ScriptStep> steps;
    std::string error;  // "line N: ..." when the script cannot be used
    bool Ok() const { return error.empty(); }
};

ScriptParse ParseScript(std::string_view text);
// The file's steps; a file that cannot be read is an error naming it.
ScriptParse LoadScriptFile(const std::string& path);

// The name a script uses for a key ("escape", "left", ...).
std::string_view ScriptKeyName(Key key);

}  // namespace mivo
