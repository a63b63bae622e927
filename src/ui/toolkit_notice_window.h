#pragma once
// The window of a notice or confirm popup, drawn by the UI toolkit on a layer
// over everything (sort order kSortOrder): a dimmed backdrop that takes every
// pointer (nothing under it, neither a screen nor the cats, is reached while it
// shows), and a card with the title, the message and its buttons:
//   Buttons::Ok                one "OK", which closes the popup (its OnCancel)
//   Buttons::ConfirmAndCancel  "Cancel" on the left (OnCancel), "OK" on the
//                              right (OnConfirm); the left one is where the
//                              keyboard's focus lands first
// The buttons sound (kButtonSound, the toolkit's click sound, which the
// SoundManager plays) and call the NoticePopup on the same object. Keys: Tab / arrows move the
// focus between them, Enter / Space press; Escape is the popup's back key.
//
// Opening fades the layer in and grows the card from 0.85 over 0.2 s of real
// time; closing fades it out over 0.2 s and then hides the layer. Nothing on it
// can be pressed once closing has begun.
//
// Node ids, for scripts and tests: "popup/backdrop", "popup/panel",
// "popup/title", "popup/message", "popup/ok", "popup/cancel"; the layer's id is
// the object's name. Without a UI system (a test engine) the window logs one
// Error and shows nothing.

#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "ui/popup_window.h"

namespace mivo {

class AnimatedUIFade;
class AnimatedUIZoom;
class UiButton;
class UiCanvas;
class UiNode;
class UiText;

class ToolkitNoticeWindow : public Component, public NoticeWindow {
public:
    enum class Buttons { Ok, ConfirmAndCancel };
    static constexpr int kSortOrder = 1000;
    static constexpr float kSeconds = 0.2f;
    static constexpr const char* kButtonSound = "audio/sfx/button";

    explicit ToolkitNoticeWindow(Buttons buttons);
    ~ToolkitNoticeWindow() override;

    void SetOpen(bool open) override;
    void SetTexts(const std::string& title, const std::string& message) override;
    bool CanShow() const override { return m_canvas != nullptr; }

    // Null without a UI system.
    UiCanvas* Layer() const { return m_canvas.get(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Build(UiCanvas& canvas);
    UiButton& AddButton(UiNode& panel, const char* id, const char* label, const char* picture, float x);
    void Confirm();
    void Cancel();

    Buttons m_buttons;
    std::unique_ptr<UiCanvas> m_canvas;
    UiText* m_title = nullptr;
    UiText* m_message = nullptr;
    std::unique_ptr<AnimatedUIFade> m_fade;
    std::unique_ptr<AnimatedUIZoom> m_zoom;
    Subscription m_okClicked;
    Subscription m_cancelClicked;
    bool m_missingLogged = false;
};

}  // namespace mivo
