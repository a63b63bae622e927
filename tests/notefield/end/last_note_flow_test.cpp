// The end of a song through the bottom of the field, with the real parts: the
// state machine, the song player on a silent song, the scene controller with
// lives, the note set and a marked short note from its template. The note is
// missed once (a life is lost, the pending end is cancelled, the rewind brings it
// back) and then eaten, and only then does the song end.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/song_info.h"
#include "cats/gameplay_scene_manager.h"
#include "chart/gameplay_scene_tester_setting.h"
#include "chart/helper_note_format.h"
#include "chart/note_theme_library.h"
#include "core/game_system.h"
#include "core/setting_manager.h"
#include "core/states_manager.h"
#include "end_fixture.h"
#include "notefield/eatable_collection.h"
#include "notefield/eatable_move.h"
#include "notefield/note_templates.h"
#include "notefield/short_note.h"
#include "playback/mivo_song_player.h"
#include "support/game_statics.h"
#include "support/silent_wav.h"
#include "support/temp_folder.h"

namespace mivo::test_end {
namespace {

constexpr double kLastNoteMs = 3000;

class LastNoteFlow : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::ResetGameStatics();
        host = std::make_unique<HeadlessHost>(HostOptions{MIVO_TEST_ASSET_DIR, ""});
        SettingManager::UseStore(&host->Store());
        GameplaySceneTesterSetting::SetLifeCount(3);
        themes = LoadNoteThemes(host->GetResources());
        songPath = folder.File("last_note_song.wav");
        test_support::WriteSilentWav(songPath, 20.0);
        RegisterNoteTemplates(host->GetEngine().Templates());
        host->GetEngine().Scenes().Register("Main", [this](World& world) { BuildMain(world); });
        m_subscriptions.push_back(LastNoteHitSignifier::OnLastNoteHit.Subscribe([this] { ++lastNoteSignals; }));
        m_subscriptions.push_back(Mivo_SongPlayer::OnSongEnd.Subscribe([this] { ++songEnds; }));
        m_subscriptions.push_back(Mivo_SongPlayer::OnEndSongWaitStopped.Subscribe([this] { ++endWaitsStopped; }));
        m_subscriptions.push_back(Mivo_SongPlayer::OnRewindFinish.Subscribe([this] { ++rewindsFinished; }));
        // What the note generator does on a rewind: slide the notes still on the field.
        m_subscriptions.push_back(Mivo_SongPlayer::OnRewindStarted.Subscribe([this](float duration, float position) {
            if (note && note->Move()) note->Move()->StartRewinding(duration, position);
        }));
    }

    void TearDown() override {
        m_subscriptions.clear();
        host.reset();
        SettingManager::UseStore(nullptr);
        test_support::ClearGameSeams();
    }

    void BuildMain(World& world) {
        if (!StatesManager::Instance()) world.CreateObject("StatesManager").AddComponent<StatesManager>();
        GameObject& tuning = world.CreateObject("Tuning");
        tuning.SetActive(false);
        auto& settings = tuning.AddComponent<GameplaySceneTesterSetting>();
        const NoteThemeSO* donut = &themes.at("Donut");
        settings.DefaultTheme = settings.IcecreamTheme = settings.DonutTheme = donut;
        settings.CandyTheme = settings.CandyThemeNoBase = settings.OutlineCandyTheme = donut;
        tuning.SetActive(true);
        world.CreateObject("HelperNoteFormat").AddComponent<HelperNoteFormat>();
        world.CreateObject("SongPlayer").AddComponent<Mivo_SongPlayer>();
        world.CreateObject("GameplaySceneManager").AddComponent<GameplaySceneManager>();
        BuildFieldBottom(world);
        world.CreateObject("Notes").AddComponent<EatableCollection>();
    }

    // The last playable note, built at once from its template under the note set,
    // as the generator does once the chart is read (after Home has reset the set).
    void BuildLastNote() {
        EatableCollection* set = EatableCollection::Instance();
        ASSERT_NE(set, nullptr);
        GameObject& object = host->GetEngine().GetWorld().Instantiate(
            *host->GetEngine().Templates().Find(kShortNoteTemplateName), &set->GetGameObject());
        object.GetTransform().SetPosition({1.55f, 30.0f});
        note = object.GetComponent<ShortNote>();
        note->InitNote(ChartNote(20, "D8", 80, kLastNoteMs), GameplaySceneTesterSetting::CatIndex::Right);
        marker = &object.AddComponent<LastNoteHitSignifier>();
        host->StepFrame();
    }

    GameState State() const { return StatesManager::Instance()->GAMESTATE(); }
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        const double end = host->VirtualTime() + seconds;
        while (!done()) {
            if (host->VirtualTime() >= end) return false;
            host->StepFrame();
        }
        return true;
    }

    test_support::TempFolder folder;
    std::string songPath;
    ScopedLogCapture log;
    std::unique_ptr<HeadlessHost> host;
    std::map<std::string, NoteThemeSO> themes;
    ShortNote* note = nullptr;
    LastNoteHitSignifier* marker = nullptr;
    int lastNoteSignals = 0;
    int songEnds = 0;
    int endWaitsStopped = 0;
    int rewindsFinished = 0;

private:
    std::vector<Subscription> m_subscriptions;
};

TEST_F(LastNoteFlow, AMissedLastNoteCostsALifeComesBackAfterTheRewindAndTheSongEndsOnlyWhenItIsEaten) {
    host->GetEngine().Scenes().LoadScene("Main");
    host->StepFrame();
    bool loaded = false;
    Mivo_SongPlayer::Instance()->LoadSong(
        SongInfo(0, "last", "last", folder.File("last_note_song.mid"), songPath, "", SongInfo::UNLOCK_FREE, 0.0f, true,
                 false),
        [&] { loaded = true; });
    ASSERT_TRUE(RunUntil([&] { return loaded && State() == GameState::ActionPhase; }, 5));
    GameplaySceneManager* manager = GameplaySceneManager::Instance();
    ASSERT_NE(manager, nullptr);
    const int livesAtStart = manager->CurrentLifes();
    ASSERT_EQ(livesAtStart, 3);
    ASSERT_NO_FATAL_FAILURE(BuildLastNote());

    // No cat: the marked note falls past the floor line and the song's end is
    // signalled, then cancelled by the miss.
    StatesManager::Instance()->StartPlaying();
    ASSERT_TRUE(RunUntil([&] { return State() == GameState::Missed; }, 8));
    EXPECT_EQ(lastNoteSignals, 1);
    EXPECT_EQ(endWaitsStopped, 1);
    EXPECT_EQ(manager->CurrentLifes(), livesAtStart - 1);
    EXPECT_FALSE(note->IsActive()) << "the marked note stays on the field, disabled";
    EXPECT_FALSE(Mivo_SongPlayer::IS_WATING_FOR_SONG_END());

    // Continue: the rewind brings the note back above the sync line.
    ASSERT_TRUE(RunUntil([&] { return rewindsFinished == 1; }, 5));
    EXPECT_GT(note->GetTransform().Position().y, -3.0f);
    StatesManager::Instance()->StartPlaying();
    ASSERT_EQ(State(), GameState::Playing);
    EXPECT_TRUE(note->IsActive());

    // A cat's mouth meets it on the sync line.
    ASSERT_TRUE(RunUntil([&] { return note->GetTransform().Position().y <= -2.9f; }, 3));
    EXPECT_EQ(songEnds, 0);
    note->OnCollidingWithCat(nullptr);
    EXPECT_EQ(lastNoteSignals, 2);
    EXPECT_FALSE(note->IsActive());

    ASSERT_TRUE(RunUntil([&] { return State() == GameState::Complete; }, LastNoteHitSignifier::SongEndTime + 0.5));
    EXPECT_EQ(songEnds, 1);
    EXPECT_EQ(manager->CurrentLifes(), livesAtStart - 1);
}

}  // namespace
}  // namespace mivo::test_end
