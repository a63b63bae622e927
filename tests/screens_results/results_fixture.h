#pragma once
// The windows after a round on their own, in the headless host (virtual time, 60
// frames a second, the UI system, a silent audio device that records every sound):
// the app services they talk to (state machine, catalogue, score keeper, coins,
// shop, sounds, back key, ads on a scripted provider) and the two windows. There
// is no play field: a test puts the machine at the end of a round (Complete or
// Failed) with a score, and calls the window as the gameplay canvas does.
//
// The catalogue plays nothing: its songs go to a stand-in that only counts loads.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/song_manager.h"
#include "cats/scores_manager.h"
#include "core/back_press_handler.h"
#include "core/setting_manager.h"
#include "core/sound_manager.h"
#include "core/states_manager.h"
#include "economy/currency_display.h"
#include "economy/currency_manager.h"
#include "economy/shop_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/world.h"
#include "platform/headless/headless_audio_device.h"
#include "platform/headless/headless_host.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/store/key_value_store.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"
#include "services/ads/ads_manager.h"
#include "support/game_statics.h"
#include "support/scripted_ad_provider.h"
#include "support/states_manager_test_peer.h"
#include "ui/screens/next_song_screen.h"
#include "ui/screens/result_screen.h"

namespace mivo::results_test {

inline constexpr double kFrame = 1.0 / 60;

class CountingPlayback final : public SongPlayback {
public:
    bool LoadChart(const SongInfo& song) override {
        charts.push_back(song.id);
        return true;
    }
    void LoadAudio(const SongInfo& song, Failed) override { audio = song.id; }
    void Preview(const SongInfo&) override {}
    std::string LoadedAudioId() const override { return audio; }
    std::vector<std::string> charts;
    std::string audio;
};

inline SongInfo Song(int index, const std::string& id, const std::string& unlockType = SongInfo::UNLOCK_FREE) {
    return SongInfo(index, id, "Song " + id, id, "Audio/" + id + ".ogg", "", unlockType, 0.0f, false, false);
}

inline ShopItemData Character(const std::string& id, ItemUnlockType type, int price) {
    ShopItemData item;
    item.id = id;
    item.name = id;
    item.unlockType = type;
    item.price = price;
    return item;
}

class ResultsTest : public testing::Test {
protected:
    void SetUp() override {
        test_support::ResetGameStatics(LogLevel::None);
        BackPressHandler::ClearListenersForTests();
        HostOptions options{MIVO_TEST_ASSET_DIR, ""};
        options.width = screenWidth;
        options.height = screenHeight;
        host = std::make_unique<HeadlessHost>(options);
        script = std::make_shared<test_support::ScriptedAdProvider::Script>();
        SettingManager::UseStore(&host->Store());
        World& world = GetEngine().GetWorld();
        // The play field's night sky behind the windows, as the game shows it.
        Camera& camera = world.CreateObject("Main Camera").AddComponent<Camera>();
        camera.isMain = true;
        camera.backgroundColor = Color::FromHex(0x3b2a5c);
        world.CreateObject("StatesManager").AddComponent<StatesManager>();
        world.CreateObject("ScoresManager").AddComponent<ScoresManager>();
        auto& sounds = world.CreateObject("SoundManager").AddComponent<SoundManager>();
        sounds.sfxNewSong = "audio/sfx/new_song";
        sounds.sfxNewItem = "audio/sfx/new_item";
        world.CreateObject("BackPressHandler").AddComponent<BackPressHandler>();
        coins = &world.CreateObject("CurrencyManager").AddComponent<CurrencyManager>();
        shop = &world.CreateObject("ShopManager").AddComponent<ShopManager>();
        catalogue = &world.CreateObject("SongManager").AddComponent<SongManager>();
        catalogue->playback = &playback;
        GameObject& adsObject = world.CreateObject("AdsManager");
        ads = &adsObject.AddComponent<AdsManager>();
        ads->UseProvider(std::make_unique<test_support::ScriptedAdProvider>(script));
        ads->clock = [this] { return script->now; };
        ads->songPlayedSeconds = [] { return 600.0f; };
        result = &world.CreateObject("ResultScreen").AddComponent<ResultScreen>();
        nextSong = &world.CreateObject("NextSongScreen").AddComponent<NextSongScreen>();
        UseSongs({Song(0, "first"), Song(1, "second")});
        characters = {Character("left", ItemUnlockType::Free, 0), Character("right", ItemUnlockType::Free, 0)};
        ads->Initialize();
        Step(3);
        script->Advance(120);  // past every interstitial capping
        Step();
    }
    void TearDown() override {
        host.reset();
        SettingManager::UseStore(nullptr);
        test_support::ClearGameSeams();
    }

    // A fresh game, for the next case of a table.
    void Fresh() {
        TearDown();
        SetUp();
    }

    Engine& GetEngine() const { return host->GetEngine(); }
    UiSystem& Ui() const { return *UiSystem::Of(GetEngine()); }
    StatesManager& Machine() const { return *StatesManager::Instance(); }
    GameState State() const { return Machine().GAMESTATE(); }

    // The catalogue's active list; the first song is current.
    void UseSongs(std::vector<SongInfo> list, bool tutorialPending = false) {
        SettingManager::SetInt(SettingName::ContentDirection, 0);
        SettingManager::SetBool(SettingName::TutorialPassed, !tutorialPending);
        catalogue->CompleteLoading({list, {}, {}});
        catalogue->SetCurrentSong(list.front());
    }
    // The shop's characters, read at the end of the first round (before it: changeable).
    void UseCharacters(std::vector<ShopItemData> items) { characters = std::move(items); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) host->StepFrame();
    }
    void RunSeconds(double seconds) { Step(static_cast<int>(std::lround(seconds / kFrame))); }

    // A round of `current` played to its end with `score`: the machine in Complete
    // (or Failed), the score keeper holding the score and the best recorded, as
    // the round's end leaves them.
    void EndRound(int score, GameState end = GameState::Complete) {
        shop->Initialize(characters);
        StatesManagerTestPeer::PutInState(Machine(), GameState::Playing, GameState::ActionPhase);
        StatesManager::OnGameStateChanged.Raise(GameState::Playing);
        ScoresManager& scores = *ScoresManager::Instance();
        scores.InitScoreCurrentSongZero();
        if (score > 0) scores.AddScoreCurrentSong(score);
        // A round fails from the revive offer.
        if (end == GameState::Failed) StatesManagerTestPeer::PutInState(Machine(), GameState::ShowRevive, GameState::Playing);
        ASSERT_TRUE(StatesManagerTestPeer::Request(Machine(), end));
        Step();
    }
    void Complete(int score) {
        ASSERT_NO_FATAL_FAILURE(EndRound(score));
        result->ShowCompleted();
    }
    void Fail(int score) {
        ASSERT_NO_FATAL_FAILURE(EndRound(score, GameState::Failed));
        result->ShowFailed();
    }

    int Balance() const { return coins->GetCurrencyValue(CurrencyType::Coin); }
    std::string Shown(const std::string& id) const {
        const UiNode* node = Ui().FindVisibleById(id);
        const auto* text = dynamic_cast<const UiText*>(node);
        return text ? text->text : "";
    }
    bool Visible(const std::string& id) const { return Ui().FindVisibleById(id) != nullptr; }
    int CoinsShown() const {
        const std::string text = Shown("result/coins.number");
        return text.empty() ? -1 : std::stoi(text);
    }
    // A tap as a player's, at the element's tap point; false when it is not there.
    bool Tap(const std::string& id) {
        const UiNode* node = Ui().FindVisibleById(id);
        const std::optional<Vec2> at = node ? Ui().TapPoint(*node) : std::nullopt;
        if (!at) return false;
        Input& input = GetEngine().GetInput();
        input.BeginFrame();
        input.PointerDown(1, *at);
        GetEngine().RunFrame(kFrame);
        input.BeginFrame();
        input.PointerUp(1, *at);
        GetEngine().RunFrame(kFrame);
        return true;
    }
    void PressKey(Key key) {
        Input& input = GetEngine().GetInput();
        input.BeginFrame();
        input.KeyDown(key);
        GetEngine().RunFrame(kFrame);
        input.BeginFrame();
        input.KeyUp(key);
        GetEngine().RunFrame(kFrame);
    }
    // Sounds of that name still sounding (the device drops those ended or stopped).
    int SoundsSounding(const std::string& name) const {
        const std::vector<HeadlessAudioDevice::OneShotPlay>& plays = host->Audio().OneShotPlays();
        return static_cast<int>(std::count_if(plays.begin(), plays.end(), [&](const auto& play) {
            return play.path.find(name) != std::string::npos;
        }));
    }
    // Real seconds until `done` holds, frame by frame; -1 when it did not within `limit`.
    template <class Done>
    double SecondsUntil(Done done, double limit = 10.0) {
        for (int frame = 0; frame * kFrame <= limit; ++frame) {
            if (done()) return frame * kFrame;
            Step();
        }
        return -1;
    }

    // The screen the next SetUp (or Fresh) makes, in pixels.
    int screenWidth = 540;
    int screenHeight = 960;
    std::unique_ptr<HeadlessHost> host;
    std::shared_ptr<test_support::ScriptedAdProvider::Script> script;
    CountingPlayback playback;
    std::vector<ShopItemData> characters;
    CurrencyManager* coins = nullptr;
    ShopManager* shop = nullptr;
    SongManager* catalogue = nullptr;
    AdsManager* ads = nullptr;
    ResultScreen* result = nullptr;
    NextSongScreen* nextSong = nullptr;
};

}  // namespace mivo::results_test
