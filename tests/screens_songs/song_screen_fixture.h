#pragma once
// The song list in a headless engine: the state machine, a catalogue that records
// where it sends songs (no real song player), the ads manager on a scripted
// provider, and the screen itself, shown as the home menu shows it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "catalogue/song_manager.h"
#include "core/back_press_handler.h"
#include "core/setting_manager.h"
#include "core/setting_name.h"
#include "core/states_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/world.h"
#include "platform/headless/headless_host.h"
#include "platform/log/platform_log.h"
#include "platform/ui/ui_recycling_list.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"
#include "services/ads/ads_manager.h"
#include "support/game_statics.h"
#include "support/scripted_ad_provider.h"
#include "ui/screens/song_item_view.h"
#include "ui/screens/song_screen.h"

namespace mivo::test_support {

// Where the catalogue sends songs, written down.
class SongListPlayback : public SongPlayback {
public:
    bool LoadChart(const SongInfo& song) override {
        calls.push_back("chart " + song.id);
        return true;
    }
    void LoadAudio(const SongInfo& song, Failed) override {
        calls.push_back("audio " + song.id);
        loadedAudio = song.id;
    }
    void Preview(const SongInfo& song) override {
        calls.push_back("preview " + song.id);
        loadedAudio = song.id;
    }
    std::string LoadedAudioId() const override { return loadedAudio; }

    std::vector<std::string> calls;
    std::string loadedAudio;
};

inline SongInfo ListSong(const std::string& id, int index, const char* unlock = SongInfo::UNLOCK_FREE) {
    SongInfo song(index, id, "Song " + id, id, "Audio/" + id + ".ogg", id, unlock, 12.5f, false, false);
    return song;
}

class SongScreenTest : public testing::Test {
protected:
    void SetUp() override {
        ResetGameStatics(LogLevel::None);
        host = std::make_unique<HeadlessHost>(HostOptions{MIVO_TEST_ASSET_DIR, ""});
        SettingManager::UseStore(&host->Store());
        BackPressHandler::ClearListenersForTests();
    }
    void TearDown() override {
        host.reset();
        BackPressHandler::ClearListenersForTests();
        SettingManager::UseStore(nullptr);
        ClearGameSeams();
    }

    // A fresh game, for a case of a table.
    void Fresh() {
        TearDown();
        playback = SongListPlayback{};
        adScript = std::make_shared<ScriptedAdProvider::Script>();
        SetUp();
    }
    // The game with these songs in its active list and `current` as the current song.
    void Start(std::vector<SongInfo> songs, const std::string& current = "") {
        World& world = host->GetEngine().GetWorld();
        states = &world.CreateObject("StatesManager").AddComponent<StatesManager>();
        world.CreateObject("BackPressHandler").AddComponent<BackPressHandler>();
        GameObject& adsObject = world.CreateObject("AdsManager");
        ads = &adsObject.AddComponent<AdsManager>();
        ads->UseProvider(std::make_unique<ScriptedAdProvider>(adScript));
        ads->clock = [script = adScript] { return script->now; };
        ads->Initialize();
        GameObject& catalogueObject = world.CreateObject("SongManager");
        catalogue = &catalogueObject.AddComponent<SongManager>();
        catalogue->playback = &playback;
        catalogue->CompleteLoading(SongLists{songs, {}, {}});
        if (!current.empty()) catalogue->SetCurrentSong(*catalogue->FindSong(current));
        screen = &world.CreateObject("SongScreen").AddComponent<SongScreen>();
        Frames(3);
        playback.calls.clear();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) host->StepFrame();
    }
    // As the home menu opens it.
    void Open() {
        if (states->GAMESTATE() != GameState::ActionPhase) {
            states->ChangeToHome(false);
            host->RunUntil(host->VirtualTime() + 0.6);  // Home moves on to ActionPhase by itself
        }
        states->ChangeToSelectSongState();
        ASSERT_EQ(states->GAMESTATE(), GameState::SelectSong);
        screen->Show();
        Frames(20);
    }
    // Down in one frame, up in the next, through the host's input path.
    void PressKey(Key key) {
        const double now = host->VirtualTime();
        host->Script({ScriptedInput::KeyChange(now + 0.001, key, true), ScriptedInput::KeyChange(now + 0.02, key, false)});
        Frames(3);
    }
    std::vector<std::string> ShownIds() const {
        std::vector<std::string> ids;
        for (const SongInfo& song : screen->Songs()) ids.push_back(song.id);
        return ids;
    }
    // The row view that shows `songId` now, or null.
    SongItemView* Row(const std::string& songId) const {
        const int index = screen->IndexOf(songId);
        return index < 0 ? nullptr : dynamic_cast<SongItemView*>(screen->List()->CellAt(index));
    }
    std::string CurrentId() const {
        return catalogue->GetCurrentSong() ? catalogue->GetCurrentSong()->id : "none";
    }
    std::string SelectedId() const { return catalogue->SelectedSong() ? catalogue->SelectedSong()->id : "none"; }
    UiSystem& Ui() { return *UiSystem::Of(host->GetEngine()); }

    ScopedLogCapture log;
    std::unique_ptr<HeadlessHost> host;
    std::shared_ptr<ScriptedAdProvider::Script> adScript = std::make_shared<ScriptedAdProvider::Script>();
    SongListPlayback playback;
    StatesManager* states = nullptr;
    AdsManager* ads = nullptr;
    SongManager* catalogue = nullptr;
    SongScreen* screen = nullptr;
};

}  // namespace mivo::test_support
