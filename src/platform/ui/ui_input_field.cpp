/*
 * Turns typed text, editing keys and clicks into changes of a text buffer, and mirrors that buffer
 * into a label, a placeholder and a caret. Editing follows the focus: BeginEdit and EndEdit move
 * it, and OnFocusChanged starts or stops the editing state. While editing, OnUpdate takes each
 * frame's input in order: presses elsewhere, key claims, typed and composed text, editing keys,
 * then Enter. ShowText brings the children in line with the buffer, so it has to run after a
 * change of text, caret or composition.
 */
#include "platform/ui/ui_input_field.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/render/text_measurer.h"
#include "platform/ui/ui_system.h"

namespace mivo {
namespace {

// While a field edits, these keys type or edit: the game must not see them (A and
// D steer the left cat, the arrows the right one, Space and P pause).
constexpr Key kEditingKeys[] = {Key::Left,  Key::Right,     Key::A,      Key::D,    Key::W,    Key::S, Key::Space,
                                Key::Enter, Key::Backspace, Key::Delete, Key::Home, Key::End, Key::P};

}  // namespace

UiInputField::UiInputField(std::string id, int maxLength) : UiNode(std::move(id)), m_buffer(maxLength) {
    raycastTarget = true;
    focusable = true;
    clipChildren = true;
    // Reads the member, since the parameter of the same name has already been moved from.
    m_buffer.SetName(this->id.empty() ? std::string("text field") : "text field '" + this->id + "'");
    background = &Add<UiImage>("background", "", idleColor);
    background->rect = UiRectTransform::Stretch();
    background->raycastTarget = false;
    placeholderLabel = &Add<UiText>("placeholder", "", 52);
    textLabel = &Add<UiText>("text", "", 52);
    // Shared look of both labels; the placeholder then gets a fainter colour and a fixed
    // rectangle, while ShowText places the text label because it scrolls.
    for (UiText* label : {placeholderLabel, textLabel}) {
        label->alignment = UiTextAlign::Left;
        label->wrap = false;
        label->color = Color::FromHex(0x5A4A6A);
    }
    placeholderLabel->color = Color::FromHex(0x5A4A6A, 0.45f);
    placeholderLabel->rect = UiRectTransform::StretchOffsets({kTextInset, 0}, {-kTextInset, 0});
    caret = &Add<UiImage>("caret", "", Color::FromHex(0xFF5C93));
    caret->raycastTarget = false;
    caret->rect = UiRectTransform::At({0, 0.5f}, {kTextInset, 0}, {5, 64});
    caret->SetActive(false);
    ShowText();
}

UiInputField::~UiInputField() {
    // The tree above may already be half gone: only the engine's input is touched.
    if (m_editing && m_input) m_input->SetTextInputWanted(false);
}

// Compares the buffer's own text before and after, so setting what is already there raises
// nothing. The labels are refreshed even when notify is false.
void UiInputField::SetText(std::string_view text, bool notify) {
    const std::string before = m_buffer.Text();
    m_buffer.SetText(text);
    ShowText();
    if (notify && m_buffer.Text() != before) OnValueChanged.Raise(m_buffer.Text());
}

void UiInputField::SetPlaceholder(std::string text) { placeholderLabel->text = std::move(text); }

// Taking the focus normally starts editing through OnFocusChanged; the check afterwards covers a
// field with no system, or one that had the focus without editing.
void UiInputField::BeginEdit() {
    if (UiSystem* system = System()) system->SetFocus(this);
    if (!m_editing) StartEditing();
}

void UiInputField::EndEdit() {
    UiSystem* system = System();
    if (system && system->Focused() == this) system->SetFocus(nullptr);  // stops editing through the focus
    if (m_editing) StopEditing();
}

void UiInputField::OnFocusChanged(bool focused) {
    if (focused && !m_editing) StartEditing();
    if (!focused && m_editing) StopEditing();
}

// Keeps the input pointer so that the destructor can switch text input off without going through
// the tree. m_editing has to be set before ShowText, which measures the caret position just while
// editing.
void UiInputField::StartEditing() {
    UiSystem* system = System();
    m_input = system ? &system->GetEngine().GetInput() : nullptr;
    m_editing = true;
    m_blink = 0;
    if (m_input) m_input->SetTextInputWanted(true);
    TellTextInputArea();
    background->color = editingColor;
    ShowText();
}

void UiInputField::TellTextInputArea() const {
    UiSystem* system = System();
    if (!m_input || !system) return;
    if (std::optional<Rect> area = system->ScreenRect(*this)) m_input->SetTextInputArea(*area);
}

// Clears the flag and the composition before ShowText, so unfinished composed text disappears and
// the label returns to its unscrolled start. OnEndEdit comes last, when listeners find the field
// already settled.
void UiInputField::StopEditing() {
    m_editing = false;
    m_buffer.ClearComposition();
    if (m_input) m_input->SetTextInputWanted(false);
    background->color = idleColor;
    caret->SetActive(false);
    ShowText();
    OnEndEdit.Raise(m_buffer.Text());
}

void UiInputField::OnPointerClick(const UiPointerEvent& e) {
    if (!m_editing) BeginEdit();
    m_buffer.SetCaret(CharacterAt(e.position.x));
    // Restarting the blink puts the caret in its visible half right after the click.
    m_blink = 0;
    ShowText();
}

bool UiInputField::OnMove(UiMove move) {
    // Left and Right move the caret (read with the other editing keys each frame);
    // Up and Down leave the field.
    return m_editing && (move == UiMove::Left || move == UiMove::Right);
}

void UiInputField::OnUpdate(float realDeltaSeconds) {
    if (!m_editing) return;
    UiSystem* system = System();
    if (!system) return;
    Input& input = system->GetEngine().GetInput();
    // A press anywhere else ends editing (the press itself went where it went).
    for (const PointerEvent& e : input.PointerEvents()) {
        if (e.phase != PointerPhase::Down) continue;
        UiNode* hit = system->HitTest(system->Scale().ToCanvas(e.position));
        // A hit on one of the field's own descendants counts as inside.
        if (hit != this && !(hit && IsAncestorOf(*hit))) {
            EndEdit();
            return;
        }
    }
    for (Key key : kEditingKeys) {
        if (input.KeyHeld(key) || input.KeyPressed(key)) input.ClaimKey(key);
    }
    // Listeners raised below may destroy this field. The token lives outside it, so it can be
    // tested before any member is touched again.
    const std::weak_ptr<const bool> alive = AliveToken();
    bool changed = false;
    if (!input.TypedText().empty()) changed |= m_buffer.Insert(input.TypedText());
    // Composed text changes what is shown but does not set the changed flag, so OnValueChanged is
    // not raised for it.
    if (input.EditingText() != m_buffer.Composition()) {
        if (input.EditingText().empty()) m_buffer.ClearComposition();
        else m_buffer.SetComposition(input.EditingText(), input.EditingCursor());
        ShowText();
    }
    EditFromKeys(input, realDeltaSeconds, changed);
    if (alive.expired() || !m_editing) return;
    if (input.KeyPressed(Key::Enter)) {
        // Copied first because EndEdit raises OnEndEdit, whose listeners may alter the text or
        // destroy the field.
        const std::string text = m_buffer.Text();
        EndEdit();
        if (alive.expired()) return;
        OnSubmitted.Raise(text);
        return;
    }
    m_blink += realDeltaSeconds;
    // Visible in the first half of each period: a blink time of 2.3 times kBlinkSeconds leaves 0.3
    // and shows the caret, 1.3 times hides it.
    caret->SetActive(std::fmod(m_blink, 2 * kBlinkSeconds) < kBlinkSeconds);
    TellTextInputArea();  // it may have moved (a scrolled list)
}

// Each repeater returns how many steps are due this frame, from the press and from holding the
// key, hence the loops. The changed flag arrives already set when text was typed, so typing and
// deleting in one frame raise OnValueChanged once.
void UiInputField::EditFromKeys(Input& input, float dt, bool changed) {
    const std::size_t caretBefore = static_cast<std::size_t>(m_buffer.Caret());
    for (int n = m_backspace.Update(input.KeyPressed(Key::Backspace), input.KeyHeld(Key::Backspace), dt); n > 0; --n) {
        changed |= m_buffer.Backspace();
    }
    for (int n = m_delete.Update(input.KeyPressed(Key::Delete), input.KeyHeld(Key::Delete), dt); n > 0; --n) {
        changed |= m_buffer.Delete();
    }
    for (int n = m_left.Update(input.KeyPressed(Key::Left), input.KeyHeld(Key::Left), dt); n > 0; --n) {
        m_buffer.MoveLeft();
    }
    for (int n = m_right.Update(input.KeyPressed(Key::Right), input.KeyHeld(Key::Right), dt); n > 0; --n) {
        m_buffer.MoveRight();
    }
    if (input.KeyPressed(Key::Home)) m_buffer.Home();
    if (input.KeyPressed(Key::End)) m_buffer.End();
    if (changed) {
        Changed();
    } else if (static_cast<std::size_t>(m_buffer.Caret()) != caretBefore) {
        // The caret moved without an edit: it is redrawn and kept visible, but no event is raised.
        // Left at the start of the text does not get here.
        m_blink = 0;
        ShowText();
    }
}

// Raising the event stays the last step, since a listener may destroy the field.
void UiInputField::Changed() {
    m_blink = 0;
    ShowText();
    OnValueChanged.Raise(m_buffer.Text());
}

// Width of the first characters in canvas units, measured at the pixel size of the font and scaled
// back. With font size 52 and 0.5 pixels per unit it measures at 26, and 130 pixels become 260
// units. The negated test also turns away a NaN scale.
float UiInputField::Advance(int chars) const {
    UiSystem* system = System();
    const float ppu = system ? system->Scale().pixelsPerUnit : 1.0f;
    if (!(ppu > 0) || chars <= 0) return 0;
    const std::string shown = m_buffer.DisplayText();
    TextKey key{textLabel->font, std::max(1, static_cast<int>(std::lround(textLabel->fontSize * ppu))),
                shown.substr(0, m_buffer.DisplayByteOffset(chars))};
    return TextMeasurer::Active().MeasureText(key).x / ppu;
}

int UiInputField::CharacterAt(float canvasX) const {
    // Makes the press relative to the start of the text, which lies m_scroll further left when
    // scrolled.
    const float x = canvasX - (CanvasRect().x + kTextInset - m_scroll);
    // The boundary nearest the press; fields hold tens of characters, so measuring
    // each prefix is cheap enough for a click.
    int best = 0;
    float bestDistance = std::abs(x);
    const int count = m_buffer.Length();
    for (int i = 1; i <= count; ++i) {
        // With boundaries at 0, 20 and 44, a press at 30 is 30, 10 and 14 away, so the caret goes
        // to 1. Presses before the text give 0, and those past its end give the count.
        const float d = std::abs(Advance(i) - x);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

void UiInputField::ShowText() {
    const std::string shown = m_buffer.DisplayText();
    textLabel->text = shown;
    placeholderLabel->SetActive(shown.empty());
    // A field narrower than its two insets gets width 0 instead of a negative one.
    const float width = std::max(0.0f, LayoutRect().width - 2 * kTextInset);
    const float caretX = m_editing ? Advance(m_buffer.DisplayCaret()) : 0.0f;
    // Keep the caret in sight; text that fits does not scroll.
    if (caretX - m_scroll > width) m_scroll = caretX - width;
    // With a width of 400, a caret at 520 scrolls to 120; moving it back to 90 then lowers the
    // scroll to 90. In between, the scroll stays put.
    if (caretX < m_scroll) m_scroll = caretX;
    // Characters being composed count towards the length too, as they are part of the displayed
    // text.
    if (!m_editing || Advance(m_buffer.Length() + static_cast<int>(DecodeUtf8(m_buffer.Composition()).size())) <= width) {
        m_scroll = 0;
    }
    // Scrolled text starts left of the field (clipped there); its right end stays.
    textLabel->rect = UiRectTransform::StretchOffsets({kTextInset - m_scroll, 0}, {-kTextInset, 0});
    caret->rect.anchoredPosition = {kTextInset + caretX - m_scroll, 0};
    // The height follows the label's font size: 52 gives 59.8, replacing the size set in the
    // constructor.
    caret->rect.sizeDelta = {5, textLabel->fontSize * 1.15f};
}

}  // namespace mivo
