#pragma once
// The look the settings screen shares between its column and its frame: the
// game's cream, ink and candy colours and the rounded art of the other screens.

#include "platform/engine/math.h"
#include "platform/ui/ui_image.h"

namespace mivo::settings_look {

inline constexpr const char* kRounded = "art/ui/rounded_rect";
inline constexpr const char* kCircle = "art/ui/circle";
inline constexpr const char* kButtonSound = "audio/sfx/button";
inline constexpr Color kCream = Color::FromHex(0xFFF4E6);
inline constexpr Color kCard = Color::FromHex(0xFFFFFF);
inline constexpr Color kHeader = Color::FromHex(0xEDE4F6);
inline constexpr Color kInk = Color::FromHex(0x4A3366);
inline constexpr Color kPink = Color::FromHex(0xFF8FB1);
inline constexpr Color kLilac = Color::FromHex(0xB79CE0);
inline constexpr Color kMint = Color::FromHex(0x7ED6B2);
inline constexpr Color kOffGrey = Color::FromHex(0xC9C0D3);
inline const UiBorder kRoundBorder{36, 36, 36, 36};
inline const UiBorder kRoundFraction{0.25f, 0.25f, 0.25f, 0.25f};

}  // namespace mivo::settings_look
