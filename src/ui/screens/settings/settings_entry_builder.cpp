/*
 * Turns a layout line into toolkit nodes and the object that drives them. BuildSettingsEntry picks
 * a builder by kind; the builder adds an entry node under the content, hangs the card, label and
 * control on it, and hands them to a header or row object. Those objects load their stored state
 * in their constructors, so a control is complete before its object is made. The nodes belong to
 * the UI tree, while the caller owns the returned object, which points into that tree and must go
 * first.
 */
#include "ui/screens/settings/settings_entry_builder.h"

#include <string>

#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_slider.h"
#include "platform/ui/ui_text.h"
#include "platform/ui/ui_toggle.h"
#include "ui/screens/settings/dropdown_settings.h"
#include "ui/screens/settings/setting_group.h"
#include "ui/screens/settings/settings_look.h"
#include "ui/screens/settings/slider_setting.h"
#include "ui/screens/settings/toggle_setting.h"

namespace mivo {
namespace {

using namespace settings_look;
using Kind = SettingsEntry::Kind;

// Entry heights include the gap below, so a 150 high row shows a card of 150 - 16 = 134.
constexpr float kHeaderHeight = 130;
constexpr float kRowHeight = 150;
constexpr float kNoteHeight = 130;
constexpr float kGap = 16;  // between two cards, inside each entry's height

// The header's arrow: it reads its direction from the sign of its vertical
// scale, which the header flips (a flipped scale alone draws the same glyph).
class FoldArrow : public UiText {
public:
    // Starts with the folded glyph; OnUpdate then picks the glyph from the scale, so the header
    // needs to know nothing about text.
    explicit FoldArrow(std::string id) : UiText(std::move(id), "\u25BC", 44) {}
    void OnUpdate(float) override { text = rect.scale.y < 0 ? "\u25B2" : "\u25BC"; }
};

UiImage& Card(UiNode& entry, Color color) {
    UiImage& card = entry.Add<UiImage>(entry.id + "/card", kRounded, color);
    card.Sliced(kRoundBorder, kRoundFraction);
    // Half the gap comes off the top and half off the bottom, 8 units each, so two neighbouring
    // cards end up 16 apart.
    card.rect = UiRectTransform::StretchOffsets({0, kGap / 2}, {0, -kGap / 2});
    // The card is only a background and must not take touches meant for the column.
    card.raycastTarget = false;
    return card;
}

// Every control sits in the right half of its row, the label in the left:
// Up / Down then move straight from control to control (the focus goes to the
// nearest element in line), never off to a button beside the column.
UiText& Label(UiNode& card, const std::string& id, float width) {
    // The text stays empty here: SettingBase::OnEnable fills it from the setting's name when the
    // row shows.
    UiText& label = card.Add<UiText>(id, "", 50);
    label.color = kInk;
    label.alignment = UiTextAlign::Left;
    // The width is fixed by the caller to stay clear of the control, so a long name shrinks
    // instead of running into it.
    label.shrinkToFit = true;
    label.rect = UiRectTransform::At({0, 0.5f}, {44, 0}, {width, 100}, {0, 0.5f});
    return label;
}

UiNode& EntryNode(UiNode& content, std::string id) {
    UiNode& node = content.Add<UiNode>(std::move(id));
    // A provisional place; the screen's Relayout gives a shown entry its real offset and height.
    node.rect = UiRectTransform::Row(1, 0, 100);
    return node;
}

std::unique_ptr<SettingItem> BuildHeader(UiNode& content, const SettingsEntry& entry) {
    // The header's text does three jobs: it is the caption, part of the node ids and, through
    // SettingGroup::StoreKey, the key of the remembered fold. Changing it therefore starts the
    // header from the expanded default, and two headers with the same text would share one state.
    UiNode& node = EntryNode(content, "settings/header-entry/" + entry.text);
    // A tap anywhere on the header folds it; the keys reach its toggle, in the
    // right half like every row's control.
    UiButton& area = node.Add<UiButton>("settings/header-area/" + entry.text);
    area.rect = UiRectTransform::StretchOffsets({0, kGap / 2}, {0, -kGap / 2});
    // Keeps the keys from stopping twice on one header, once on the area and once on the toggle
    // inside it.
    area.focusable = false;
    area.clickSound = kButtonSound;
    UiImage& back = area.Add<UiImage>(area.id + "/card", kRounded, kHeader);
    back.Sliced(kRoundBorder, kRoundFraction);
    back.rect = UiRectTransform::Stretch();
    UiText& label = area.Add<UiText>(area.id + "/label", entry.text, 56);
    label.font = UiText::kBoldFont;
    label.color = kInk;
    label.alignment = UiTextAlign::Left;
    // The right inset of 480 ends the label 16 units before the toggle, which reaches 44 + 420 =
    // 464 in from the right edge.
    label.rect = UiRectTransform::StretchOffsets({44, 0}, {-480, 0});
    UiToggle& toggle = area.Add<UiToggle>("settings/header/" + entry.text, true);
    toggle.rect = UiRectTransform::At({1, 0.5f}, {-44, 0}, {420, 100}, {1, 0.5f});
    toggle.clickSound = kButtonSound;
    FoldArrow& arrow = toggle.Add<FoldArrow>(toggle.id + "/arrow");
    arrow.color = kInk;
    arrow.rect = UiRectTransform::At({1, 0.5f}, {-40, 0}, {80, 80});
    // The constructor reads the stored fold at once and sets the toggle and arrow from it, so the
    // label text and both nodes have to exist by now.
    auto group = std::make_unique<SettingGroup>(node, entry.visibility, kHeaderHeight, toggle, label, arrow);
    UiToggle* folding = &toggle;
    // SetIsOn is called without the quiet flag, so a tap on the area takes the same path as the
    // toggle itself: change event, store, relayout. The header keeps the subscription, which ends
    // with it.
    group->Keep(area.OnClick.Subscribe([folding] { folding->SetIsOn(!folding->IsOn()); }));
    return group;
}

std::unique_ptr<SettingItem> BuildSlider(UiNode& content, const SettingsEntry& entry) {
    const std::string id = "settings/row/" + std::string(SettingNameText(entry.key));
    UiNode& node = EntryNode(content, id);
    UiImage& card = Card(node, kCard);
    UiText& label = Label(card, id + "/label", 380);
    UiText& value = card.Add<UiText>(id + "/value", "", 50);
    value.font = UiText::kBoldFont;
    value.color = kInk;
    value.alignment = UiTextAlign::Right;
    // The number's right edge is 490 in from the card's edge and the slider's left edge is 44 +
    // 420 = 464 in, which leaves 26 units between them.
    value.rect = UiRectTransform::At({1, 0.5f}, {-490, 0}, {150, 80}, {1, 0.5f});
    // The minimum is just a starting value; the row's constructor replaces it with the stored one.
    UiSlider& slider = card.Add<UiSlider>(id + "/control", entry.range, entry.range.min);
    slider.rect = UiRectTransform::At({1, 0.5f}, {-44, 0}, {420, 80}, {1, 0.5f});
    slider.handle->picture = kCircle;
    slider.fill->color = kPink;
    slider.track->color = kOffGrey;
    slider.handle->color = kInk;
    auto row = std::make_unique<SliderSetting>(node, entry.visibility, kRowHeight, entry.key, &label, slider,
                                               value, entry.format);
    // Set after construction, which is early enough because only ResetDefault reads it.
    row->retainOnReset = entry.retainOnReset;
    return row;
}

std::unique_ptr<SettingItem> BuildToggle(UiNode& content, const SettingsEntry& entry) {
    const std::string id = "settings/row/" + std::string(SettingNameText(entry.key));
    UiNode& node = EntryNode(content, id);
    UiImage& card = Card(node, kCard);
    UiText& label = Label(card, id + "/label", 560);
    // A pill with a knob: right and pink when on, left and grey when off.
    UiToggle& toggle = card.Add<UiToggle>(id + "/control");
    toggle.rect = UiRectTransform::At({1, 0.5f}, {-44, 0}, {190, 96}, {1, 0.5f});
    toggle.clickSound = kButtonSound;
    UiImage& pill = toggle.Add<UiImage>(id + "/pill", kRounded, kHeader);
    // Borders of 48 are half the pill's height of 96, which makes its ends full half circles.
    pill.Sliced({48, 48, 48, 48}, {0.5f, 0.5f, 0.5f, 0.5f});
    pill.rect = UiRectTransform::Stretch();
    UiImage& on = toggle.Add<UiImage>(id + "/knob-on", kCircle, kPink);
    // An 80 high knob in a 96 high pill leaves 8 above and below, the same as its inset from the
    // side.
    on.rect = UiRectTransform::At({1, 0.5f}, {-8, 0}, {80, 80}, {1, 0.5f});
    UiImage& off = toggle.Add<UiImage>(id + "/knob-off", kCircle, kOffGrey);
    off.rect = UiRectTransform::At({0, 0.5f}, {8, 0}, {80, 80}, {0, 0.5f});
    // The toggle is given both knobs as the graphics for its two states; the words beside it are
    // switched by ToggleSetting instead.
    toggle.onGraphic = &on;
    toggle.offGraphic = &off;
    UiText& onWord = card.Add<UiText>(id + "/on", "On", 44);
    UiText& offWord = card.Add<UiText>(id + "/off", "Off", 44);
    // Both words share one place, since ToggleSetting shows one of them at a time. Their right
    // edge at 254 lies 20 units left of the pill, which ends at 44 + 190 = 234.
    for (UiText* word : {&onWord, &offWord}) {
        word->color = kInk.WithAlpha(0.7f);
        word->alignment = UiTextAlign::Right;
        word->rect = UiRectTransform::At({1, 0.5f}, {-254, 0}, {120, 80}, {1, 0.5f});
    }
    auto row = std::make_unique<ToggleSetting>(node, entry.visibility, kRowHeight, entry.key, &label, toggle, &onWord,
                                               &offWord);
    row->retainOnReset = entry.retainOnReset;
    return row;
}

std::unique_ptr<SettingItem> BuildDropdown(UiNode& content, const SettingsEntry& entry) {
    const std::string id = "settings/row/" + std::string(SettingNameText(entry.key));
    UiNode& node = EntryNode(content, id);
    UiImage& card = Card(node, kCard);
    UiText& label = Label(card, id + "/label", 440);
    // The stepping kind is used so that Left and Right change the option without opening the list.
    SteppingDropdown& dropdown = card.Add<SteppingDropdown>(id + "/control");
    dropdown.rect = UiRectTransform::At({1, 0.5f}, {-30, 0}, {460, 100}, {1, 0.5f});
    dropdown.background->picture = kRounded;
    dropdown.background->color = kHeader;
    dropdown.background->Sliced(kRoundBorder, kRoundFraction);
    dropdown.label->color = kInk;
    dropdown.arrow->color = kInk;
    dropdown.clickSound = kButtonSound;
    auto row = std::make_unique<DropdownSettings>(node, entry.visibility, kRowHeight, entry.key, &label, dropdown);
    row->retainOnReset = entry.retainOnReset;
    return row;
}

std::unique_ptr<SettingItem> BuildNote(UiNode& content, const SettingsEntry& entry) {
    UiNode& node = EntryNode(content, "settings/note");
    UiText& words = node.Add<UiText>("settings/note/text", entry.text, 40);
    words.color = kInk.WithAlpha(0.75f);
    words.rect = UiRectTransform::Stretch(20);
    // A note is a bare SettingItem, neither header nor row, so the screen's casts pass over it
    // when it reloads, resets or binds entries; only the layout pass touches it.
    return std::make_unique<SettingItem>(node, entry.visibility, kNoteHeight);
}

}  // namespace

std::unique_ptr<SettingItem> BuildSettingsEntry(UiNode& content, const SettingsEntry& entry) {
    switch (entry.kind) {
        case Kind::Header: return BuildHeader(content, entry);
        case Kind::Slider: return BuildSlider(content, entry);
        case Kind::Toggle: return BuildToggle(content, entry);
        case Kind::Dropdown: return BuildDropdown(content, entry);
        case Kind::Note: return BuildNote(content, entry);
    }
    // Reached only by a kind outside the enum, which is then shown as a note.
    return BuildNote(content, entry);
}

}  // namespace mivo
