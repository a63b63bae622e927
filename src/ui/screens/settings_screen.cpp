/*
 * Runs the settings screen from waking to leaving. Awake builds the whole UI once, hidden; Show
 * refreshes headers and rows from the store, lays them out and fades the screen in. The rows write
 * their own edits to the store, while the screen listens to a few controls for sound levels, admin
 * mode and the hidden gesture. Relayout is the one place that decides which entries show and
 * where. Leave saves, fades out and asks for the home state, and Hide is the final step of each
 * way out.
 */
#include "ui/screens/settings_screen.h"

#include <algorithm>

#include "core/audio_levels.h"
#include "core/game_system.h"
#include "core/setting_manager.h"
#include "core/states_manager.h"
#include "platform/engine/component_service.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/services/url_opener.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_scroll_view.h"
#include "platform/ui/ui_slider.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"
#include "platform/ui/ui_toggle.h"
#include "ui/animated_ui_fade.h"
#include "ui/credit.h"
#include "ui/screens/settings/setting_base.h"
#include "ui/screens/settings/setting_group.h"
#include "ui/screens/settings/settings_entry_builder.h"
#include "ui/screens/settings/settings_layout.h"
#include "ui/screens/settings/settings_look.h"
#include "ui/screens/settings/slider_setting.h"
#include "ui/screens/settings/toggle_setting.h"

namespace mivo {
namespace {

using namespace settings_look;

// The column view is inset by the bar and footer heights, so changing either one moves the
// column's edges with it.
constexpr float kTopBarHeight = 220;
constexpr float kFooterHeight = 230;
constexpr float kColumnPadding = 24;

// The caller's rect places the button; the art fills it and the label stays 14 inside it,
// shrinking if the text is too long.
UiButton& AddButton(UiNode& parent, const std::string& id, const std::string& text, Color color,
                    const UiRectTransform& where) {
    UiButton& button = parent.Add<UiButton>(id);
    button.rect = where;
    button.clickSound = kButtonSound;
    UiImage& art = button.Add<UiImage>(id + "/art", kRounded, color);
    art.Sliced(kRoundBorder, kRoundFraction);
    art.rect = UiRectTransform::Stretch();
    UiText& label = button.Add<UiText>(id + "/label", text, 50);
    label.font = UiText::kBoldFont;
    label.shrinkToFit = true;
    label.rect = UiRectTransform::Stretch(14);
    return button;
}

// The two switches count as well as the two sliders, since all four affect how loud the game is.
bool IsVolumeRow(SettingName key) {
    return key == SettingName::Music || key == SettingName::Sound || key == SettingName::MusicVolume ||
           key == SettingName::SoundVolume;
}

}  // namespace

SettingsScreen::SettingsScreen() = default;
SettingsScreen::~SettingsScreen() = default;

SettingsScreen* SettingsScreen::Instance() { return LiveService<SettingsScreen>(); }

void SettingsScreen::Awake() {
    // A second screen stops here without a canvas, so Show does nothing on it and IsShown stays
    // false.
    if (!ProvideSelf(*this, m_provided)) {
        GameSystem::Log("SettingsScreen on '" + GetGameObject().Name() + "': another settings screen is live; this one stays idle",
                        LogLevel::Warning);
        return;
    }
    m_adminModeEnabled = SettingManager::GetBool(SettingName::AdminMode);
    // Starts from the stored sensitivity, so taps on Sound can count at that level before the
    // slider has been moved.
    m_gesture = AdminGesture(adminGesture, SettingManager::GetFloat(SettingName::TouchSensitivity));
    UiSystem* system = UiSystem::Of(GetEngine());
    if (!system) {
        GameSystem::Log("SettingsScreen: this engine has no UI system; the settings cannot show", LogLevel::Warning);
        return;
    }
    m_canvas = std::make_unique<UiCanvas>(*system, "settings", kSortOrder);
    Build(*m_canvas);
    // Gives the entries their first places; it needs the rows that Build has just made.
    UpdateVisibility(m_adminModeEnabled);
    m_canvas->SetActive(false);
    // Left for another state by someone else (not by Back, which fades out first):
    // the screen must not stay over a game that has moved on.
    ListenWhileEnabled(StatesManager::OnGameStateChanged, [this](GameState state) {
        // While Leave is fading out, m_leaving is set and the change to home is expected: hiding
        // here would cut the fade short.
        if (state == GameState::Settings || !IsShown() || m_leaving) return;
        GameSystem::Log("SettingsScreen: the game left Settings; the screen closes", LogLevel::Debug);
        Hide();
    });
}

void SettingsScreen::OnDisable() { Hide(); }

// Goes from users to owners: listeners, fades and rows all point at nodes of the canvas, so they
// are dropped before the canvas is.
void SettingsScreen::OnDestroy() {
    BackPressHandler::RemoveListener(this);
    m_subscriptions.clear();
    m_animations.clear();
    m_settingFade.reset();
    m_aboutFade.reset();
    m_footerFade.reset();
    m_items.clear();
    m_canvas.reset();
    m_provided.Reset();
}

// The order matters: the frame and the About view create the nodes that the fades take, and
// BindRows needs the finished entries.
void SettingsScreen::Build(UiCanvas& canvas) {
    UiImage& root = canvas.Add<UiImage>("settings/backdrop", "", kCream);
    root.rect = UiRectTransform::Stretch();
    root.raycastTarget = true;  // nothing under the screen is reached
    BuildFrame(root);
    BuildAbout(root);
    TweenManager& tweens = GetEngine().Tweens();
    // Only the fade of the whole screen goes into m_animations, which Show and Leave run. The
    // three view fades are kept apart, because they swap the rows and the About view while the
    // screen stays open.
    m_animations.push_back(std::make_unique<AnimatedUIFade>(tweens, root));
    m_animations.back()->appearDelay = 0;
    // The backdrop node stays active after fading; Hide switches the whole canvas off instead.
    m_animations.back()->deactivateOnDisappear = false;
    m_settingFade = std::make_unique<AnimatedUIFade>(tweens, *m_settingView);
    m_footerFade = std::make_unique<AnimatedUIFade>(tweens, *m_footerView);
    m_aboutFade = std::make_unique<AnimatedUIFade>(tweens, *m_aboutView);
    for (AnimatedUI* view : {m_settingFade.get(), m_footerFade.get(), m_aboutFade.get()}) view->appearDelay = 0;
    // The screen opens on the rows, so the About view starts out hidden.
    m_aboutFade->SetDisappear();
    BindRows();
}

void SettingsScreen::BuildFrame(UiNode& root) {
    m_title = &root.Add<UiText>("settings/title", "Settings", 88);
    m_title->font = UiText::kBoldFont;
    m_title->color = kInk;
    // The last value, 260, equals the Back button's right edge: 40 + 220.
    m_title->rect = UiRectTransform::Row(1, -kTopBarHeight / 2, 120, 260);
    m_title->rect.pivot = {0.5f, 0.5f};  // level with the Back button beside it
    UiButton& back = AddButton(root, "settings/back", "Back", kLilac,
                               UiRectTransform::At({0, 1}, {40, -kTopBarHeight / 2}, {220, 110}, {0, 0.5f}));
    m_subscriptions.push_back(back.OnClick.Subscribe([this] { GoBack(); }));

    m_settingView = &root.Add<UiNode>("settings/setting-view");
    m_settingView->rect = UiRectTransform::StretchOffsets({0, kFooterHeight}, {0, -kTopBarHeight});
    m_rows = &m_settingView->Add<UiScrollView>("settings/rows");
    m_rows->rect = UiRectTransform::StretchOffsets({40, 0}, {-40, 0});
    // m_items keeps the layout's order, on which Relayout relies to know which header a row
    // belongs to.
    for (const SettingsEntry& entry : SettingsLayout()) m_items.push_back(BuildSettingsEntry(m_rows->Content(), entry));

    m_footerView = &root.Add<UiNode>("settings/footer");
    m_footerView->rect = UiRectTransform::StretchOffsets({40, 0}, {-40, 0});
    // Lowering the top anchor to the bottom edge turns the stretched rect into a strip whose
    // height is sizeDelta.y; the pivot at its foot makes it grow upward.
    m_footerView->rect.anchorMax = {1, 0};
    m_footerView->rect.sizeDelta.y = kFooterHeight;
    m_footerView->rect.pivot = {0.5f, 0};
    const float third = 1.0f / 3.0f;
    // Gives the i-th third of the footer: place(1) runs from 1/3 to 2/3 of the width. Insets of 10
    // on each side leave 20 between buttons, and 50 above and below leave 230 - 100 = 130 of
    // height.
    const auto place = [third](int i) {
        UiRectTransform where = UiRectTransform::Stretch();
        where.anchorMin = {third * static_cast<float>(i), 0};
        where.anchorMax = {third * static_cast<float>(i + 1), 1};
        where.SetOffsets({10, 50}, {-10, -50});
        return where;
    };
    UiButton& reset = AddButton(*m_footerView, "settings/reset", "Reset", kPink, place(0));
    UiButton& about = AddButton(*m_footerView, "settings/about", "About us", kMint, place(1));
    UiButton& privacy = AddButton(*m_footerView, "settings/privacy", "Privacy policy", kLilac, place(2));
    m_subscriptions.push_back(reset.OnClick.Subscribe([this] { OnResetClick(); }));
    m_subscriptions.push_back(about.OnClick.Subscribe([this] { ShowCredit(); }));
    m_subscriptions.push_back(privacy.OnClick.Subscribe([this] { ShowPrivacyPolicy(); }));
}

void SettingsScreen::BuildAbout(UiNode& root) {
    m_aboutView = &root.Add<UiNode>("settings/about-view");
    m_aboutView->rect = UiRectTransform::StretchOffsets({60, 80}, {-60, -kTopBarHeight});
    UiImage& card = m_aboutView->Add<UiImage>("settings/about-card", kRounded, kCard);
    card.Sliced(kRoundBorder, kRoundFraction);
    card.rect = UiRectTransform::Stretch();
    card.raycastTarget = false;
    // The left cat's face, its parts drawn over each other on one frame.
    UiNode& cat = card.Add<UiNode>("settings/about-cat");
    cat.rect = UiRectTransform::At({0.5f, 1}, {0, -60}, {300, 375}, {0.5f, 1});
    for (const char* part : {"head", "eyes_open", "mouth_closed"}) {
        UiImage& layer = cat.Add<UiImage>(std::string("settings/about-cat/") + part, std::string("art/cats/left/") + part);
        layer.rect = UiRectTransform::Stretch();
        layer.raycastTarget = false;
    }
    UiText& name = card.Add<UiText>("settings/about-name", "Mivo Cats", 96);
    name.font = UiText::kBoldFont;
    name.color = kInk;
    name.rect = UiRectTransform::Row(1, -360, 130, 40);
    UiText& words = card.Add<UiText>("settings/about-words",
                                     "Two cats, six lanes and a lot of sweets.\n"
                                     "Made with love by the Mivo Cats team: music, art and code.",
                                     48);
    words.color = kInk;
    words.rect = UiRectTransform::Row(1, -520, 300, 60);
    UiText& label = card.Add<UiText>("settings/credit", "", 44);
    label.color = kInk.WithAlpha(0.8f);
    label.rect = UiRectTransform::Row(0, 220, 80, 40);
    UiText& build = card.Add<UiText>("settings/build", "", 40);
    build.color = kInk.WithAlpha(0.6f);
    build.rect = UiRectTransform::Row(0, 130, 70, 40);
    // The credits fill their texts as they wake: set up first, then woken.
    GameObject& credits = GetGameObject().GetWorld().CreateObject("SettingsCredit");
    credits.GetTransform().SetParent(&GetGameObject().GetTransform());
    credits.SetActive(false);
    Credit& credit = credits.AddComponent<Credit>();
    credit.label = &label;
    credit.build = &build;
    credits.SetActive(true);
}

// Adds the listeners that concern more than one row. Storing a value is not done here: each row
// subscribed to its own control in its constructor.
void SettingsScreen::BindRows() {
    for (const auto& item : m_items) {
        auto* row = dynamic_cast<SettingBase*>(item.get());
        // Headers and notes are not SettingBase and have nothing to bind here.
        if (!row) continue;
        if (auto* slider = dynamic_cast<SliderSetting*>(row)) {
            if (row->key == SettingName::TouchSensitivity) m_sensitivitySlider = slider->slider;
            if (IsVolumeRow(row->key))
                m_subscriptions.push_back(slider->slider->OnValueChanged.Subscribe([](float) { AudioLevels::OnChanged.Raise(); }));
        }
        if (auto* toggle = dynamic_cast<ToggleSetting*>(row)) {
            if (row->key == SettingName::Sound) m_soundToggle = toggle->toggle;
            // OnGroupUpdate reads admin mode back from the store, so it relies on the row's own
            // listener, subscribed earlier, having written the new value.
            if (row->key == SettingName::AdminMode)
                m_subscriptions.push_back(toggle->toggle->OnValueChanged.Subscribe([this](bool) { OnGroupUpdate(); }));
            if (IsVolumeRow(row->key))
                m_subscriptions.push_back(toggle->toggle->OnValueChanged.Subscribe([](bool) { AudioLevels::OnChanged.Raise(); }));
        }
    }
    // The Sound switch has a second role beside its setting: switching it on feeds the admin
    // gesture.
    if (m_soundToggle)
        m_subscriptions.push_back(m_soundToggle->OnValueChanged.Subscribe([this](bool isOn) { OnSoundSettingChanged(isOn); }));
    if (m_sensitivitySlider)
        m_subscriptions.push_back(
            m_sensitivitySlider->OnValueChanged.Subscribe([this](float value) { OnSensitivityChanged(value); }));
    // A folded or unfolded header moves the rows below it.
    m_subscriptions.push_back(SettingGroup::OnUpdate.Subscribe([this] { Relayout(); }));
}

// Finds a row by its key. Headers and notes carry no key of their own and are never matched; null
// means the layout has no such row.
SettingBase* SettingsScreen::RowOf(SettingName key) const {
    for (const auto& item : m_items) {
        if (auto* row = dynamic_cast<SettingBase*>(item.get()); row && row->key == key) return row;
    }
    return nullptr;
}

void SettingsScreen::Show() {
    if (!m_canvas) return;
    // Showing again during a fade-out cancels the pending hide, because the fade's callback checks
    // this flag.
    m_leaving = false;
    m_canvas->SetActive(true);
    for (const auto& item : m_items) {
        // Headers read their stored fold here, before Relayout asks them whether they are open.
        if (auto* group = dynamic_cast<SettingGroup*>(item.get())) group->OnEnable();
        if (auto* row = dynamic_cast<SettingBase*>(item.get())) row->OnEnable();
    }
    for (const auto& animation : m_animations) animation->Appear({});
    BackPressHandler::AddListener(this);
    // The store may have changed while the screen was hidden. The rows take its values quietly, so
    // nothing is written back.
    Reload();
    Relayout();
    // The keys start in the column (its first header), not on Back in the corner.
    if (UiSystem* system = m_canvas->System()) {
        for (const auto& item : m_items) {
            auto* group = dynamic_cast<SettingGroup*>(item.get());
            // Relayout has just set which nodes are active, so the focus cannot land on a header
            // that the current mode hides.
            if (group && item->Node().Active()) {
                system->SetFocus(group->toggle, false);
                break;
            }
        }
    }
}

// Can be called in any state, even without a canvas. Clearing m_leaving also makes a fade callback
// that arrives later do nothing.
void SettingsScreen::Hide() {
    BackPressHandler::RemoveListener(this);
    m_leaving = false;
    if (m_canvas) m_canvas->SetActive(false);
}

bool SettingsScreen::IsShown() const { return m_canvas && m_canvas->Active(); }

void SettingsScreen::Reload() {
    for (const auto& item : m_items) {
        if (auto* row = dynamic_cast<SettingBase*>(item.get())) row->Reload();
    }
}

// Goes through all rows, including folded ones and those hidden by the mode. Admin mode is left
// out, so a reset does not close the admin rows; rows with retainOnReset refuse by themselves.
void SettingsScreen::OnResetClick() {
    for (const auto& item : m_items) {
        auto* row = dynamic_cast<SettingBase*>(item.get());
        if (row && row->key != SettingName::AdminMode) row->ResetDefault();
    }
    // A row already at its default stores it without an event from its control, so the sound
    // levels are announced once here for the whole reset.
    AudioLevels::OnChanged.Raise();
}

void SettingsScreen::UpdateVisibility(bool admin) {
    m_adminModeEnabled = admin;
    Relayout();
}

void SettingsScreen::OnGroupUpdate() { UpdateVisibility(SettingManager::GetBool(SettingName::AdminMode)); }

// Walks the entries from top to bottom with y as the next free offset. With the first header open,
// it sits at 24, its first row at 24 + 130 = 154 and the second at 154 + 150 = 304. Folded, its
// rows are skipped and the next shown header moves up to 154.
void SettingsScreen::Relayout() {
    if (!m_rows) return;
    float y = kColumnPadding;
    bool groupOpen = true;
    for (const auto& item : m_items) {
        auto* group = dynamic_cast<SettingGroup*>(item.get());
        const bool inMode = ShownInMode(item->visiblity, m_adminModeEnabled);
        // The fold is read even from a header that the mode hides; its rows are then kept away by
        // their own visibility, not by the header's.
        if (group) groupOpen = group->IsOn();
        const bool shown = inMode && (group || groupOpen);
        UiNode& node = item->Node();
        node.SetActive(shown);
        // A hidden entry does not advance y, so it leaves no hole in the column.
        if (!shown) continue;
        node.rect = UiRectTransform::Row(1, -y, item->Height());
        // With the pivot on the top edge, -y is where the entry begins, not its middle.
        node.rect.pivot = {0.5f, 1};
        y += item->Height();
    }
    m_rows->SetContentLength(y + kColumnPadding);
}

void SettingsScreen::OnSensitivityChanged(float value) {
    m_gesture.OnSensitivityChanged(value);
}

void SettingsScreen::OnSoundSettingChanged(bool isOn) {
    // Once admin mode is on, further taps are not passed to the gesture.
    if (!isOn || m_adminModeEnabled) return;
    if (!m_gesture.OnSoundSwitchedOn()) return;
    SettingManager::SetInt(SettingName::AdminMode, 1);
    GameSystem::Log("Settings: admin mode on", LogLevel::Debug);
    // Reload moves the admin switch quietly, so its listener does not run and the new mode has to
    // be applied by the call below.
    if (SettingBase* adminRow = RowOf(SettingName::AdminMode)) adminRow->Reload();
    UpdateVisibility(true);
}

// Steps back one level: from the About view to the rows, and from the rows out of the screen.
void SettingsScreen::GoBack() {
    if (m_aboutShowing) {
        m_aboutShowing = false;
        m_title->text = "Settings";
        m_settingFade->Appear({});
        m_footerFade->Appear({});
        m_aboutFade->Disappear({});
        return;
    }
    Leave();
}

void SettingsScreen::Leave() {
    // A second press during the fade-out must not save and change state again.
    if (m_leaving) return;
    m_leaving = true;
    BackPressHandler::RemoveListener(this);
    // The rows wrote the store as the player moved them; leaving puts it all on
    // disk in one commit and lets the app take the new values (the log level),
    // so nothing set here is lost if the game is killed later.
    SettingManager::SaveAll();
    SettingManager::ApplySettings();
    // The fade may end after this object is gone, so its callback tests the token before it
    // touches any member. The m_leaving test covers a screen that was shown again or already
    // hidden in the meantime.
    std::weak_ptr<const bool> alive = GetGameObject().AliveToken();
    for (const auto& animation : m_animations) {
        animation->Disappear([this, alive] {
            if (!alive.expired() && m_leaving) Hide();
        });
    }
    // Comes after m_leaving is set, so the state listener from Awake ignores this change and lets
    // the fade finish.
    if (StatesManager* states = StatesManager::Instance()) states->ChangeToHome(true);
    else GameSystem::Log("SettingsScreen: no state machine to go home with", LogLevel::Error);
}

// The counterpart of the first branch of GoBack: both swap the title, the rows, the footer and the
// About view together, so a change to one needs the same change in the other.
void SettingsScreen::ShowCredit() {
    if (m_aboutShowing) return;
    m_aboutShowing = true;
    m_title->text = "About us";
    m_settingFade->Disappear({});
    m_footerFade->Disappear({});
    m_aboutFade->Appear({});
}

void SettingsScreen::ShowPrivacyPolicy() {
    // The screen's own address comes first; the game system's is used only when that one is empty.
    std::string address = privacyPolicyAddress;
    if (address.empty()) {
        if (const GameSystem* system = GameSystem::Instance()) address = system->privacyPolicyAddress;
    }
    if (address.empty()) {
        GameSystem::Log("SettingsScreen: this build has no privacy-policy address", LogLevel::Warning);
        return;
    }
    OpenWebAddress(GetEngine(), address);
}

bool SettingsScreen::OnBackPress() {
    if (m_aboutShowing) {
        GoBack();
        return false;  // still open: the next press leaves
    }
    // Leads to Leave, which takes this screen off the back-press listeners before the method
    // returns.
    GoBack();
    return true;
}

}  // namespace mivo
