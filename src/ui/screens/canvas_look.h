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
#include "ui/game_palette.h"

namespace mivo {

class AnimatedUIFade;
class AnimatedUIZoom;
class ButtonBase;
class ButtonManager;
class Engine;
class GameObject;
class ToolkitButtonExtended;
class UiButton;
class UiCanvas;
class UiImage;
class UiNode;
class UiText;
enum class ButtonID;

namespace canvas_look {

using game_palette::kCream;
using game_palette::kInk;
constexpr Color kLight = Color::FromHex(0xFFF3C4);
constexpr Color kShade{0.08f, 0.05f, 0.13f, 0.55f};
constexpr const char* kPinkButton = "art/ui/popup_button_pink";
constexpr const char* kLilacButton = "art/ui/popup_button_lilac";
using game_palette::kButtonSound;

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

// A window over the field (pause, revive): a shade that takes every pointer and a
// card on it, shown with a fade and a short zoom in real time. Opening gives the
// keys to its canvas and, once the card is in (a fading element cannot take the
// focus yet), the focus to `focus`; closing gives the keys back at once, so arrows
// pressed while it fades are the cats' again.
class ModalWindow {
public:
    ModalWindow();
    ~ModalWindow();
    // Ids "<prefix>/window", "<prefix>/shade", "<prefix>/card"; starts closed.
    UiImage& Build(Engine& engine, UiCanvas& canvas, const std::string& prefix, const UiRectTransform& cardRect);
    void SetOpen(bool open, UiNode* focus);
    // Before the canvas goes: the tweens end without their completions.
    void Reset();

private:
    UiCanvas* m_canvas = nullptr;
    std::unique_ptr<AnimatedUIFade> m_fade;
    std::unique_ptr<AnimatedUIZoom> m_zoom;
};

}  // namespace canvas_look
}  // namespace mivo
