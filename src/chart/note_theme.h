#pragma once
// One note theme: the sprite set the notes, floor effects and eat effects of a
// theme use. For now it carries its name only; the sprites, effect templates and
// text colours join it with the notes themselves.
//
// The scene owns the theme records and hands pointers to the tuning values
// (GameplaySceneTesterSetting::DonutTheme and the others), which pick the active one.

#include <string>

namespace mivo {

struct NoteThemeSO {
    std::string name;
};

}  // namespace mivo
