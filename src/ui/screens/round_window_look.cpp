/*
 * Makes the sliced panels, labels and pill buttons from shared art and colours. Each helper adds
 * its piece under the given parent and returns a reference to it without setting its rectangle, so
 * the caller has to place it.
 */
#include "ui/screens/round_window_look.h"

#include "platform/ui/ui_button.h"
#include "platform/ui/ui_text.h"

namespace mivo::round_window {
namespace {

constexpr const char* kRounded = "art/ui/rounded_rect";
// The rounded art has quarter-side corners; the pills 56-unit ends in a 256 x 128 picture.
const UiBorder kRoundBorder{48, 48, 48, 48};
const UiBorder kRoundFraction{0.25f, 0.25f, 0.25f, 0.25f};
// The fractions are the border over the picture's size: 56 / 256 is about 0.22 across and 56 / 128
// about 0.44 down.
const UiBorder kPillBorder{56, 56, 56, 56};
const UiBorder kPillFraction{0.22f, 0.44f, 0.22f, 0.44f};

}  // namespace

UiImage& AddPanel(UiNode& parent, const std::string& id, Color color) {
    UiImage& panel = parent.Add<UiImage>(id, kRounded, color);
    panel.Sliced(kRoundBorder, kRoundFraction);
    return panel;
}

UiText& AddLabel(UiNode& parent, const std::string& id, const std::string& text, float size, bool bold) {
    UiText& label = parent.Add<UiText>(id, text, size);
    if (bold) label.font = UiText::kBoldFont;
    label.color = kInk;
    label.shrinkToFit = true;
    return label;
}

UiButton& AddPillButton(UiNode& parent, const std::string& id, const std::string& label, const char* pill) {
    UiButton& button = parent.Add<UiButton>(id);
    button.Add<UiImage>(id + "/art", pill).Sliced(kPillBorder, kPillFraction).rect = UiRectTransform::Stretch();
    UiText& text = button.Add<UiText>(id + "/label", label, 62);
    text.font = UiText::kBoldFont;
    text.shrinkToFit = true;
    // The uneven insets, 14 below and 4 above, lift the label's centre 5 units over the pill's.
    text.rect = UiRectTransform::StretchOffsets({16, 14}, {-16, -4});
    text.shadowColor = Color::FromHex(0x5a3f7a, 0.5f);
    return button;
}

}  // namespace mivo::round_window
