/*
 * Builds a popup's nodes once, in Awake, and from then on only shows or hides them. Build fills
 * the canvas and leaves both animations in their disappeared state; SetOpen then drives the fade
 * of the layer and the zoom of the card together. A click runs through its subscription to Confirm
 * or Cancel, which look up the NoticePopup on the same object at that moment. Without a UI system
 * the canvas and the text pointers stay null, and SetOpen and SetTexts check for that.
 */
#include "ui/toolkit_notice_window.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/log/platform_log.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"
#include "ui/animated_ui_fade.h"
#include "ui/animated_ui_zoom.h"
#include "ui/notice_popup.h"

namespace mivo {
namespace {

constexpr Color kBackdrop{0.10f, 0.06f, 0.16f, 0.6f};
constexpr Color kInk = Color::FromHex(0x4a3366);
constexpr Vec2 kPanelSize{900, 640};
constexpr Vec2 kButtonSize{340, 140};
// The card's art has 64-unit corners in a 256-pixel picture; the buttons' pills
// have 56-unit ends in a 256 x 128 one.
constexpr UiBorder kPanelBorder{64, 64, 64, 64};
// The border as a share of the picture: 64 of 256 pixels is 0.25 on each side.
constexpr UiBorder kPanelFraction{0.25f, 0.25f, 0.25f, 0.25f};
constexpr UiBorder kButtonBorder{56, 56, 56, 56};
// Rounded shares of a picture twice as wide as it is high: 56 / 256 = 0.21875 across and 56 / 128
// = 0.4375 up.
constexpr UiBorder kButtonFraction{0.22f, 0.44f, 0.22f, 0.44f};

}  // namespace

ToolkitNoticeWindow::ToolkitNoticeWindow(Buttons buttons) : m_buttons(buttons) {}

// Defined here because the header only forward-declares the types its unique_ptr members own, and
// deleting them needs the full types.
ToolkitNoticeWindow::~ToolkitNoticeWindow() = default;

void ToolkitNoticeWindow::Awake() {
    UiSystem* system = UiSystem::Of(GetEngine());
    // The canvas stays null, which makes CanShow return false.
    if (!system) return;
    m_canvas = std::make_unique<UiCanvas>(*system, GetGameObject().Name(), kSortOrder);
    Build(*m_canvas);
}

void ToolkitNoticeWindow::OnDestroy() {
    // The click handlers capture this, so they are dropped before anything they use goes.
    m_okClicked.Reset();
    m_cancelClicked.Reset();
    // The animations hold the nodes' tweens: they go before the nodes.
    m_zoom.reset();
    m_fade.reset();
    m_canvas.reset();
}

void ToolkitNoticeWindow::Build(UiCanvas& canvas) {
    canvas.Add<UiImage>("popup/backdrop", "", kBackdrop).rect = UiRectTransform::Stretch();

    UiImage& panel = canvas.Add<UiImage>("popup/panel", "art/ui/popup_panel");
    panel.rect = UiRectTransform::At({0.5f, 0.5f}, {0, 40}, kPanelSize);
    panel.Sliced(kPanelBorder, kPanelFraction);

    m_title = &panel.Add<UiText>("popup/title", "", 76);
    m_title->font = UiText::kBoldFont;
    m_title->color = kInk;
    m_title->shrinkToFit = true;
    m_title->rect = UiRectTransform::Row(1, -70, 100, 60);

    m_message = &panel.Add<UiText>("popup/message", "", 54);
    m_message->color = kInk;
    m_message->shrinkToFit = true;
    // On the 900 x 640 card this leaves 760 x 220 for the message. The 230 at the bottom clears
    // the buttons, whose tops are at 60 + 140 = 200.
    m_message->rect = UiRectTransform::StretchOffsets({70, 230}, {-70, -190});

    const bool two = m_buttons == Buttons::ConfirmAndCancel;
    if (two) {
        UiButton& cancel = AddButton(panel, "popup/cancel", "Cancel", "art/ui/popup_button_lilac", -200);
        m_cancelClicked = cancel.OnClick.Subscribe([this] { Cancel(); });
    }
    // A pair sits at -200 and 200: at 340 wide each, that leaves a gap of 60 between them. A
    // single button is centred.
    UiButton& ok = AddButton(panel, "popup/ok", "OK", "art/ui/popup_button_pink", two ? 200.0f : 0.0f);
    // A lone OK only dismisses the notice, so it reports a cancel; OnConfirm is kept for the
    // window that offers a choice.
    m_okClicked = ok.OnClick.Subscribe([this, two] { two ? Confirm() : Cancel(); });

    m_fade = std::make_unique<AnimatedUIFade>(GetEngine().Tweens(), canvas);
    m_zoom = std::make_unique<AnimatedUIZoom>(GetEngine().Tweens(), panel);
    for (AnimatedUI* animation : {static_cast<AnimatedUI*>(m_fade.get()), static_cast<AnimatedUI*>(m_zoom.get())}) {
        animation->appearDelay = 0;
        animation->appearDuration = kSeconds;
        animation->disappearDuration = kSeconds;
    }
    m_zoom->startScale = {0.85f, 0.85f};
    m_zoom->deactivateOnDisappear = false;  // the layer above goes as a whole
    // The window starts closed and waits for the first SetOpen(true).
    m_zoom->SetDisappear();
    m_fade->SetDisappear();
}

UiButton& ToolkitNoticeWindow::AddButton(UiNode& panel, const char* id, const char* label, const char* picture,
                                         float x) {
    UiButton& button = panel.Add<UiButton>(id);
    button.clickSound = kButtonSound;
    // Anchor and pivot are both at the bottom centre, so x is the button's middle and 60 the
    // height of its lower edge.
    button.rect = UiRectTransform::At({0.5f, 0}, {x, 60}, kButtonSize, {0.5f, 0});
    button.Add<UiImage>("", picture).Sliced(kButtonBorder, kButtonFraction).rect = UiRectTransform::Stretch();
    UiText& text = button.Add<UiText>("", label, 60);
    text.font = UiText::kBoldFont;
    text.rect = UiRectTransform::StretchOffsets({0, 10}, {0, 0});
    text.shadowColor = Color::FromHex(0x5a3f7a, 0.5f);
    return button;
}

void ToolkitNoticeWindow::SetOpen(bool open) {
    if (!m_canvas) {
        if (!m_missingLogged) {
            PlatformLog::Error("Popup window '" + GetGameObject().Name() + "': no UI system to draw it on");
            m_missingLogged = true;
        }
        return;
    }
    // Switched at once, not when the animation ends, so a second press during the fade-out finds
    // the buttons off.
    m_canvas->group.interactable = open;
    if (open) {
        m_fade->Appear({});
        m_zoom->Appear({});
    } else {
        m_fade->Disappear({});
        m_zoom->Disappear({});
    }
}

void ToolkitNoticeWindow::SetTexts(const std::string& title, const std::string& message) {
    if (m_title) m_title->text = title;
    if (m_message) m_message->text = message;
}

void ToolkitNoticeWindow::Confirm() {
    if (auto* popup = GetGameObject().GetComponent<NoticePopup>()) popup->OnConfirm();
}

void ToolkitNoticeWindow::Cancel() {
    if (auto* popup = GetGameObject().GetComponent<NoticePopup>()) popup->OnCancel();
}

}  // namespace mivo
