// The blocks that play sounds or show the build, in the headless host (its
// silent audio device notes every sound played; the game's own assets).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/back_press_handler.h"
#include "core/game_system.h"
#include "core/setting_manager.h"
#include "core/setting_name.h"
#include "core/sound_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/headless/headless_audio_device.h"
#include "platform/headless/headless_host.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"
#include "platform/ui/ui_toggle.h"
#include "support/game_statics.h"
#include "ui/button_extended.h"
#include "ui/credit.h"
#include "ui/popup_manager.h"
#include "ui/popup_setup.h"
#include "ui/toggle_sfx.h"
#include "ui/toolkit_button_extended.h"

namespace mivo {
namespace {

// Named without its extension; the file that gets played is impact.wav.
constexpr const char* kClip = "audio/sfx/impact";

class SoundsAndCredits : public testing::Test {
protected:
    // The setting store is put in place before the SoundManager exists, so the sound settings come
    // from this host and not from an earlier test.
    SoundsAndCredits() {
        test_support::ResetGameStatics(LogLevel::None);
        host = std::make_unique<HeadlessHost>(HostOptions{MIVO_TEST_ASSET_DIR, ""});
        SettingManager::UseStore(&host->Store());
        World().CreateObject("SoundManager").AddComponent<SoundManager>();
        canvas = std::make_unique<UiCanvas>(*UiSystem::Of(Engine()), "screen");
        host->StepFrame();
    }
    // The canvas goes first, while the UI system it was built on still exists. The rest unhooks
    // the host's store and the listeners, which are static and would carry over into the next
    // test.
    ~SoundsAndCredits() override {
        canvas.reset();
        host.reset();
        BackPressHandler::ClearListenersForTests();
        SettingManager::UseStore(nullptr);
        test_support::ClearGameSeams();
    }

    mivo::Engine& Engine() { return host->GetEngine(); }
    mivo::World& World() { return Engine().GetWorld(); }
    // The sounds playing now (a sound leaves the list once it has ended), by file
    // name without its folder.
    std::vector<std::string> Played() const {
        std::vector<std::string> names;
        for (const auto& play : host->Audio().OneShotPlays()) {
            // For a path such as audio/sfx/impact.wav the last slash is at 9, so the name starts
            // at 10. Without a slash, npos + 1 wraps to 0 and the whole path is kept.
            names.push_back(play.path.substr(play.path.find_last_of('/') + 1));
        }
        return names;
    }
    // A player's tap on an element, through the host's input script.
    void TapOn(const UiNode& node) {
        const std::optional<Vec2> at = UiSystem::Of(Engine())->TapPoint(node);
        // A failed ASSERT leaves only this helper; the test that called it goes on.
        ASSERT_TRUE(at.has_value());
        const double now = host->VirtualTime();
        host->Script({ScriptedInput::Pointer(now, ScriptedInput::Kind::PointerDown, 3, *at),
                      ScriptedInput::Pointer(now + 0.02, ScriptedInput::Kind::PointerUp, 3, *at)});
        // The release comes 0.02 s after the press, so running 0.05 s takes in both and the click
        // is complete on return.
        host->RunUntil(now + 0.05);
    }
    UiButton& AddButton(const char* id, float x) {
        UiButton& button = canvas->Add<UiButton>(id);
        button.rect = UiRectTransform::At({0.5f, 0.5f}, {x, 0}, {300, 150});
        button.Add<UiImage>().rect = UiRectTransform::Stretch();
        return button;
    }

    std::unique_ptr<HeadlessHost> host;
    std::unique_ptr<UiCanvas> canvas;
};

TEST_F(SoundsAndCredits, AGameButtonPlaysItsOwnSoundOnceAClickAndASilentOneNone) {
    // The centres are 600 apart and each button is 300 wide, so a tap on one cannot hit the other.
    UiButton& withSound = AddButton("with", -300);
    UiButton& silent = AddButton("silent", 300);
    ButtonExtended pressed(Engine(), withSound);
    ToolkitButtonExtended plain(Engine(), silent);
    pressed.SetSfx(kClip);
    host->StepFrame();
    TapOn(withSound);
    TapOn(silent);
    // A single entry covers both taps: the first button played once and the silent one added
    // nothing. It relies on the sound lasting longer than the second tap.
    EXPECT_EQ(Played(), (std::vector<std::string>{"impact.wav"}));
    host->RunUntil(host->VirtualTime() + 0.6);  // the sound has ended, the blocks too
    EXPECT_TRUE(Played().empty());
    // The sound is given after the block was built and must be used from the next click on.
    plain.SetSfx(kClip);
    TapOn(silent);
    EXPECT_EQ(Played(), (std::vector<std::string>{"impact.wav"}));
    host->RunUntil(host->VirtualTime() + 0.6);
    SettingManager::SetBool(SettingName::Sound, false);
    TapOn(silent);
    TapOn(withSound);
    EXPECT_TRUE(Played().empty()) << "the Sound option is off";
}

TEST_F(SoundsAndCredits, AToggleSoundsWhenItTurnsOnAndNotWhenItTurnsOff) {
    UiToggle& toggle = canvas->Add<UiToggle>("music");
    toggle.rect = UiRectTransform::At({0.5f, 0.5f}, {0, 0}, {200, 200});
    toggle.Add<UiImage>().rect = UiRectTransform::Stretch();
    auto& sfx = World().CreateObject("MusicToggleSound").AddComponent<ToggleSfx>();
    // The fields are filled in after AddComponent, so the component may not rely on them before
    // the frame below.
    sfx.toggle = &toggle;
    sfx.soundFx = kClip;
    host->StepFrame();
    TapOn(toggle);
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_EQ(Played(), (std::vector<std::string>{"impact.wav"}));
    // Lets the first sound end. Otherwise the empty list expected after switching off would still
    // hold it.
    host->RunUntil(host->VirtualTime() + 0.5);
    TapOn(toggle);
    EXPECT_FALSE(toggle.IsOn());
    EXPECT_TRUE(Played().empty());
    toggle.SetIsOn(true);  // from code, telling its listeners
    // No frame is stepped in between, so the sound has to start inside SetIsOn.
    EXPECT_EQ(Played(), (std::vector<std::string>{"impact.wav"}));
}

TEST_F(SoundsAndCredits, APopupsButtonsSoundAsTheyClose) {
    PopupManager& popups = CreatePopupManager(Engine());
    int closed = 0;
    popups.ShowNotice("Sorry", "Video ad is not available. Please try again later!", [&] { ++closed; });
    host->RunUntil(host->VirtualTime() + 0.3);
    // Opening a popup makes no sound of its own; the one heard below comes from the button.
    EXPECT_TRUE(Played().empty());
    UiNode* ok = UiSystem::Of(Engine())->FindVisibleById("popup/ok");
    ASSERT_NE(ok, nullptr);
    TapOn(*ok);
    EXPECT_EQ(Played(), (std::vector<std::string>{"button.wav"}));
    // The closing action follows the tap only after the closing time, so the count is read 0.3 s
    // later.
    host->RunUntil(host->VirtualTime() + 0.3);
    EXPECT_EQ(closed, 1);
}

TEST_F(SoundsAndCredits, TheCreditsNameTheGameWithTheAppsVersionOrTheSceneOnes) {
    GameObject& bootstrap = World().CreateObject("GameSystem");
    // Kept inactive until the build is set, so the system never wakes with a default one.
    bootstrap.SetActive(false);
    auto& system = bootstrap.AddComponent<GameSystem>();
    system.buildConfig = BuildConfig{102, "2026-12-25", "1.2.3"};
    bootstrap.SetActive(true);

    struct Case {
        const char* label;
        const BuildConfig* config;
        const char* version;
        const char* build;
    };
    const BuildConfig scene{7, "", "0.0.7"};
    const Case cases[] = {
        {"the app's build", nullptr, "Mivo Cats - version 1.2.3", "Build 102 - 2026-12-25"},
        {"the scene's build", &scene, "Mivo Cats - version 0.0.7", "Build 7"},
    };
    // With no config of its own the credit falls back to the GameSystem's build, 102. With the
    // scene's config it shows 7, although the GameSystem still holds 102.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        UiText& label = canvas->Add<UiText>("credit/label");
        UiText& build = canvas->Add<UiText>("credit/build");
        GameObject& about = World().CreateObject("About");
        about.SetActive(false);
        auto& credit = about.AddComponent<Credit>();
        credit.label = &label;
        credit.build = &build;
        credit.config = c.config;
        // Activation fills the texts at once: they are compared without stepping a frame.
        about.SetActive(true);
        EXPECT_EQ(label.text, c.version);
        EXPECT_EQ(build.text, c.build);
        // The credit points at both texts, so its object is destroyed before them. Clearing the
        // canvas also frees the two ids for the next round.
        World().Destroy(about);
        canvas->DestroyChildren();
    }
}

}  // namespace
}  // namespace mivo
