/*
 * Shows a chosen option in a field and, while open, a list of the options on a canvas of its own.
 * OnPressed toggles the list; Open builds it afresh from the model, and a pressed row calls Pick,
 * which stores the choice, closes the list and raises the event. The list node watches for reasons
 * to close, such as an outside press or the back key. Close destroys the canvas with its rows, so
 * code running inside a row or the list node must not touch its own members afterwards.
 */
#include "platform/ui/ui_dropdown.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_scroll_view.h"
#include "platform/ui/ui_system.h"

namespace mivo {

// One option of the open list: a press chooses it.
class UiDropdownRow : public UiPressable {
public:
    UiDropdownRow(UiDropdown& owner, int index)
        : UiPressable("option " + std::to_string(index)), m_owner(owner), m_index(index) {
        pressEffect = false;
    }

protected:
    // Closing the list destroys this row: nothing may run after Pick.
    void OnPressed() override { m_owner.Pick(m_index); }

private:
    // The field owns the list canvas and so this row, which is why a plain reference is enough.
    UiDropdown& m_owner;
    int m_index;
};

// The whole list canvas: a press outside the list panel, the back key, or the
// field going out of sight closes it.
class UiDropdownList : public UiNode {
public:
    explicit UiDropdownList(UiDropdown& owner) : UiNode("drop-down list"), m_owner(owner) { raycastTarget = true; }
    UiImage* panel = nullptr;

    bool HandlesPointer() const override { return true; }
    void OnPointerDown(const UiPointerEvent& e) override {
        const Rect r = panel ? panel->CanvasRect() : Rect{};
        // The panel's edges count as inside, so a press exactly on the border keeps the list open.
        const bool inside = e.position.x >= r.x && e.position.x <= r.x + r.width && e.position.y >= r.y &&
                            e.position.y <= r.y + r.height;
        if (!inside) m_owner.Close();  // destroys this node
    }
    void OnUpdate(float) override {
        UiSystem* system = m_owner.System();
        // The list is on another canvas and does not vanish with its field, so it has to check
        // each update whether the field is still shown.
        if (!system || !m_owner.ActiveInTree() || m_owner.EffectiveAlpha() <= 0) {
            m_owner.Close();
            return;
        }
        Input& input = system->GetEngine().GetInput();
        // A press that something else has claimed is left alone, so one press does not close two
        // things.
        if (input.KeyPressed(Key::Back) && !input.KeyClaimed(Key::Back)) {
            // The list is the top of everything: its back key closes only the list.
            input.ClaimKey(Key::Back);
            m_owner.Close();
        }
    }

private:
    UiDropdown& m_owner;
};

UiDropdown::UiDropdown(std::string id) : UiPressable(std::move(id)) {
    // The parameter has been moved from by now; this->id holds the name.
    m_model.SetName(this->id.empty() ? std::string("drop-down") : "drop-down '" + this->id + "'");
    background = &Add<UiImage>("background", "", Color::White());
    background->rect = UiRectTransform::Stretch();
    background->raycastTarget = false;
    label = &Add<UiText>("label", "", 48);
    // The 96 units left free on the right hold the arrow, which is 64 wide and 24 from the edge,
    // 88 in all.
    label->rect = UiRectTransform::StretchOffsets({32, 0}, {-96, 0});
    label->alignment = UiTextAlign::Left;
    label->wrap = false;
    label->shrinkToFit = true;
    label->color = itemTextColor;
    arrow = &Add<UiText>("arrow", "\u25BE", 56);
    arrow->rect = UiRectTransform::At({1, 0.5f}, {-24, 0}, {64, 64}, {1, 0.5f});
    arrow->color = itemTextColor;
    arrow->font = "fonts/DejaVuSans";  // the rounded font has no arrows
}

UiDropdown::~UiDropdown() = default;

// An open list still shows the old options, and its row indices may no longer fit, so it is
// closed. The event comes last, when the label already shows the new choice, and is not raised if
// nothing is chosen.
void UiDropdown::SetOptions(std::vector<DropdownOption> options) {
    const bool changed = m_model.SetOptions(std::move(options));
    if (IsOpen()) Close();
    ShowChosen();
    if (changed && m_model.Chosen() >= 0) OnValueChanged.Raise(m_model.Chosen());
}

void UiDropdown::SetOptions(const std::vector<std::string>& texts) {
    std::vector<DropdownOption> options;
    options.reserve(texts.size());
    for (const std::string& t : texts) options.push_back({t, ""});
    SetOptions(std::move(options));
}

// The label is refreshed whether or not `notify` is set; only the event depends on it.
void UiDropdown::SetValue(int index, bool notify) {
    const bool changed = m_model.Choose(index);
    ShowChosen();
    if (changed && notify) OnValueChanged.Raise(m_model.Chosen());
}

void UiDropdown::ShowChosen() {
    const DropdownOption* chosen = m_model.ChosenOption();
    label->text = chosen ? chosen->text : std::string();
}

void UiDropdown::OnPressed() {
    if (IsOpen()) Close();
    else Open();
}

// Does nothing when already open, outside a canvas with a live system, or without options.
void UiDropdown::Open() {
    UiSystem* system = System();
    UiCanvas* own = Canvas();
    if (IsOpen() || !system || !own || m_model.Count() == 0) return;
    // Handed on with the focus, so that moving it to the chosen row keeps the ring as the player
    // had it.
    const bool byKeys = system->FocusRingShown();
    // A separate canvas takes its place in the drawing order from kListSortOrder, whatever the
    // order of the field's own canvas.
    m_list = std::make_unique<UiCanvas>(*system, id + " list", kListSortOrder);
    UiDropdownList& list = m_list->Add<UiDropdownList>(*this);
    list.rect = UiRectTransform::Stretch();

    const Rect field = CanvasRect();
    const Rect area = own->LayoutRect();
    const int count = m_model.Count();
    // Six rows of 80 with a padding of 10 ask for 500. Fewer options than minListItems still ask
    // for that many rows.
    const float wanted = itemHeight * static_cast<float>(std::max(count, minListItems)) + 2 * listPadding;
    // A small gap between the field and its list, on whichever side it opens.
    const float gap = 10;
    const DropdownListPlacement place =
        PlaceDropdownList(field.y - gap, field.y + field.height + gap, wanted, area.y, area.y + area.height);
    // The placement gives the top edge, but the rectangle is anchored by its lower left corner: a
    // top of 900 with a height of 500 puts it at 400.
    const UiRectTransform where =
        UiRectTransform::At({0, 0}, {field.x, place.top - place.height}, {field.width, place.height}, {0, 0});
    // The list wears the field's picture (a rounded field opens a rounded list),
    // over a soft shadow that lifts it off the screen below.
    UiImage& shadow = list.Add<UiImage>("shadow", background->picture, Color{0, 0, 0, 0.16f});
    UiImage& panel = list.Add<UiImage>("panel", background->picture, listColor);
    for (UiImage* part : {&shadow, &panel}) {
        part->type = background->type;
        part->sliceBorder = background->sliceBorder;
        part->sliceFraction = background->sliceFraction;
        part->rect = where;
    }
    shadow.raycastTarget = false;
    // Has to come after the loop, which overwrites both rectangles.
    shadow.rect.anchoredPosition += Vec2{0, -10};
    list.panel = &panel;

    UiScrollView& view = panel.Add<UiScrollView>("options");
    m_listView = &view;
    view.rect = UiRectTransform::Stretch(listPadding);
    view.SetOverscroll(ScrollOverscroll::Clamped);
    // Counts the real options, not minListItems, so a short list does not scroll over blank rows.
    view.SetContentLength(itemHeight * static_cast<float>(count));
    UiDropdownRow* chosenRow = nullptr;
    for (int i = 0; i < count; ++i) {
        UiDropdownRow& row = view.Content().Add<UiDropdownRow>(*this, i);
        // Rows span the width and hang from the top edge of the content, so offsets go down: at a
        // height of 80, row 3 sits at -240.
        row.rect.anchorMin = {0, 1};
        row.rect.anchorMax = {1, 1};
        row.rect.pivot = {0.5f, 1};
        row.rect.anchoredPosition = {0, -itemHeight * static_cast<float>(i)};
        row.rect.sizeDelta = {0, itemHeight};
        const bool chosen = i == m_model.Chosen();
        UiImage& shade = row.Add<UiImage>("shade", "", chosen ? chosenItemColor : itemColor);
        shade.rect = UiRectTransform::Stretch();
        shade.raycastTarget = false;
        UiText& text = row.Add<UiText>("label", m_model.Options()[static_cast<std::size_t>(i)].text, 46);
        text.rect = UiRectTransform::StretchOffsets({28, 0}, {-28, 0});
        text.alignment = UiTextAlign::Left;
        text.wrap = false;
        text.shrinkToFit = true;
        text.color = itemTextColor;
        if (chosen) chosenRow = &row;
    }
    // Without a chosen option no row takes the focus, and ShowRow ignores the negative index.
    if (chosenRow) system->SetFocus(chosenRow, byKeys);
    ShowRow(m_model.Chosen());
}

// Scrolls only as far as needed to bring the whole row into view. With rows of 80 and a view of
// 400 at offset 0, row 6 spans 480..560, so the offset becomes 160; a row already in view moves
// nothing.
void UiDropdown::ShowRow(int index) {
    if (!m_listView || index < 0) return;
    // The view may not be laid out yet: its length is the panel's less the padding.
    const float viewLength = std::max(0.0f, m_listView->Parent()->rect.sizeDelta.y - 2 * listPadding);
    const float top = itemHeight * static_cast<float>(index);
    float offset = m_listView->Offset().y;
    if (top < offset) offset = top;
    else if (top + itemHeight > offset + viewLength) offset = top + itemHeight - viewLength;
    if (offset != m_listView->Offset().y) m_listView->SetOffset({0, offset});
}

// Close destroys the row that called this, so from there on only the field's members and locals
// are used.
void UiDropdown::Pick(int index) {
    UiSystem* system = System();
    const bool byKeys = system && system->FocusRingShown();
    const bool changed = m_model.Choose(index);
    ShowChosen();
    Close();
    // The focus comes back to the field, so the arrows go on from here.
    if (system) system->SetFocus(this, byKeys);
    // Raised last, so a handler finds the list closed and the label up to date.
    if (changed) OnValueChanged.Raise(m_model.Chosen());
}

void UiDropdown::Close() {
    // Points into the canvas destroyed on the next line, so it is cleared first. Closing a closed
    // list does nothing.
    m_listView = nullptr;
    m_list.reset();
}

}  // namespace mivo
