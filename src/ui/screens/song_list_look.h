#pragma once
// The song list's colours and shapes, shared by the screen and its items: the
// game's cream cards, plum ink and candy pink.

#include "platform/engine/math.h"
#include "platform/ui/ui_image.h"

namespace mivo::song_list_look {

inline constexpr const char* kRounded = "art/ui/rounded_rect";
inline constexpr const char* kButtonSound = "audio/sfx/button";
inline constexpr Color kBackground = Color::FromHex(0xF7E3F0);
inline constexpr Color kCard = Color::FromHex(0xFFF4E6);
inline constexpr Color kCardSelected = Color::FromHex(0xFFD1E1);
inline constexpr Color kInk = Color::FromHex(0x4A3366);
inline constexpr Color kInkSoft = Color::FromHex(0x4A3366, 0.65f);
inline constexpr Color kPink = Color::FromHex(0xFF8FB1);
inline constexpr Color kPinkDeep = Color::FromHex(0xE8336F);
inline constexpr Color kLilac = Color::FromHex(0xB79CE0);
inline constexpr Color kGold = Color::FromHex(0xF6B93B);
inline constexpr UiBorder kRoundBorder{40, 40, 40, 40};
inline constexpr UiBorder kRoundFraction{0.25f, 0.25f, 0.25f, 0.25f};

}  // namespace mivo::song_list_look
