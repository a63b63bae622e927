// The app's popups over the play field, in the headless game as the program
// starts it: drawn over the field, answered by a player's tap and keys through
// the host's input script, and the back key goes to the popup, not to the game.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ui/screens/canvas_menu_gameplay.h"
#include "play_fixture.h"
#include "support/png_pixel.h"
#include "platform/ui/ui_system.h"
#include "ui/popup_manager.h"

namespace mivo {
namespace {

using test_support::PlayRun;
using test_support::PlaySetup;

// A pixel of a saved screenshot, from its top-left corner.
std::array<int, 3> PixelOf(const std::string& png, int x, int y) {
    const std::optional<std::array<int, 3>> pixel = test_support::PixelOfPng(png, x, y);
    EXPECT_TRUE(pixel.has_value()) << png;
    return pixel.value_or(std::array<int, 3>{});
}

class PopupOverPlay : public testing::Test {
protected:
    // The field a second after the program started it: the cats wait for the player.
    PopupOverPlay() { Host().RunUntil(1.0); }

    static PlaySetup WaitingField() {
        PlaySetup setup;
        setup.song = "paw_practice";
        setup.autoplay = false;
        return setup;
    }

    HeadlessHost& Host() { return *run.host; }
    UiSystem& Ui() { return *UiSystem::Of(Host().GetEngine()); }
    PopupManager& Popups() { return *PopupManager::Instance(); }
    std::string Shot(const std::string& name) {
        std::filesystem::path path = run.folder.Path() / name;
        // MIVO_KEEP_SCREENSHOTS=DIR keeps them for a look.
        if (const char* keep = std::getenv("MIVO_KEEP_SCREENSHOTS")) path = std::filesystem::path(keep) / name;
        EXPECT_TRUE(Host().SaveScreenshot(path.string()));
        return path.string();
    }
    void Ask() {
        Popups().ShowConfirm("Quit game", "Do you want to quit the game?", [this] { heard.push_back("confirmed"); },
                             [this] { heard.push_back("closed"); });
        Host().RunUntil(Host().VirtualTime() + 0.3);
    }
    // A player's tap on a visible element, through the host's input script.
    void TapOn(const char* id) {
        UiNode* node = Ui().FindVisibleById(id);
        ASSERT_NE(node, nullptr) << id;
        const std::optional<Vec2> at = Ui().TapPoint(*node);
        ASSERT_TRUE(at.has_value()) << id;
        const double now = Host().VirtualTime();
        Host().Script({ScriptedInput::Pointer(now, ScriptedInput::Kind::PointerDown, 7, *at),
                       ScriptedInput::Pointer(now + 0.05, ScriptedInput::Kind::PointerUp, 7, *at)});
        Host().RunUntil(now + 0.1);
    }
    void Keys(const std::vector<Key>& keys) {
        double at = Host().VirtualTime();
        for (Key key : keys) {
            Host().Script({ScriptedInput::KeyChange(at, key, true), ScriptedInput::KeyChange(at + 0.05, key, false)});
            at += 0.1;
        }
        Host().RunUntil(at);
    }
    void Settle() { Host().RunUntil(Host().VirtualTime() + 0.3); }

    PlayRun run{WaitingField()};
    std::vector<std::string> heard;
};

TEST_F(PopupOverPlay, AConfirmIsDrawnOverTheFieldAndAnsweredByATap) {
    const std::string before = Shot("field.png");
    Ask();
    const std::string asked = Shot("confirm_over_field.png");
    // The card in the middle is cream; the field around it is dimmed.
    const auto card = PixelOf(asked, 270, 430);
    EXPECT_GT(card[0], 230);
    EXPECT_GT(card[1], 220);
    EXPECT_GT(card[2], 200);
    const auto field = PixelOf(before, 40, 900);
    const auto dimmed = PixelOf(asked, 40, 900);
    EXPECT_LT(dimmed[0] + dimmed[1] + dimmed[2], (field[0] + field[1] + field[2]) * 2 / 3);

    TapOn("popup/ok");
    Settle();
    EXPECT_EQ(heard, (std::vector<std::string>{"confirmed"}));
    EXPECT_EQ(Ui().FindVisibleText("Quit game"), nullptr);
}

TEST_F(PopupOverPlay, KeysAnswerItAndTheBackKeyClosesOnlyThePopup) {
    Ask();
    Keys({Key::Tab, Key::Right});
    EXPECT_TRUE(Ui().FocusRingShown());
    EXPECT_EQ(Ui().Focused(), Ui().FindVisibleById("popup/ok"));
    Shot("confirm_focus_on_ok.png");
    Keys({Key::Enter});
    Settle();
    EXPECT_EQ(heard, (std::vector<std::string>{"confirmed"}));

    Popups().ShowNotice("Sorry", "Video ad is not available. Please try again later!",
                        [this] { heard.push_back("notice closed"); });
    Settle();
    Shot("notice_over_field.png");
    EXPECT_NE(Ui().FindVisibleText("Video ad is not available. Please try again later!"), nullptr);
    const GameState state = run.State();
    Keys({Key::Back});
    Settle();
    EXPECT_EQ(heard, (std::vector<std::string>{"confirmed", "notice closed"}));
    EXPECT_EQ(run.State(), state);
    EXPECT_EQ(Ui().FindVisibleText(CanvasMenuGameplay::kQuitTitle), nullptr)
        << "the back key closed the notice; it did not reach the game's quit question";
    EXPECT_FALSE(Host().GetEngine().QuitRequested());
}

}  // namespace
}  // namespace mivo
