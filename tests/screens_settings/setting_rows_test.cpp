/*
 * Checks the rows of the settings screen, from the pure helpers for labels and visibility to
 * slider, toggle and drop-down rows. Most tests build the whole screen, change a control as a
 * player would, and compare the store with what the row shows. One goes the other way, from store
 * to row, and one builds a drop-down row on a canvas of its own to measure its list.
 */
#include <gtest/gtest.h>

#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "settings_fixture.h"
#include "ui/screens/settings/dropdown_settings.h"
#include "ui/screens/settings/setting_item.h"

namespace mivo::settings_test {
namespace {

// A space goes in only where a capital follows a character that is not a space, so the first
// letter gets none and "Already Spaced" is not spaced twice. A run of capitals is split letter by
// letter, which turns "UI" into "U I".
TEST(SettingLabel, SplitsTheNameBeforeEachCapital) {
    const std::pair<const char*, const char*> cases[] = {
        {"TouchSensitivity", "Touch Sensitivity"},
        {"RemoveAds", "Remove Ads"},
        {"Sound", "Sound"},
        {"", ""},
        {"ShowGameUI", "Show Game U I"},
        {"Already Spaced", "Already Spaced"},
        {"lowerStart", "lower Start"},
        {"X", "X"},
    };
    for (const auto& [name, label] : cases) EXPECT_EQ(LabelOfSetting(name), label) << name;
}

// Both modes are asked for each class because neither answer follows from the other:
// HideOnAdvanced rows disappear when admin mode comes on.
TEST(SettingVisibility, EachClassShowsInItsModes) {
    struct Case {
        AdvancedVisibility visibility;
        bool normal, admin;
    };
    const Case cases[] = {
        {AdvancedVisibility::AlwaysVisible, true, true},
        {AdvancedVisibility::ShowOnAdvanced, false, true},
        {AdvancedVisibility::HideOnAdvanced, true, false},
        {AdvancedVisibility::AlwaysHidden, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShownInMode(c.visibility, false), c.normal) << static_cast<int>(c.visibility);
        EXPECT_EQ(ShownInMode(c.visibility, true), c.admin) << static_cast<int>(c.visibility);
    }
}

TEST_F(SettingsTest, ASliderMoveStoresTheCutValueAndShowsItInTheRowsFormat) {
    // The screen must be built first: Slider() and Toggle() look rows up through the fixture's
    // screen pointer, which is null until then.
    BuildScreen();
    struct Case {
        SettingName key;
        float moved;
        float stored;
        const char* shown;
    };
    // The text follows the cut value, not the moved one: 3.4567 is stored as 3.45 and reads
    // "3.45", where rounding the moved value would give "3.46".
    const Case cases[] = {
        {SettingName::TouchSensitivity, 3.4567f, 3.45f, "3.45"},
        {SettingName::MusicVolume, 0.29f, 0.29f, "0.29"},
        {SettingName::SoundVolume, 0.999f, 0.99f, "0.99"},
        {SettingName::MoveSpeed, 7.25f, 7.25f, "7.3"},  // "0.0": the shown text rounds, the store keeps the cut
    };
    for (const Case& c : cases) {
        SliderSetting& row = Slider(c.key);
        row.slider->SetValue(c.moved);
        EXPECT_EQ(SettingManager::GetFloat(c.key), c.stored) << SettingNameText(c.key);
        EXPECT_EQ(row.value->text, c.shown) << SettingNameText(c.key);
    }
}

TEST_F(SettingsTest, RowsShowWhatTheStoreHoldsOnEveryShow) {
    SettingsScreen& built = BuildScreen();
    // These writes go to the store behind the built rows, so the checks below hold only if Show()
    // reads each value again.
    SettingManager::SetFloat(SettingName::MusicVolume, 0.4f);
    SettingManager::SetBool(SettingName::Music, false);
    SettingManager::SetInt(SettingName::LogLevel, 3);
    built.Show();
    EXPECT_FLOAT_EQ(Slider(SettingName::MusicVolume).slider->Value(), 0.4f);
    EXPECT_EQ(Slider(SettingName::MusicVolume).value->text, "0.40");
    EXPECT_FALSE(Toggle(SettingName::Music).toggle->IsOn());
    EXPECT_FALSE(Toggle(SettingName::Music).groupOn->Active());
    EXPECT_TRUE(Toggle(SettingName::Music).groupOff->Active());
    auto* logLevel = dynamic_cast<DropdownSettings*>(built.RowOf(SettingName::LogLevel));
    ASSERT_NE(logLevel, nullptr);
    EXPECT_EQ(logLevel->dropdown->Value(), 3);
    EXPECT_EQ(logLevel->GetValue(), 3);
    EXPECT_EQ(Toggle(SettingName::Music).label->text, "Music");
    EXPECT_EQ(Slider(SettingName::TouchSensitivity).label->text, "Touch Sensitivity");
}

TEST_F(SettingsTest, ADropdownListIsAtLeastTwoItemsHigh) {
    UiCanvas canvas(*ui, "rows", 10);
    UiNode& node = canvas.Add<UiNode>("row");
    node.rect = UiRectTransform::Row(1, -400, 150);
    SteppingDropdown& field = node.Add<SteppingDropdown>("field");
    field.rect = UiRectTransform::At({0.5f, 0.5f}, {0, 0}, {460, 100});
    // A setting with no option texts of its own: the options are put in below.
    DropdownSettings row(node, AdvancedVisibility::AlwaysVisible, 150, SettingName::Sound, nullptr, field);
    // The height is 80 per option plus 60, counting at least two options: 0 to 2 options give 80 *
    // 2 + 60 = 220, and 5 give 80 * 5 + 60 = 460.
    const std::pair<int, float> heights[] = {{0, 220}, {1, 220}, {2, 220}, {3, 300}, {5, 460}};
    for (const auto& [count, height] : heights) {
        field.SetOptions(std::vector<std::string>(static_cast<std::size_t>(count), "Only"));
        EXPECT_FLOAT_EQ(row.ListHeight(), height) << count << " options";
    }
    field.SetOptions(std::vector<std::string>{"Only"});
    Frame();
    field.Open();
    ASSERT_TRUE(field.IsOpen());
    const UiImage* panel = field.ListCanvas()->FindAs<UiImage>("panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_FLOAT_EQ(panel->rect.sizeDelta.y, 80 * 2 + 30 * 2) << "one option opens a list two items high";
}

TEST_F(SettingsTest, ADropdownChoiceIsStoredAndToldToItsListener) {
    SettingsScreen& built = BuildScreen();
    auto& row = *dynamic_cast<DropdownSettings*>(built.RowOf(SettingName::ContentDirection));
    int told = -1;
    row.SetListener([&told](int index) { told = index; });
    row.dropdown->SetValue(0);
    EXPECT_EQ(SettingManager::GetInt(SettingName::ContentDirection), 0);
    // Reading 0 back could also be a fallback for a missing key, so the key itself is checked.
    EXPECT_TRUE(store->HasKey("ContentDirection"));
    EXPECT_EQ(told, 0);
    // Left / Right step through the options in place, within the ends.
    ASSERT_TRUE(row.dropdown->OnMove(UiMove::Right));
    EXPECT_EQ(SettingManager::GetInt(SettingName::ContentDirection), 1);
    row.dropdown->SetValue(0);
    // At the first option, Left has nowhere to go and the value stays 0 instead of wrapping round
    // to the last.
    row.dropdown->OnMove(UiMove::Left);
    EXPECT_EQ(row.dropdown->Value(), 0);
    EXPECT_FALSE(row.dropdown->OnMove(UiMove::Up)) << "Up and Down move the focus";
}

TEST_F(SettingsTest, AToggleRowWritesItsSettingAndShowsItsWord) {
    BuildScreen();
    ToggleSetting& row = Toggle(SettingName::ShowSongTime);
    row.toggle->SetIsOn(true);
    EXPECT_TRUE(SettingManager::GetBool(SettingName::ShowSongTime));
    EXPECT_TRUE(row.groupOn->Active());
    EXPECT_FALSE(row.groupOff->Active());
    row.toggle->SetIsOn(false);
    // Switching on and back off has to leave no key behind, so checking only that the setting
    // reads false would not be enough.
    EXPECT_FALSE(store->HasKey("ShowSongTime")) << "the default is not stored";
}

}  // namespace
}  // namespace mivo::settings_test
