/*
 * Shows the UI widgets on one screen for trying them out: buttons, a toggle, sliced panels, fills,
 * text and a faded group, with a popup on a second canvas. The UiGallery component builds both
 * canvases in Start, animates the fills in Update and takes everything down in OnDestroy. Clicks
 * and toggles arrive through subscriptions whose handlers change labels, show or hide the popup,
 * or load another gallery page. Small helper functions above the class give the panels, labels and
 * buttons a common look.
 */
#include "app/ui_gallery_scene.h"

#include <cmath>
#include <memory>
#include <string>

#include "app/ads_gallery_scene.h"
#include "app/gallery_scene.h"
#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/log/platform_log.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"
#include "platform/ui/ui_toggle.h"

namespace mivo {
namespace {

constexpr const char* kRounded = "art/ui/rounded_rect";
constexpr const char* kCircle = "art/ui/circle";
constexpr const char* kCheck = "art/ui/check";
// The corners take 40 canvas units on the screen, cut from the outer quarter of the picture on
// each side.
const UiBorder kRoundBorder{40, 40, 40, 40};
const UiBorder kRoundFraction{0.25f, 0.25f, 0.25f, 0.25f};

const Color kInk = Color::FromHex(0x4A3B52);
const Color kPink = Color::FromHex(0xFF8FB1);
const Color kMint = Color::FromHex(0x7ED6B2);
const Color kCream = Color::FromHex(0xFFF4E6);

// The parent owns the new panel. The reference lets the caller change it further, as the progress
// bar does with its border and fill.
UiImage& RoundedPanel(UiNode& parent, const std::string& id, Color color, UiRectTransform where) {
    UiImage& panel = parent.Add<UiImage>(id, kRounded, color);
    panel.Sliced(kRoundBorder, kRoundFraction);
    panel.rect = where;
    return panel;
}

UiText& Label(UiNode& parent, const std::string& id, const std::string& text, float size, UiRectTransform where,
              Color color = kInk) {
    UiText& label = parent.Add<UiText>(id, text, size);
    label.rect = where;
    label.color = color;
    return label;
}

// The button node itself carries the click; its look comes from two children, a panel that fills
// it and a label inset by 10. Their ids extend the button's id, so a button \"play\" has
// \"play/art\" and \"play/label\".
UiButton& Button(UiNode& parent, const std::string& id, const std::string& text, Color color, UiRectTransform where) {
    UiButton& button = parent.Add<UiButton>(id);
    button.rect = where;
    RoundedPanel(button, id + "/art", color, UiRectTransform::Stretch());
    UiText& label = Label(button, id + "/label", text, 60, UiRectTransform::Stretch(10), Color::White());
    label.font = UiText::kBoldFont;
    return button;
}

class UiGallery : public Component {
protected:
    void Start() override {
        UiSystem* ui = UiSystem::Of(GetEngine());
        if (!ui) {
            PlatformLog::Error("UI gallery: this engine has no UI system; nothing to show");
            return;
        }
        // Not reached without a UI system; m_screen then stays null, and Update relies on that.
        Build(*ui);
    }

    void Update() override {
        // The image and text pointers used below are set by Build, together with the screen.
        if (!m_screen) return;
        // Real time: the fills move on while the game's time scale is 0.
        m_seconds += GetEngine().GetTime().UnscaledDeltaTime();
        // Runs smoothly between 0 and 1, one round in about 4.8 s. The column shows the opposite,
        // so it empties while the bar fills.
        const float wave = 0.5f + 0.5f * std::sin(static_cast<float>(m_seconds) * 1.3f);
        m_bar->fillAmount = wave;
        m_column->fillAmount = 1 - wave;
        // Falls from 1 to 0 over five seconds and starts again. At 6.5 s the remainder is 1.5,
        // which gives 0.7.
        const float timer = 1 - static_cast<float>(std::fmod(m_seconds, 5.0) / 5.0);
        m_ring->fillAmount = timer;
        // Rounded up, so a full ring reads 5 and the last second reads 1; at 0.7 the 3.5 s left
        // show as 4.
        m_countdown->text = std::to_string(static_cast<int>(std::ceil(timer * 5)));
    }

    void OnDestroy() override {
        // The handlers go first, because they hold this component and references to labels that
        // the two canvases own.
        m_subscriptions.clear();
        m_popup.reset();
        m_screen.reset();
    }

private:
    void Build(UiSystem& ui) {
        m_screen = std::make_unique<UiCanvas>(ui, "gallery");
        UiCanvas& s = *m_screen;
        s.Add<UiImage>("backdrop", "", kCream).rect = UiRectTransform::Stretch();

        UiText& title = Label(s, "title", "UI gallery", 96, UiRectTransform::Row(1, -40, 130), Color::White());
        title.font = UiText::kBoldFont;
        title.outlineColor = kInk;
        title.outlineWidth = 5;
        title.shadowColor = kInk.WithAlpha(0.4f);
        title.shadowOffset = {6, -8};

        // Buttons: a working one counting its clicks, a greyed one, one opening the popup.
        UiButton& play = Button(s, "play", "Play", kMint, UiRectTransform::At({0.5f, 1}, {-330, -260}, {300, 130}));
        // No click sound of its own yet: the impact sound shows the hook at work.
        play.clickSound = "audio/sfx/impact";
        UiButton& off = Button(s, "disabled", "Off", kMint, UiRectTransform::At({0.5f, 1}, {0, -260}, {300, 130}));
        // Looks like the Play button but cannot be pressed, and no handler is attached to it.
        off.interactable = false;
        UiButton& open = Button(s, "open-popup", "Popup", kPink, UiRectTransform::At({0.5f, 1}, {330, -260}, {300, 130}));
        // The gallery's second page: the larger widgets.
        UiButton& widgets = Button(s, "to-widgets", "Widgets", kPink,
                                   UiRectTransform::At({1, 1}, {-30, -430}, {220, 80}, {1, 1}));
        // The subscription is kept in m_subscriptions, to be dropped with the others in OnDestroy.
        // The page is loaded by name, so its scene has to be registered separately;
        // RegisterUiGalleryScene adds just this one.
        m_subscriptions.push_back(widgets.OnClick.Subscribe([this] { GetEngine().Scenes().LoadScene(kGallerySceneName); }));
        // The third page: our own ads, on demand.
        UiButton& adsPage = Button(s, "to-ads", "Ads", kMint, UiRectTransform::At({0, 1}, {30, -430}, {220, 80}, {0, 1}));
        m_subscriptions.push_back(adsPage.OnClick.Subscribe([this] { GetEngine().Scenes().LoadScene(kAdsGallerySceneName); }));
        UiText& clicks = Label(s, "clicks", "Clicks: 0", 48, UiRectTransform::Row(1, -380, 60));
        // The label is captured by reference, which holds because the canvas keeps it until after
        // the subscriptions are cleared. The counter goes up before it is shown, so the first
        // click reads 1.
        m_subscriptions.push_back(play.OnClick.Subscribe([this, &clicks] {
            clicks.text = "Clicks: " + std::to_string(++m_clicks);
        }));
        // The popup does not exist yet at this point. The handler looks up m_popup when clicked,
        // and by then BuildPopup has filled it.
        m_subscriptions.push_back(open.OnClick.Subscribe([this] { m_popup->SetActive(true); }));

        // A toggle: a pill with a check mark shown while on.
        UiToggle& sound = s.Add<UiToggle>("sound-toggle", true);
        sound.rect = UiRectTransform::At({0.5f, 1}, {-200, -470}, {140, 140});
        RoundedPanel(sound, "sound-toggle/box", kInk.WithAlpha(0.15f), UiRectTransform::Stretch());
        UiImage& check = sound.Add<UiImage>("sound-toggle/check", kCheck, kPink);
        check.rect = UiRectTransform::Stretch(14);
        // Ties the check mark to the toggle, which shows it while on; the box behind it stays
        // visible either way.
        sound.onGraphic = &check;
        // The starting text has to agree with the toggle's initial value of true, as the handler
        // below changes it only when the value changes.
        UiText& soundLabel = Label(s, "sound-label", "Sound on", 56,
                                   UiRectTransform::At({0.5f, 1}, {90, -470}, {400, 100}));
        soundLabel.alignment = UiTextAlign::Left;
        m_subscriptions.push_back(sound.OnValueChanged.Subscribe([&soundLabel](bool on) {
            soundLabel.text = on ? "Sound on" : "Sound off";
        }));

        // Sliced panels: the corners keep their size however the panel stretches.
        RoundedPanel(s, "small-panel", kPink, UiRectTransform::At({0.5f, 1}, {-360, -650}, {160, 160}));
        // Four times as wide as the small panel with the same corners of 40: the stretched middle
        // is 560 units here and 80 there.
        RoundedPanel(s, "wide-panel", kMint, UiRectTransform::At({0.5f, 1}, {110, -650}, {640, 160}));
        Label(s, "sliced-label", "Sliced: same corners", 44, UiRectTransform::At({0.5f, 1}, {110, -650}, {640, 160}),
              Color::White());

        // Fills: a progress bar, a column, a radial timer with its countdown.
        const UiRectTransform barPlace = UiRectTransform::At({0.5f, 1}, {-100, -880}, {720, 70}, {0.5f, 0.5f});
        // The bar is 70 high, so the usual two corners of 40 would not fit above each other; 35
        // and 35 fill the height exactly and give round ends.
        RoundedPanel(s, "bar-track", kInk.WithAlpha(0.15f), barPlace).Sliced({35, 35, 35, 35}, kRoundFraction);
        m_bar = &RoundedPanel(s, "bar", kPink, barPlace);
        // Only the border on the screen is replaced; the picture fractions set by RoundedPanel
        // still hold.
        m_bar->sliceBorder = {35, 35, 35, 35};
        // A starting amount that Update replaces with the wave, as it does for the column and the
        // ring.
        m_bar->Filled(UiFillMethod::Horizontal, UiFillOrigin::Left, 0.6f);
        const UiRectTransform columnPlace = UiRectTransform::At({0.5f, 1}, {400, -1080}, {80, 300}, {0.5f, 0.5f});
        s.Add<UiImage>("column-track", "", kInk.WithAlpha(0.15f)).rect = columnPlace;
        m_column = &s.Add<UiImage>("column", "", kMint);
        m_column->rect = columnPlace;
        m_column->Filled(UiFillMethod::Vertical, UiFillOrigin::Bottom, 0.4f);
        // One centre for the ring's parts, with just the size left open, so that they stay
        // concentric.
        const auto ringPlace = [](float size) {
            return UiRectTransform::At({0.5f, 1}, {-330, -1080}, {size, size}, {0.5f, 0.5f});
        };
        s.Add<UiImage>("ring-track", kCircle, kInk.WithAlpha(0.15f)).rect = ringPlace(240);
        m_ring = &s.Add<UiImage>("ring", kCircle, kPink);
        m_ring->rect = ringPlace(240);
        m_ring->Filled(UiFillMethod::Radial360, UiFillOrigin::Top, 0.75f);
        // A disc in the backdrop's colour laid over the ring. With 170 inside 240 it leaves a band
        // 35 wide, and the countdown stands in the middle.
        s.Add<UiImage>("ring-hole", kCircle, kCream).rect = ringPlace(170);
        m_countdown = &Label(s, "countdown", "5", 90, ringPlace(170));
        m_countdown->font = UiText::kBoldFont;
        Label(s, "fill-label", "Filled: a bar, a column and a timer", 44,
              UiRectTransform::At({0.5f, 1}, {20, -1080}, {420, 200}, {0.5f, 0.5f}));

        // Text: wrapped and aligned, and a line the rounded font cannot show.
        const std::string paragraph = "Two cats, six lanes and a lot of sweets falling from the sky. Catch them in time!";
        const UiTextAlign aligns[] = {UiTextAlign::Left, UiTextAlign::Center, UiTextAlign::Right};
        // The boxes are centred at -340, 0 and 340. At a width of 320 this leaves gaps of 20. The
        // index picks both alignments: left with top, centre with middle, right with bottom.
        for (int i = 0; i < 3; ++i) {
            UiImage& box = RoundedPanel(s, "text-box-" + std::to_string(i), Color::White(),
                                        UiRectTransform::At({0.5f, 0}, {-340.0f + 340.0f * i, 340}, {320, 300}));
            UiText& t = Label(box, "text-" + std::to_string(i), paragraph, 38, UiRectTransform::Stretch(20));
            t.alignment = aligns[i];
            t.verticalAlignment = i == 0 ? UiTextVerticalAlign::Top
                                  : i == 1 ? UiTextVerticalAlign::Middle
                                           : UiTextVerticalAlign::Bottom;
        }
        Label(s, "fallback", "Привет, кошки! Ω ✓ café", 56, UiRectTransform::Row(0, 220, 80));

        // A canvas group at half alpha, and not interactable.
        UiNode& faded = s.Add<UiNode>("faded-group");
        // The group's settings reach its children, so the panel and the label fade together
        // without alpha values of their own.
        faded.rect = UiRectTransform::Row(0, 50, 130, 60);
        faded.group.alpha = 0.5f;
        faded.group.interactable = false;
        RoundedPanel(faded, "faded-panel", kInk, UiRectTransform::Stretch());
        Label(faded, "faded-label", "Canvas group: alpha 0.5", 50, UiRectTransform::Stretch(), Color::White());

        BuildPopup(ui);
    }

    void BuildPopup(UiSystem& ui) {
        m_popup = std::make_unique<UiCanvas>(ui, "gallery-popup", 10);
        UiCanvas& p = *m_popup;
        // Covers the whole screen behind the window and darkens what lies below.
        p.Add<UiImage>("popup-dim", "", Color{0, 0, 0, 0.55f}).rect = UiRectTransform::Stretch();
        UiImage& window = RoundedPanel(p, "popup-window", Color::White(), UiRectTransform::At({0.5f, 0.5f}, {0, 0}, {840, 600}));
        UiText& title = Label(window, "popup-title", "A popup", 80, UiRectTransform::Row(1, -40, 110));
        title.font = UiText::kBoldFont;
        // The margins keep the message clear of its neighbours: 160 at the top, where the title
        // ends at 150, and 200 at the bottom, where the button ends at 180. In the 840 by 600
        // window this leaves 740 by 240.
        Label(window, "popup-message", "It sits on a canvas over the screen and takes every tap until it closes.", 46,
              UiRectTransform::StretchOffsets({50, 200}, {-50, -160}));
        UiButton& ok = Button(window, "popup-ok", "OK", kPink, UiRectTransform::At({0.5f, 0}, {0, 50}, {320, 130}, {0.5f, 0}));
        // Closing hides the popup and keeps its nodes and this subscription, so it can be opened
        // again without building it anew.
        m_subscriptions.push_back(ok.OnClick.Subscribe([this] { m_popup->SetActive(false); }));
        // Built in full but hidden until the Popup button activates it.
        p.SetActive(false);
    }

    std::unique_ptr<UiCanvas> m_screen;
    std::unique_ptr<UiCanvas> m_popup;
    std::vector<Subscription> m_subscriptions;
    // These four point at nodes inside m_screen, which owns them; they are valid only while it
    // exists.
    UiImage* m_bar = nullptr;
    UiImage* m_column = nullptr;
    UiImage* m_ring = nullptr;
    UiText* m_countdown = nullptr;
    double m_seconds = 0;
    int m_clicks = 0;
};

}  // namespace

void RegisterUiGalleryScene(Engine& engine) {
    // The builder captures nothing and runs when the scene is loaded. The camera clears to the
    // same cream as the backdrop. The component finds the UI system itself in Start, so its object
    // can be active from the beginning.
    engine.Scenes().Register(kUiGallerySceneName, [](World& world) {
        GameObject& cameraObject = world.CreateObject("Main Camera");
        Camera& camera = cameraObject.AddComponent<Camera>();
        camera.isMain = true;
        camera.backgroundColor = kCream;
        world.CreateObject("UiGallery").AddComponent<UiGallery>();
    });
}

}  // namespace mivo
