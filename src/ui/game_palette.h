#pragma once
// The colours and pieces every screen of the game is made of: the purple ink of
// its texts, the cream of its cards, the candy pink, lilac and mint of its
// buttons, and the button sound. Each screen's look names these and adds its own.

#include "platform/engine/math.h"

namespace mivo::game_palette {

inline constexpr Color kInk = Color::FromHex(0x4A3366);
inline constexpr Color kCream = Color::FromHex(0xFFF4E6);
inline constexpr Color kPink = Color::FromHex(0xFF8FB1);
inline constexpr Color kLilac = Color::FromHex(0xB79CE0);
inline constexpr Color kMint = Color::FromHex(0x7ED6B2);
inline constexpr const char* kRounded = "art/ui/rounded_rect";
inline constexpr const char* kCircle = "art/ui/circle";
inline constexpr const char* kButtonSound = "audio/sfx/button";

}  // namespace mivo::game_palette
