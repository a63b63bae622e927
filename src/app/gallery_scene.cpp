/*
 * Shows the UI widgets on one canvas, laid out by fixed offsets inside a centred column. Small
 * helpers build boxes, labels, rows, buttons and toggles from the same two pictures, and
 * GalleryScreen::Build arranges them from top to bottom. The long list asks GalleryRows for cells
 * and has them filled again for other rows, while Update shows how many cells were really made.
 * Callbacks write straight into labels owned by the canvas, so the screen keeps canvas, data
 * source and subscriptions together as members.
 */
#include "app/gallery_scene.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/ui_gallery_scene.h"
#include "platform/engine/engine.h"
#include "platform/engine/world.h"
#include "platform/log/platform_log.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_dropdown.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_input_field.h"
#include "platform/ui/ui_recycling_list.h"
#include "platform/ui/ui_scroll_view.h"
#include "platform/ui/ui_slider.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"
#include "platform/ui/ui_toggle.h"

namespace mivo {
namespace {

constexpr const char* kBox = "art/ui/rounded_rect";  // white, corners of a quarter of its side
constexpr const char* kKnob = "art/ui/circle";  // a white disc
const UiBorder kBoxFraction{0.25f, 0.25f, 0.25f, 0.25f};

const Color kInk = Color::FromHex(0x5A4A6A);
const Color kPink = Color::FromHex(0xFF8FB8);
const Color kLilac = Color::FromHex(0xC9B6E4);
const Color kCream = Color::FromHex(0xFFF6FA);

// The white picture takes on `color`. `corner` is the corner size in the layout and kBoxFraction
// the matching part of the picture, so corners keep their shape when the box is stretched. No rect
// is set here; callers set it on the returned image.
UiImage& Box(UiNode& parent, const std::string& id, Color color, float corner = 36) {
    UiImage& box = parent.Add<UiImage>(id, kBox, color);
    box.Sliced({corner, corner, corner, corner}, kBoxFraction);
    return box;
}

UiText& Label(UiNode& parent, const std::string& id, const std::string& text, float size, UiRectTransform rect,
              UiTextAlign align = UiTextAlign::Left) {
    UiText& label = parent.Add<UiText>(id, text, size);
    label.rect = rect;
    label.alignment = align;
    label.color = kInk;
    return label;
}

// A row of the column: stretched across it, `height` tall, its top `top` below the column's top.
UiNode& Row(UiNode& column, const std::string& id, float top, float height) {
    // The anchors span the full width at the column's top edge, so a sizeDelta of 0 in x means
    // exactly as wide as the column. The y axis points up, hence the minus: top 160 with height
    // 150 covers 160 to 310 below the top.
    UiNode& row = column.Add<UiNode>(id);
    row.rect.anchorMin = {0, 1};
    row.rect.anchorMax = {1, 1};
    row.rect.pivot = {0.5f, 1};
    row.rect.anchoredPosition = {0, -top};
    row.rect.sizeDelta = {0, height};
    return row;
}

// A fixed-size element at `x` from the row's left edge, centred on its height.
UiRectTransform LeftAt(float x, Vec2 size) { return UiRectTransform::At({0, 0.5f}, {x, 0}, size, {0, 0.5f}); }

UiButton& Button(UiNode& parent, const std::string& id, const std::string& text, Vec2 size, float x, Color color) {
    UiButton& button = parent.Add<UiButton>(id);
    button.rect = LeftAt(x, size);
    // The face is added before the label, so it is child 0 and the label child 1. Build relies on
    // this order when it changes the font size of the jump button.
    Box(button, "face", color).rect = UiRectTransform::Stretch();
    UiText& label = Label(button, "label", text, 50, UiRectTransform::Stretch(), UiTextAlign::Center);
    label.font = UiText::kBoldFont;
    label.color = Color::White();
    return button;
}

UiToggle& Toggle(UiNode& parent, const std::string& id, const std::string& text, bool on, float x) {
    UiToggle& toggle = parent.Add<UiToggle>(id, on);
    toggle.rect = LeftAt(x, {250, 90});
    // The check sits centred in the box, as 16 + 58 + 16 = 90; the text starts at 110, which is 20
    // past the box.
    Box(toggle, "box", Color::White(), 24).rect = LeftAt(0, {90, 90});
    UiImage& check = Box(toggle, "check", kPink, 16);
    check.rect = LeftAt(16, {58, 58});
    // Gives the toggle the image that stands for its on state; the box and the text are not tied
    // to the state.
    toggle.onGraphic = &check;
    Label(toggle, "label", text, 44, UiRectTransform::StretchOffsets({110, 0}, {0, 0}));
    return toggle;
}

// 10,000 rows of one size; each cell shows its row's number on alternating colours.
class GalleryRows : public ListDataSource<UiNode> {
public:
    static constexpr int kRows = 10000;
    // Must be set before the list gets this data source, because MakeCell adds its cells to the
    // list's content through it.
    UiRecyclingList* list = nullptr;

    int CellCount() override { return kRows; }
    // The same 110 as the list's fixedCellSize in Build; change both together.
    float CellSize(int) override { return 110; }
    // Makes an empty cell that belongs to no particular row, so the row argument is ignored. The
    // shade must stay child 0 and the label child 1, since BindCell finds them by index.
    UiNode* MakeCell(int) override {
        UiNode& cell = list->Content().Add<UiNode>("row cell");
        Box(cell, "shade", Color::White(), 24).rect = UiRectTransform::Stretch(6);
        UiText& text = Label(cell, "label", "", 44, UiRectTransform::StretchOffsets({30, 0}, {-20, 0}));
        text.wrap = false;
        return &cell;
    }
    // Sets both colour and text on every call, because a reused cell still carries those of its
    // former row. Rows count from 0 and are shown from 1: row 0 is cream and reads "Row 1". The
    // casts are unchecked and hold only for cells built by MakeCell.
    void BindCell(UiNode& cell, int row) override {
        static_cast<UiImage*>(cell.Children()[0].get())->color = row % 2 ? Color::FromHex(0xFFE3EE) : kCream;
        static_cast<UiText*>(cell.Children()[1].get())->text = "Row " + std::to_string(row + 1);
    }
};

// Owns the gallery's canvas for as long as the scene lives, and keeps its
// live read-outs (slider values, cells made) up to date.
class GalleryScreen : public Component {
public:
    void Awake() override {
        UiSystem* ui = UiSystem::Of(GetEngine());
        // Without a UI system nothing is built; m_cells stays null and Update returns at once.
        if (!ui) {
            PlatformLog::Error("Gallery: this engine has no UI system; nothing to show");
            return;
        }
        m_canvas = std::make_unique<UiCanvas>(*ui, "gallery", 0);
        Build(*m_canvas);
    }

    void Update() override {
        // Build sets m_cells last, after m_list, so this one test covers both pointers.
        if (!m_cells) return;
        char text[64];
        std::snprintf(text, sizeof text, "%d cells for %d rows", m_list->Recycler().MadeCount(), GalleryRows::kRows);
        m_cells->text = text;
    }

private:
    void Build(UiCanvas& canvas) {
        UiImage& backdrop = canvas.Add<UiImage>("backdrop", "", Color::FromHex(0xF3ECF8));
        backdrop.rect = UiRectTransform::Stretch();
        // The backdrop covers the whole canvas but is only decoration, so it takes no part in
        // pointer hits.
        backdrop.raycastTarget = false;
        // A column of the reference width, centred: wider screens get margins,
        // taller ones a longer list at the bottom.
        UiNode& column = canvas.Add<UiNode>("column");
        // Both x anchors lie on the middle, so the sizeDelta of 1000 is the full width; the y
        // anchors span the canvas, so the height follows the screen.
        column.rect.anchorMin = {0.5f, 0};
        column.rect.anchorMax = {0.5f, 1};
        column.rect.sizeDelta = {1000, 0};

        UiNode& title = Row(column, "title row", 40, 110);
        UiText& heading = Label(title, "title", "Widget gallery", 84, UiRectTransform::Stretch(), UiTextAlign::Center);
        heading.font = UiText::kBoldFont;
        // Ends flush with the column's right edge: 810 + 190 = 1000.
        UiButton& basics = Button(title, "to-basics", "Basics", {190, 70}, 810, kLilac);
        m_toBasics = basics.OnClick.Subscribe([this] { GetEngine().Scenes().LoadScene(kUiGallerySceneName); });

        UiNode& fonts = Row(column, "fonts row", 160, 150);
        Label(fonts, "rounded", "Quicksand: Mivo Cats 1,234,567", 48, UiRectTransform::Row(1, 0, 70));
        UiText& dejavu = Label(fonts, "dejavu", "DejaVu: Ünïcødé ✓ Ωμέγα Жёлтый", 44, UiRectTransform::Row(0, 0, 70));
        dejavu.font = "fonts/DejaVuSans";

        UiNode& images = Row(column, "images row", 330, 170);
        UiImage& star = images.Add<UiImage>("simple", "art/demo/star");
        star.rect = LeftAt(0, {160, 160});
        UiImage& panel = images.Add<UiImage>("sliced", "art/demo/panel");
        panel.Sliced({40, 40, 40, 40}, {0.125f, 0.25f, 0.125f, 0.25f});
        panel.rect = LeftAt(190, {330, 160});
        Label(panel, "label", "sliced", 44, UiRectTransform::Stretch(), UiTextAlign::Center).color = Color::White();
        Box(images, "bar back", Color::White(), 20).rect = UiRectTransform::At({0, 0.5f}, {550, 0}, {200, 44}, {0, 0.5f});
        // Lies exactly over "bar back", which shows through as the unfilled part: 0.65 of 200
        // fills 130 from the left. The gauge and the ring below are built in the same way.
        UiImage& bar = Box(images, "bar", kPink, 20);
        bar.Filled(UiFillMethod::Horizontal, UiFillOrigin::Left, 0.65f);
        bar.rect = UiRectTransform::At({0, 0.5f}, {550, 0}, {200, 44}, {0, 0.5f});
        Box(images, "level back", Color::White(), 20).rect = LeftAt(770, {44, 160});
        UiImage& gauge = Box(images, "vertical fill", kLilac, 20);
        gauge.Filled(UiFillMethod::Vertical, UiFillOrigin::Bottom, 0.4f);
        gauge.rect = LeftAt(770, {44, 160});
        images.Add<UiImage>("ring back", kKnob, Color::White()).rect = LeftAt(840, {160, 160});
        UiImage& ring = images.Add<UiImage>("radial", kKnob, kPink);
        // 0.7 of a full turn is 252 degrees, starting at the top.
        ring.Filled(UiFillMethod::Radial360, UiFillOrigin::Top, 0.7f);
        ring.rect = LeftAt(840, {160, 160});

        UiNode& buttons = Row(column, "buttons row", 530, 120);
        Button(buttons, "play", "Play", {260, 110}, 0, kPink);
        Button(buttons, "locked", "Locked", {260, 110}, 280, kPink).interactable = false;
        Toggle(buttons, "sound", "Sound", true, 580);
        Toggle(buttons, "vibrate", "Shake", false, 800);

        UiNode& sliders = Row(column, "sliders row", 680, 200);
        // The row holds two sliders, so its elements hang from the top edge, with centres 50 and
        // 150 below it, instead of using LeftAt, which centres on the row.
        Label(sliders, "volume label", "Volume", 44, UiRectTransform::At({0, 1}, {0, -50}, {220, 80}, {0, 0.5f}));
        UiSlider& volume = sliders.Add<UiSlider>("volume", SliderRange{0, 1}, 0.8f);
        volume.rect = UiRectTransform::At({0, 1}, {220, -50}, {600, 90}, {0, 0.5f});
        volume.handle->picture = kKnob;
        // The starting text is written by hand to match the slider's 0.8, as the label is
        // otherwise updated only when the value changes. The level label's "3" follows the same
        // rule.
        UiText& volumeValue = Label(sliders, "volume value", "0.80", 44,
                                    UiRectTransform::At({0, 1}, {850, -50}, {150, 80}, {0, 0.5f}));
        m_volume = volume.OnValueChanged.Subscribe([&volumeValue](float v) {
            char text[16];
            std::snprintf(text, sizeof text, "%.2f", v);
            volumeValue.text = text;
        });
        Label(sliders, "level label", "Level", 44, UiRectTransform::At({0, 1}, {0, -150}, {220, 80}, {0, 0.5f}));
        UiSlider& level = sliders.Add<UiSlider>("level", SliderRange{0, 10, true}, 3);
        level.rect = UiRectTransform::At({0, 1}, {220, -150}, {600, 90}, {0, 0.5f});
        level.handle->picture = kKnob;
        UiText& levelValue =
            Label(sliders, "level value", "3", 44, UiRectTransform::At({0, 1}, {850, -150}, {150, 80}, {0, 0.5f}));
        m_level = level.OnValueChanged.Subscribe([&levelValue](float v) {
            // The cast drops any fraction, so the label shows a whole number.
            levelValue.text = std::to_string(static_cast<int>(v));
        });

        UiNode& choices = Row(column, "choices row", 900, 120);
        UiDropdown& theme = choices.Add<UiDropdown>("theme");
        theme.rect = LeftAt(0, {440, 110});
        theme.background->picture = kBox;
        theme.background->Sliced({36, 36, 36, 36}, kBoxFraction);
        theme.SetOptions(std::vector<std::string>{"Candy", "Night", "Mint", "Peach", "Cloud"});
        UiInputField& name = choices.Add<UiInputField>("name", 16);
        name.rect = LeftAt(470, {530, 110});
        name.background->picture = kBox;
        name.background->Sliced({36, 36, 36, 36}, kBoxFraction);
        name.SetPlaceholder("Your name");

        // The two lists fill what is left of the screen's height.
        UiNode& lists = column.Add<UiNode>("lists");
        // The choices row ends at 900 + 120 = 1020, so starting at 1050 leaves a gap of 30, and
        // another 30 stays free at the bottom. On a column 1920 tall the lists get 1920 - 1050 -
        // 30 = 840.
        lists.rect = UiRectTransform::StretchOffsets({0, 30}, {0, -1050});
        UiNode& left = lists.Add<UiNode>("scroll side");
        left.rect = UiRectTransform::Stretch();
        // The sides take 48% each, leaving 4% of the 1000 wide column, or 40, between them.
        left.rect.anchorMax = {0.48f, 1};
        UiNode& right = lists.Add<UiNode>("list side");
        right.rect = UiRectTransform::Stretch();
        right.rect.anchorMin = {0.52f, 0};

        Label(left, "scroll title", "Scroll view", 44, UiRectTransform::Row(1, 0, 70));
        Box(left, "scroll frame", Color::White(), 30).rect = UiRectTransform::StretchOffsets({0, 0}, {0, -80});
        UiScrollView& scroll = left.Add<UiScrollView>("scroll");
        // Inset by 14 from the frame on every side: the frame starts 80 below the top, the content
        // 80 + 14 = 94.
        scroll.rect = UiRectTransform::StretchOffsets({14, 14}, {-14, -94});
        const int settings = 14;
        // Rows are 100 tall and 110 apart, the first 10 below the top. The last of the 14 ends at
        // 10 + 13 * 110 + 100 = 1540, so a length of 14 * 110 + 20 = 1560 leaves 20 below it.
        scroll.SetContentLength(settings * 110.0f + 20);
        for (int i = 0; i < settings; ++i) {
            UiNode& row = scroll.Content().Add<UiNode>("setting " + std::to_string(i + 1));
            row.rect = UiRectTransform::Row(1, -10 - 110.0f * static_cast<float>(i), 100);
            Box(row, "shade", i % 2 ? kCream : Color::FromHex(0xEDE4F6), 24).rect = UiRectTransform::Stretch();
            Label(row, "label", "Setting " + std::to_string(i + 1), 44,
                  UiRectTransform::StretchOffsets({30, 0}, {-20, 0}));
        }

        UiText& listTitle = Label(right, "list title", "10,000 rows", 44, UiRectTransform::Row(1, 0, 70));
        // Narrowed because the jump button takes the right end of the same strip.
        listTitle.rect.anchorMax = {0.55f, 1};
        UiButton& jump = Button(right, "jump", "Row 5000", {220, 70}, 0, kLilac);
        // Replaces the left-aligned rect that Button set and pins the button to the top right
        // corner.
        jump.rect = UiRectTransform::At({1, 1}, {0, 0}, {220, 70}, {1, 1});
        // Child 1 is the label made by Button; its size of 50 is reduced for this smaller button.
        static_cast<UiText*>(jump.Children()[1].get())->fontSize = 36;
        Box(right, "list frame", Color::White(), 30).rect = UiRectTransform::StretchOffsets({0, 60}, {0, -80});
        UiRecyclingList& list = right.Add<UiRecyclingList>("rows");
        // The bottom inset is the frame's 60 plus 14; the strip of 60 below the frame holds the
        // read-out of cells made, which is 56 tall.
        list.rect = UiRectTransform::StretchOffsets({14, 74}, {-14, -94});
        list.fixedCellSize = 110;
        // Comes before SetDataSource, so that the list can ask for cells right away.
        m_rows.list = &list;
        list.SetDataSource(&m_rows);
        m_list = &list;
        // Rows count from 0, so index 4999 is the one labelled "Row 5000".
        m_jump = jump.OnClick.Subscribe([&list] { list.JumpTo(4999, 0.4f); });
        m_cells = &Label(right, "cells", "", 36, UiRectTransform::Row(0, 0, 56));
    }

    // Member order matters, since members are destroyed in reverse: the subscriptions go first,
    // then the canvas with the labels their callbacks write to, and last the rows, which the list
    // on the canvas points to.
    GalleryRows m_rows;
    std::unique_ptr<UiCanvas> m_canvas;
    UiRecyclingList* m_list = nullptr;
    UiText* m_cells = nullptr;
    Subscription m_volume;
    Subscription m_level;
    Subscription m_jump;
    Subscription m_toBasics;
};

void BuildGalleryScene(World& world) {
    GameObject& cameraObject = world.CreateObject("Main Camera");
    auto& camera = cameraObject.AddComponent<Camera>();
    camera.isMain = true;
    camera.backgroundColor = Color::FromHex(0xF3ECF8);
    // The screen builds its own canvas in Awake, so the scene needs only this object and a camera,
    // whose background has the same colour as the backdrop.
    world.CreateObject("gallery").AddComponent<GalleryScreen>();
}

}  // namespace

void RegisterGalleryScene(Engine& engine) { engine.Scenes().Register(kGallerySceneName, BuildGalleryScene); }

}  // namespace mivo
