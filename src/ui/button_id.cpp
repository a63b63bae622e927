/*
 * Turns a button id into text, using its number as the index into a name table.
 */
#include "ui/button_id.h"

#include <array>
#include <string>

namespace mivo {

std::string_view ButtonIdName(ButtonID id) {
    static constexpr std::array<std::string_view, 13> kNames = {
        "Settings", "Pause", "Songs", "SelectSkins", "Resume", "Back", "Home",
        "Replay",   "Revive", "Skip", "Next",        "PlayNext", "Unlock"};
    const int index = static_cast<int>(id);
    if (index >= 0 && index < static_cast<int>(kNames.size())) return kNames[static_cast<std::size_t>(index)];
    // Backs the returned view, so the next unknown id on the same thread overwrites it.
    thread_local std::string unknown;
    unknown = "ButtonID(" + std::to_string(index) + ")";
    return unknown;
}

}  // namespace mivo
