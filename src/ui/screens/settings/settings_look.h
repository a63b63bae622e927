#pragma once
// The look the settings screen shares between its column and its frame: the
// game's cream, ink and candy colours and the rounded art of the other screens.

#include "platform/engine/math.h"
#include "platform/ui/ui_image.h"
#include "ui/game_palette.h"

namespace mivo::settings_look {

using game_palette::kButtonSound;
using game_palette::kCircle;
using game_palette::kCream;
using game_palette::kRounded;
inline constexpr Color kCard = Color::FromHex(0xFFFFFF);
inline constexpr Color kHeader = Color::FromHex(0xEDE4F6);
using game_palette::kInk;
using game_palette::kLilac;
using game_palette::kMint;
using game_palette::kPink;
inline constexpr Color kOffGrey = Color::FromHex(0xC9C0D3);
inline const UiBorder kRoundBorder{36, 36, 36, 36};
inline const UiBorder kRoundFraction{0.25f, 0.25f, 0.25f, 0.25f};

}  // namespace mivo::settings_look
