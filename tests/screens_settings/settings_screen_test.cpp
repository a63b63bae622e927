/*
 * Drives the settings screen through the fixture: a case builds the screen, shows it, moves the
 * widgets of its rows, and then reads the result back from the screen, from the store and from
 * SettingManager. Settings that must be there from the start are written before BuildScreen. The
 * back key, the game state and the screen's visibility are checked together, because leaving by
 * one way has to update the others. The web address check at the end needs no screen and runs as a
 * plain test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/services/url_opener.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_text.h"
#include "settings_fixture.h"
#include "ui/screens/settings/setting_group.h"

namespace mivo::settings_test {
namespace {

// Looks the listener up by its address among those registered now, so the answer holds only for
// this moment and has to be asked again after each step.
bool Registered(const IBackPressListener* listener) {
    const auto& all = BackPressHandler::Listeners();
    return std::find(all.begin(), all.end(), listener) != all.end();
}

// The screen's items mix headers with ordinary rows, so anything that is not a SettingGroup is
// skipped. The first header whose displayed text matches is returned, still held by the screen,
// and null when there is none; callers assert on that before use.
SettingGroup* GroupLabelled(const SettingsScreen& screen, const std::string& label) {
    for (const auto& item : screen.Items()) {
        auto* group = dynamic_cast<SettingGroup*>(item.get());
        if (group && group->label->text == label) return group;
    }
    return nullptr;
}

// OnBackPress returns false while the screen stays and keeps its listener, and true once it leaves
// and has given it up. Both presses below check the return value together with the registration.
TEST_F(SettingsTest, TheBackKeyIsTheScreensOnlyWhileItShows) {
    SettingsScreen& built = BuildScreen();
    EXPECT_FALSE(Registered(&built)) << "a hidden screen keeps no back key";
    built.Show();
    EXPECT_TRUE(Registered(&built));
    built.Hide();
    EXPECT_FALSE(Registered(&built));
    built.Show();
    built.ShowCredit();
    // The back key closes the about view first and keeps the screen's place...
    EXPECT_FALSE(built.OnBackPress());
    EXPECT_FALSE(built.AboutShowing());
    EXPECT_TRUE(Registered(&built));
    EXPECT_EQ(states->GAMESTATE(), GameState::Settings);
    // ...then leaves for home, gives the key up and hides once faded out, with
    // what the player changed saved.
    Slider(SettingName::MusicVolume).slider->SetValue(0.5f);
    // Proves the slider change is still waiting to be saved; without this the check after the back
    // press could pass with nothing to save.
    ASSERT_TRUE(store->HasPendingChanges());
    EXPECT_TRUE(built.OnBackPress());
    EXPECT_FALSE(store->HasPendingChanges());
    EXPECT_FALSE(Registered(&built));
    EXPECT_EQ(states->GAMESTATE(), GameState::Home);
    // Saving, the state change and giving up the key happen within the back press itself, but the
    // fade needs frames before the screen counts as hidden.
    Frames(30);
    EXPECT_FALSE(built.IsShown());
}

TEST_F(SettingsTest, TheScreenClosesWhenTheGameLeavesSettingsAnotherWay) {
    SettingsScreen& built = BuildScreen();
    built.Show();
    // The state changes without going through the screen, and no frame runs before the checks, so
    // the screen has to close within this call rather than fade out.
    states->ChangeToHome(true);
    EXPECT_FALSE(built.IsShown());
    EXPECT_FALSE(Registered(&built));
    // Disabled while shown: hidden, the back key given up.
    StatesManagerTestPeer::PutInState(*states, GameState::Settings, GameState::ActionPhase);
    built.Show();
    // Hide is not called here: disabling the object alone must do the same clearing up.
    built.GetGameObject().SetActive(false);
    EXPECT_FALSE(built.IsShown());
    EXPECT_FALSE(Registered(&built));
}

// Admin mode and the analytics choice are stored before the screen is built. The reset must leave
// both alone while it clears the five settings changed below.
TEST_F(SettingsTest, ResetRestoresTheDefaultsButKeepsAdminModeAndKeptRows) {
    SettingManager::SetInt(SettingName::AdminMode, 1);
    SettingManager::SetBool(SettingName::Analytics, false);
    SettingsScreen& built = BuildScreen();
    built.Show();
    Slider(SettingName::MusicVolume).slider->SetValue(0.3f);
    Slider(SettingName::TouchSensitivity).slider->SetValue(6.0f);
    Toggle(SettingName::Sound).toggle->SetIsOn(false);
    Toggle(SettingName::ShowDebugLogs).toggle->SetIsOn(true);
    auto& logLevel = *dynamic_cast<DropdownSettings*>(built.RowOf(SettingName::LogLevel));
    logLevel.dropdown->SetValue(2);
    // The values set above differ from their defaults, for example 0.3 against 1.00 for the music
    // and 2 against 0 for the log level, so each key must be stored now. Otherwise its absence
    // after the reset would prove nothing.
    for (const char* key : {"MusicVolume", "TouchSensitivity", "Sound", "ShowDebugLogs", "LogLevel"})
        ASSERT_TRUE(store->HasKey(key)) << key;

    built.OnResetClick();
    for (const char* key : {"MusicVolume", "TouchSensitivity", "Sound", "ShowDebugLogs", "LogLevel"})
        EXPECT_FALSE(store->HasKey(key)) << key << " is back at its default, so not stored";
    // The widgets are read as well as the store: a reset that only removed the keys would leave
    // the old values on show.
    EXPECT_EQ(Slider(SettingName::MusicVolume).value->text, "1.00");
    EXPECT_TRUE(Toggle(SettingName::Sound).toggle->IsOn());
    // This is the row reference taken before the reset, so the reset has to refresh rows in place
    // and not replace them.
    EXPECT_EQ(logLevel.dropdown->Value(), 0);
    EXPECT_EQ(SettingManager::GetInt(SettingName::AdminMode), 1);
    EXPECT_TRUE(Toggle(SettingName::AdminMode).toggle->IsOn());
    EXPECT_FALSE(SettingManager::GetBool(SettingName::Analytics)) << "the player's privacy choice stays";
    EXPECT_TRUE(built.AdminModeEnabled());
}

TEST_F(SettingsTest, AFoldedHeaderStaysFoldedAfterARestart) {
    SettingsScreen& first = BuildScreen();
    first.Show();
    SettingGroup* sound = GroupLabelled(first, "Sound");
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(sound->IsOn()) << "headers start expanded";
    EXPECT_TRUE(RowShown(SettingName::MusicVolume));
    // The sign of the vertical scale gives the arrow's direction and its magnitude the size.
    // Folded is positive, as the end of the test checks, so the expanded value kept here is
    // negative.
    const float arrowExpanded = sound->iconArrow->rect.scale.y;
    sound->toggle->SetIsOn(false);
    EXPECT_FALSE(RowShown(SettingName::MusicVolume));
    EXPECT_FALSE(RowShown(SettingName::Sound));
    EXPECT_TRUE(RowShown(SettingName::TouchSensitivity)) << "the next header's rows stay";
    // The fallback of -1 tells a missing key from a stored 0, which means folded.
    EXPECT_EQ(store->GetInt("group_visible_Sound", -1), 0);
    EXPECT_FALSE(store->HasPendingChanges()) << "saved at once";
    EXPECT_EQ(sound->iconArrow->rect.scale.y, -arrowExpanded) << "the arrow turns, its size the same";

    // Only what was stored may carry the fold over, so the screen and its header are fetched anew
    // afterwards.
    Restart();
    SettingsScreen& second = BuildScreen();
    second.Show();
    SettingGroup* again = GroupLabelled(second, "Sound");
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->IsOn());
    EXPECT_FALSE(RowShown(SettingName::MusicVolume));
    EXPECT_GT(again->iconArrow->rect.scale.y, 0) << "folded: the arrow points down";
}

TEST_F(SettingsTest, TheGestureSwitchesAdminModeOnAndShowsTheAdminRows) {
    SettingsScreen& built = BuildScreen();
    built.Show();
    EXPECT_FALSE(RowShown(SettingName::MoveSpeed));
    EXPECT_FALSE(RowShown(SettingName::AdminMode));
    EXPECT_TRUE(built.Items().size() > 0);
    // Reads the first item marked HideOnAdvanced and gives false when there is none. The check
    // that it shows before the gesture therefore also proves the item exists, which gives the
    // later false its meaning.
    const auto noteShown = [&] {
        for (const auto& item : built.Items())
            if (item->visiblity == AdvancedVisibility::HideOnAdvanced) return item->Node().ActiveInTree();
        return false;
    };
    EXPECT_TRUE(noteShown());
    UiSlider& sensitivity = *Slider(SettingName::TouchSensitivity).slider;
    const AdminGesture::Config& gesture = built.adminGesture;
    // The gesture wants the levels in order, with the minimum number of Sound switches at each.
    // Admin mode is checked before each level, so finishing only the earlier ones must not be
    // enough.
    for (std::size_t i = 0; i < gesture.levels.size(); ++i) {
        EXPECT_FALSE(built.AdminModeEnabled()) << "level " << i;
        // Half a step above the level, so level 3 would give 3.5: a slider value between whole
        // numbers still has to count for the level below it.
        sensitivity.SetValue(static_cast<float>(gesture.levels[i]) + 0.5f);
        SwitchSoundOn(gesture.minimum);
    }
    EXPECT_TRUE(built.AdminModeEnabled());
    EXPECT_EQ(SettingManager::GetInt(SettingName::AdminMode), 1);
    for (SettingName admin : {SettingName::MoveSpeed, SettingName::ShowSongTime, SettingName::ShowPerformanceStats,
                              SettingName::ShowDebugLogs, SettingName::ShowGameUI, SettingName::LogLevel,
                              SettingName::ContentDirection, SettingName::AdminMode})
        EXPECT_TRUE(RowShown(admin)) << SettingNameText(admin);
    EXPECT_TRUE(Toggle(SettingName::AdminMode).toggle->IsOn());
    EXPECT_FALSE(noteShown()) << "the players' hint goes in admin mode";
    EXPECT_FALSE(RowShown(SettingName::Vibration)) << "an always hidden row never shows";

    // Switched off on its own row, the admin rows go again.
    Toggle(SettingName::AdminMode).toggle->SetIsOn(false);
    EXPECT_FALSE(built.AdminModeEnabled());
    EXPECT_FALSE(RowShown(SettingName::MoveSpeed));
}

TEST_F(SettingsTest, MovingTheSliderBetweenTapsRestartsTheCount) {
    SettingsScreen& built = BuildScreen();
    built.Show();
    UiSlider& sensitivity = *Slider(SettingName::TouchSensitivity).slider;
    sensitivity.SetValue(1.0f);
    SwitchSoundOn(3);
    EXPECT_EQ(built.Gesture().TapCount(), 3);
    sensitivity.SetValue(1.5f);
    EXPECT_EQ(built.Gesture().TapCount(), 0);
    // Three taps, a move from 1.0 to 1.5, then one tap: the count is 1 and not 4.
    SwitchSoundOn(1);
    EXPECT_EQ(built.Gesture().Progress().at(1), 1) << "the run at the level starts again";
    // Switching Sound off neither counts nor restarts.
    Toggle(SettingName::Sound).toggle->SetIsOn(false);
    EXPECT_EQ(built.Gesture().TapCount(), 1);
}

TEST_F(SettingsTest, AdminModeStoredEarlierShowsTheAdminRowsAtOnce) {
    SettingManager::SetInt(SettingName::AdminMode, 1);
    SettingsScreen& built = BuildScreen();
    built.Show();
    EXPECT_TRUE(built.AdminModeEnabled());
    EXPECT_TRUE(RowShown(SettingName::MoveSpeed));
}

// Takes the place of the browser: it notes each address it is handed and reports success, so the
// test can count what got through.
class RecordingOpener final : public UrlOpener {
public:
    bool Open(const std::string& address) override {
        opened.push_back(address);
        return true;
    }
    std::vector<std::string> opened;
};

TEST_F(SettingsTest, ThePrivacyPolicyOpensInTheBrowserOnlyAsAWebAddress) {
    RecordingOpener opener;
    // Declared after the opener and so destroyed before it, which keeps the opener alive for as
    // long as this subscription lasts.
    Subscription provided = engine->Services().Provide<UrlOpener>(opener);
    SettingsScreen& built = BuildScreen();
    built.Show();
    built.ShowPrivacyPolicy();
    built.privacyPolicyAddress = "file:///etc/passwd";
    built.ShowPrivacyPolicy();
    // Two calls but one opening: the file address was refused and the screen's first address went
    // through.
    ASSERT_EQ(opener.opened.size(), 1u);
    EXPECT_EQ(opener.opened[0], "https://mivocats.example.org/privacy");

    // No address of the scene's own: the build's.
    built.privacyPolicyAddress.clear();
    built.ShowPrivacyPolicy();
    EXPECT_EQ(opener.opened.size(), 1u) << "no build data: nothing to open";
    // The GameSystem is created after the screen, so the fallback address has to be looked up at
    // the time of the call, not remembered from when the screen was built.
    GameSystem& system = engine->GetWorld().CreateObject("GameSystem").AddComponent<GameSystem>();
    system.privacyPolicyAddress = "https://example.org/cats-privacy";
    built.ShowPrivacyPolicy();
    ASSERT_EQ(opener.opened.size(), 2u);
    EXPECT_EQ(opener.opened[1], "https://example.org/cats-privacy");
}

TEST_F(SettingsTest, TheAboutViewShowsTheCreditsUnderItsOwnTitle) {
    SettingsScreen& built = BuildScreen();
    built.Show();
    Frames(40);
    // Both views share this one title node, so the pointer is taken once and its text read again
    // after each change of view.
    const auto* title = built.Canvas()->FindAs<UiText>("settings/title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text, "Settings");
    built.ShowCredit();
    Frames(40);
    EXPECT_EQ(title->text, "About us");
    EXPECT_TRUE(built.Canvas()->Find("settings/about-view")->ActiveInTree());
    EXPECT_FALSE(built.Canvas()->Find("settings/setting-view")->ActiveInTree());
    const auto* credit = built.Canvas()->FindAs<UiText>("settings/credit");
    ASSERT_NE(credit, nullptr);
    // Searching backwards from position 0 can match only at the very start, so this tests a
    // prefix: any other text gives npos.
    EXPECT_EQ(credit->text.rfind("Mivo Cat", 0), 0u) << credit->text;
    built.GoBack();
    Frames(40);
    EXPECT_EQ(title->text, "Settings");
    EXPECT_TRUE(built.Canvas()->Find("settings/setting-view")->ActiveInTree());
    EXPECT_FALSE(built.Canvas()->Find("settings/about-view")->ActiveInTree());
}

TEST(WebAddress, OnlyHttpAndHttpsWithAHost) {
    const std::pair<const char*, bool> cases[] = {
        {"https://mivocats.example.org/privacy", true},
        {"http://example.org", true},
        {"HTTPS://EXAMPLE.ORG", true},
        {"https://", false},
        {"https:///path", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:cats@example.org", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n", false},
        {"", false},
        {"ftp://example.org", false},
    };
    for (const auto& [address, ok] : cases) EXPECT_EQ(IsWebAddress(address), ok) << address;
}

}  // namespace
}  // namespace mivo::settings_test
