#pragma once
// The settings screen: a scrolling column of headers and rows, each row bound to
// one setting of the store (settings/settings_layout.h lists them), a footer with
// Reset, "About us" and the privacy policy, and the about view with the credits.
//
// Built in Awake with the UI toolkit, on its own canvas (sort order 10), hidden
// until Show(). The gameplay canvas calls Show() once the state machine took the
// change to Settings; Back (the button, Escape, pad B) leaves through
// ChangeToHome(true), or first closes the about view when it is open. When the
// game leaves Settings any other way the screen hides at once; it also hides
// when its object is disabled.
//
// Rows write the store at once; leaving by Back saves it in one commit and
// applies it (SettingManager::SaveAll, ApplySettings). The music and sound
// volumes and their on / off rows are heard at once (AudioLevels::OnChanged).
//
// Admin mode: switched on by the gesture of settings/admin_gesture.h on the
// Touch Sensitivity slider and the Sound toggle; then the admin rows show, and
// it stays on (the stored AdminMode) until switched off on its own row. Reset
// never touches AdminMode, nor rows kept on reset (Analytics).
//
// Keys: Up / Down move between rows, Left / Right change a slider or a
// drop-down, Enter switches a toggle or folds a header, Escape goes back.
//
// Node ids: "settings" (the canvas), "settings/title", "settings/back",
// "settings/rows" (the scroll view), "settings/reset", "settings/about",
// "settings/privacy", "settings/about-view", "settings/credit",
// "settings/build"; the rows' ids are in settings/settings_entry_builder.h.

#include <memory>
#include <string>
#include <vector>

#include "core/back_press_handler.h"
#include "core/setting_name.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "ui/screens/settings/admin_gesture.h"

namespace mivo {

class AnimatedUI;
class SettingBase;
class SettingItem;
class UiCanvas;
class UiNode;
class UiScrollView;
class UiSlider;
class UiText;
class UiToggle;

class SettingsScreen : public Component, public IBackPressListener {
public:
    static constexpr int kSortOrder = 10;

    SettingsScreen();
    ~SettingsScreen() override;

    // The live screen of the current engine, or null.
    static SettingsScreen* Instance();

    // Scene values, set before the object wakes. An empty address means the
    // deployment's (GameSystem::privacyPolicyAddress).
    std::string privacyPolicyAddress;
    AdminGesture::Config adminGesture;

    void Show();
    // Hidden at once, without the leave animation (a state change elsewhere).
    void Hide();
    bool IsShown() const;
    void Reload();
    void GoBack();
    void ShowCredit();
    void ShowPrivacyPolicy();
    void OnResetClick();
    void OnSensitivityChanged(float value);
    void OnSoundSettingChanged(bool isOn);
    // Re-reads AdminMode and applies the visibility.
    void OnGroupUpdate();
    void UpdateVisibility(bool admin);

    bool AdminModeEnabled() const { return m_adminModeEnabled; }
    bool AboutShowing() const { return m_aboutShowing; }
    const AdminGesture& Gesture() const { return m_gesture; }
    // The headers and rows, in layout order (empty without a UI system).
    const std::vector<std::unique_ptr<SettingItem>>& Items() const { return m_items; }
    // The row bound to `key`, or null when the layout has none.
    SettingBase* RowOf(SettingName key) const;
    // Null without a UI system, or on an idle second screen.
    UiCanvas* Canvas() const { return m_canvas.get(); }

    bool OnBackPress() override;

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Build(UiCanvas& canvas);
    void BuildFrame(UiNode& root);
    void BuildAbout(UiNode& root);
    void BindRows();
    void Relayout();
    void Leave();

    std::unique_ptr<UiCanvas> m_canvas;
    UiText* m_title = nullptr;
    UiScrollView* m_rows = nullptr;
    UiNode* m_settingView = nullptr;
    UiNode* m_aboutView = nullptr;
    UiNode* m_footerView = nullptr;
    std::vector<std::unique_ptr<SettingItem>> m_items;
    std::vector<std::unique_ptr<AnimatedUI>> m_animations;
    std::unique_ptr<AnimatedUI> m_settingFade;
    std::unique_ptr<AnimatedUI> m_aboutFade;
    std::unique_ptr<AnimatedUI> m_footerFade;
    UiToggle* m_soundToggle = nullptr;
    UiSlider* m_sensitivitySlider = nullptr;
    std::vector<Subscription> m_subscriptions;
    Subscription m_provided;

    AdminGesture m_gesture{0.0f};  // set up again in Awake, from the scene's configuration
    bool m_adminModeEnabled = false;
    bool m_aboutShowing = false;
    bool m_leaving = false;
};

}  // namespace mivo
