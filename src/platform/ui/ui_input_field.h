#pragma once
// A one-line text field. A click (or the focus arriving by Tab or the arrows)
// starts editing: the platform's text input turns on (a phone shows its keyboard,
// a desktop IME its candidates), typed and committed text goes in at the caret,
// an IME's composition shows at the caret until committed, Backspace / Delete /
// Left / Right / Home / End edit (held, they repeat), Enter submits, and a press
// anywhere else or Up / Down / Tab ends editing. While editing, the keys are the
// field's: they never steer a cat.
//
//     UiInputField& name = panel.Add<UiInputField>("name", 16);
//     name.rect = UiRectTransform::At({0.5f, 0.6f}, {0, 0}, {760, 120});
//     name.SetPlaceholder("Your name");
//     Subscription s = name.OnSubmitted.Subscribe([](const std::string& text) { Save(text); });
//
// Text longer than the field scrolls sideways so the caret stays in sight.
// Limits and characters are TextEditBuffer's (characters, not bytes).

#include <string>
#include <string_view>

#include "platform/engine/event.h"
#include "platform/ui/key_repeat.h"
#include "platform/ui/text_edit_buffer.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"

namespace mivo {

class Input;

class UiInputField : public UiNode {
public:
    // The caret blinks: shown this long, then hidden as long (real time).
    static constexpr float kBlinkSeconds = 0.53f;
    // Canvas units between the field's edges and its text.
    static constexpr float kTextInset = 28;

    explicit UiInputField(std::string id = {}, int maxLength = 0);
    ~UiInputField() override;

    const std::string& Text() const { return m_buffer.Text(); }
    // From code (a stored name): raises OnValueChanged when it changed and `notify`.
    void SetText(std::string_view text, bool notify = true);
    void SetMaxLength(int maxLength) { m_buffer.SetMaxLength(maxLength); }
    void SetPlaceholder(std::string text);
    const TextEditBuffer& Buffer() const { return m_buffer; }

    bool IsEditing() const { return m_editing; }
    // Takes the focus and starts editing (a screen that opens on its field).
    void BeginEdit();
    void EndEdit();

    // The text after each change by the player.
    Event<std::string> OnValueChanged;
    // Enter.
    Event<std::string> OnSubmitted;
    // Editing ended (Enter, a press elsewhere, the focus moving away).
    Event<std::string> OnEndEdit;

    UiImage* background;
    UiText* textLabel;
    UiText* placeholderLabel;
    UiImage* caret;
    Color editingColor = Color::FromHex(0xFFF6FA);
    Color idleColor = Color::White();

    bool HandlesPointer() const override { return true; }
    void OnPointerClick(const UiPointerEvent& e) override;
    bool OnMove(UiMove move) override;
    void OnFocusChanged(bool focused) override;
    void OnUpdate(float realDeltaSeconds) override;

private:
    void StartEditing();
    void StopEditing();
    // Tells the platform where the field is, for the IME's candidates.
    void TellTextInputArea() const;
    void EditFromKeys(Input& input, float dt, bool changed);
    void Changed();
    void ShowText();
    // Canvas units from the text's start to character `chars` of what is shown.
    float Advance(int chars) const;
    int CharacterAt(float canvasX) const;

    TextEditBuffer m_buffer;
    Input* m_input = nullptr;  // the engine's, while editing
    bool m_editing = false;
    float m_blink = 0;
    float m_scroll = 0;
    KeyRepeat m_backspace, m_delete, m_left, m_right;
};

}  // namespace mivo
