#pragma once
// The look the gameplay canvas's own windows share (home menu, HUD, pause,
// revive, hints): colours, the rounded card, and a button made of a sliced
// picture and a bold label, wrapped as the game's button so that a screen's
// ButtonManager reports it.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "platform/ui/ui_rect_transform.h"

namespace mivo {

class ButtonBase;
class ButtonManager;
class Engine;
class GameObject;
class ToolkitButtonExtended;
class UiButton;
class UiImage;
class UiNode;
class UiText;
enum class ButtonID;

namespace canvas_look {

constexpr Color kInk = Color::FromHex(0x4A3366);
constexpr Color kCream = Color::FromHex(0xFFF4E6);
constexpr Color kLight = Color::FromHex(0xFFF3C4);
constexpr Color kShade{0.08f, 0.05f, 0.13f, 0.55f};
constexpr const char* kPinkButton = "art/ui/popup_button_pink";
constexpr const char* kLilacButton = "art/ui/popup_button_lilac";
constexpr const char* kButtonSound = "audio/sfx/button";

// A rounded card filling `rect`.
UiImage& AddCard(UiNode& parent, std::string id, const UiRectTransform& rect, Color color = kCream);
// A label; bold, with a soft shadow when `bold`.
UiText& AddLabel(UiNode& parent, std::string id, std::string text, float size, const UiRectTransform& rect,
                 Color color = kInk, bool bold = false);

struct Button {
    UiButton* node = nullptr;
    std::unique_ptr<ToolkitButtonExtended> game;  // reports `id` to a ButtonManager
};
Button AddButton(Engine& engine, UiNode& parent, std::string nodeId, std::string label, ButtonID id,
                 const char* picture, const UiRectTransform& rect, float fontSize = 60);

// A ButtonManager for `buttons`, on a child object of `owner` (named after it)
// that wakes with the buttons in place.
ButtonManager& AddButtonManager(GameObject& owner, const std::vector<ButtonBase*>& buttons);

}  // namespace canvas_look
}  // namespace mivo
