#pragma once
// What a screen's button stands for; screens switch on it when their
// ButtonManager reports a click. The numbers are kept stable.

#include <string_view>

namespace mivo {

enum class ButtonID {
    Settings = 0,
    Pause = 1,
    Songs = 2,
    SelectSkins = 3,
    Resume = 4,
    Back = 5,
    Home = 6,
    Replay = 7,
    Revive = 8,
    Skip = 9,
    Next = 10,
    PlayNext = 11,
    Unlock = 12,
};

// "Settings", "Pause", ...; "ButtonID(<n>)" for a number outside the list.
std::string_view ButtonIdName(ButtonID id);

}  // namespace mivo
