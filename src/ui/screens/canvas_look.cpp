/*
 * Builds the UI pieces that the gameplay windows are put together from, and animates a modal
 * window open and shut. The Add functions create nodes under a parent and return references to
 * them, while a button's game-side wrapper goes to the caller to own. A ModalWindow has to be
 * built before SetOpen has any effect, and Reset before its canvas is destroyed.
 */
#include "ui/screens/canvas_look.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"
#include "ui/animated_ui_fade.h"
#include "ui/animated_ui_zoom.h"
#include "ui/button_manager.h"
#include "ui/toolkit_button_extended.h"

namespace mivo::canvas_look {
namespace {

const UiBorder kCardBorder{40, 40, 40, 40};
const UiBorder kCardFraction{0.25f, 0.25f, 0.25f, 0.25f};
const UiBorder kButtonBorder{56, 56, 56, 56};
const UiBorder kButtonFraction{0.22f, 0.44f, 0.22f, 0.44f};

}  // namespace

UiImage& AddCard(UiNode& parent, std::string id, const UiRectTransform& rect, Color color) {
    UiImage& card = parent.Add<UiImage>(std::move(id), "art/ui/rounded_rect", color);
    card.Sliced(kCardBorder, kCardFraction);
    card.rect = rect;
    return card;
}

UiText& AddLabel(UiNode& parent, std::string id, std::string text, float size, const UiRectTransform& rect,
                 Color color, bool bold) {
    UiText& label = parent.Add<UiText>(std::move(id), std::move(text), size);
    label.rect = rect;
    label.color = color;
    // A text too long for `rect` is made smaller, so callers need not measure it.
    label.shrinkToFit = true;
    if (bold) {
        label.font = UiText::kBoldFont;
        label.shadowColor = Color::FromHex(0x5a3f7a, 0.5f);
    }
    return label;
}

Button AddButton(Engine& engine, UiNode& parent, std::string nodeId, std::string label, ButtonID id,
                 const char* picture, const UiRectTransform& rect, float fontSize) {
    Button made;
    UiButton& button = parent.Add<UiButton>(std::move(nodeId));
    button.rect = rect;
    button.Add<UiImage>("", picture).Sliced(kButtonBorder, kButtonFraction).rect = UiRectTransform::Stretch();
    UiText& text = AddLabel(button, "", std::move(label), fontSize, UiRectTransform::StretchOffsets({16, 10}, {-16, 0}),
                            Color::White(), true);
    // The shrinking set up in AddLabel stops at this size.
    text.minFontSize = 24;
    made.node = &button;
    // The wrapper works on a node that the canvas owns, so the caller has to drop it before the
    // canvas goes.
    made.game = std::make_unique<ToolkitButtonExtended>(engine, button);
    made.game->id = id;
    made.game->SetSfx(kButtonSound);
    return made;
}

ButtonManager& AddButtonManager(GameObject& owner, const std::vector<ButtonBase*>& buttons) {
    GameObject& object = owner.GetWorld().CreateObject(owner.Name() + " Buttons", &owner);
    object.SetActive(false);
    ButtonManager& manager = object.AddComponent<ButtonManager>();
    // The list is copied but the buttons are not owned; whoever made them keeps them alive.
    manager.buttons = buttons;
    object.SetActive(true);
    return manager;
}

// Both are defaulted here because the unique_ptr members need the complete animation types, which
// the header only declares.
ModalWindow::ModalWindow() = default;
ModalWindow::~ModalWindow() = default;

UiImage& ModalWindow::Build(Engine& engine, UiCanvas& canvas, const std::string& prefix, const UiRectTransform& cardRect) {
    m_canvas = &canvas;
    UiNode& window = canvas.Add<UiNode>(prefix + "/window");
    window.rect = UiRectTransform::Stretch();
    UiImage& shade = window.Add<UiImage>(prefix + "/shade", "", kShade);
    shade.rect = UiRectTransform::Stretch();
    shade.raycastTarget = true;  // the field under the window is not reached
    UiImage& card = AddCard(window, prefix + "/card", cardRect);
    // The fade covers the whole window, shade included, while the zoom moves the card alone.
    m_fade = std::make_unique<AnimatedUIFade>(engine.Tweens(), window);
    m_zoom = std::make_unique<AnimatedUIZoom>(engine.Tweens(), card);
    for (AnimatedUI* animation : {static_cast<AnimatedUI*>(m_fade.get()), static_cast<AnimatedUI*>(m_zoom.get())}) {
        animation->appearDelay = 0;
        animation->appearDuration = 0.2f;
        animation->disappearDuration = 0.15f;
    }
    m_zoom->startScale = {0.85f, 0.85f};
    m_zoom->deactivateOnDisappear = false;  // the window around it goes as a whole
    m_zoom->SetDisappear();
    m_fade->SetDisappear();
    return card;
}

void ModalWindow::SetOpen(bool open, UiNode* focus) {
    // Before Build and after Reset there is nothing to animate, and m_canvas would be null as
    // well.
    if (!m_fade || !m_zoom) return;
    m_canvas->keyboardNavigation = open;
    if (!open) {
        m_zoom->Disappear({});
        m_fade->Disappear({});
        return;
    }
    m_fade->Appear({});
    // The completion reads m_canvas and the plain `focus` pointer when the zoom is over, so both
    // must still be there then.
    m_zoom->Appear([this, focus] {
        if (UiSystem* system = m_canvas->System(); system && focus) system->SetFocus(focus, true);
    });
}

// The animations go first, since the zoom's completion uses m_canvas. SetOpen does nothing
// afterwards.
void ModalWindow::Reset() {
    m_zoom.reset();
    m_fade.reset();
    m_canvas = nullptr;
}

}  // namespace mivo::canvas_look
