#pragma once
// The song list's colours and shapes, shared by the screen and its items: the
// game's cream cards, plum ink and candy pink.

#include "platform/engine/math.h"
#include "platform/ui/ui_image.h"
#include "ui/game_palette.h"

namespace mivo::song_list_look {

using game_palette::kButtonSound;
using game_palette::kRounded;
inline constexpr Color kBackground = Color::FromHex(0xF7E3F0);
inline constexpr Color kCard = game_palette::kCream;
inline constexpr Color kCardSelected = Color::FromHex(0xFFD1E1);
using game_palette::kInk;
inline constexpr Color kInkSoft = game_palette::kInk.WithAlpha(0.65f);
using game_palette::kPink;
inline constexpr Color kPinkDeep = Color::FromHex(0xE8336F);
using game_palette::kLilac;
inline constexpr Color kGold = Color::FromHex(0xF6B93B);
inline constexpr UiBorder kRoundBorder{40, 40, 40, 40};
inline constexpr UiBorder kRoundFraction{0.25f, 0.25f, 0.25f, 0.25f};

}  // namespace mivo::song_list_look
