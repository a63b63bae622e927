#pragma once
// The look the windows after a round share (the result window, the next-song
// window): a dimmed backdrop over the field, a cream card with rounded corners,
// candy-pill buttons with a bold label, ink-coloured texts. Each window lays out
// its own card; these helpers only make the pieces.

#include <string>

#include "platform/engine/math.h"
#include "platform/ui/ui_image.h"
#include "ui/game_palette.h"

namespace mivo {

class UiButton;
class UiNode;
class UiText;

namespace round_window {

inline constexpr Color kBackdrop{0.10f, 0.06f, 0.16f, 0.72f};
inline constexpr Color kCard = game_palette::kCream;
using game_palette::kInk;
using game_palette::kLilac;
using game_palette::kMint;
using game_palette::kPink;
inline constexpr Color kGold = Color::FromHex(0xFFC94A);
inline constexpr Vec2 kButtonSize{390, 150};
using game_palette::kButtonSound;
inline constexpr const char* kPinkPill = "art/ui/popup_button_pink";
inline constexpr const char* kLilacPill = "art/ui/popup_button_lilac";

// A rounded panel (the card, a bubble, a dialog) tinted `color`.
UiImage& AddPanel(UiNode& parent, const std::string& id, Color color);
// A text in the windows' ink, bold when asked, shrinking to fit its rectangle.
UiText& AddLabel(UiNode& parent, const std::string& id, const std::string& text, float size, bool bold);
// A candy-pill button ("<id>/label" under it) that sounds on a click. Its sound
// is the game button's (ButtonBase), so the pill's own stays silent.
UiButton& AddPillButton(UiNode& parent, const std::string& id, const std::string& label, const char* pill);

}  // namespace round_window
}  // namespace mivo
