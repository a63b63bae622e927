#pragma once
// The gameplay scene "Main" as far as lives and score reach, in the headless host:
// the state machine, the score keeper and the sound service (kept across loads, as
// the app services make them), and in the scene the controller with its life-icon
// row, two cats tagged "Cat", the impact sound and the completion effect. Virtual
// time, 60 frames per second; the headless audio device records every one-shot.
//
// There is no song player and no note field: the tests raise the song player's
// OnRewindFinish and the touch areas' pointer events themselves, and hand the
// controller test notes (TestNote) the way the floor does.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/song_info.h"
#include "catalogue/song_manager.h"
#include "cats/cat_movement.h"
#include "cats/cat_swipe_control.h"
#include "cats/gameplay_scene_manager.h"
#include "cats/impact_audio.h"
#include "cats/life_manager.h"
#include "cats/scores_manager.h"
#include "core/game_system.h"
#include "core/log_level.h"
#include "core/setting_manager.h"
#include "core/sound_manager.h"
#include "core/states_manager.h"
#include "notefield/eatable_object.h"
#include "notefield/last_note_hit_signifier.h"
#include "platform/engine/engine.h"
#include "platform/engine/world.h"
#include "platform/headless/headless_audio_device.h"
#include "platform/headless/headless_host.h"
#include "platform/log/platform_log.h"
#include "playback/mivo_song_player.h"
#include "support/game_statics.h"

namespace mivo::score_test {

inline constexpr const char* kImpactSound = "audio/test/click_30ms";
inline constexpr const char* kCompletedSound = "audio/test/tone_440hz_250ms_48000";

// A note as the floor hands it over: chart data set directly, and the floor
// contact counted instead of giving the object back.
class TestNote : public EatableObject {
public:
    void SetNoteData(const NoteData& data) { m_noteData = data; }
    void OnCollidingWithFLoor() override { ++floorContacts; }
    int floorContacts = 0;
};

// Every state the machine announces, in order.
class StateLog {
public:
    StateLog() : m_sub(StatesManager::OnGameStateChanged.Subscribe([this](GameState s) { states.push_back(s); })) {}
    std::vector<GameState> states;

private:
    Subscription m_sub;
};

inline SongInfo Song(const std::string& id, bool tutorial = false) {
    SongInfo song(0, id, id, id, "Audio/" + id + ".ogg", "", SongInfo::UNLOCK_FREE, 0.0f, false, false);
    song.tutorial = tutorial;
    return song;
}

class ScoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::ResetGameStatics();
        host = std::make_unique<HeadlessHost>(HostOptions{MIVO_TEST_ASSET_DIR, ""});
        SettingManager::UseStore(&host->Store());
        Engine& engine = host->GetEngine();
        engine.Scenes().Register("Main", [this](World& world) { BuildMain(world); });
        engine.Scenes().Register("Other", [](World&) {});
        // The app services: each keeps itself across scene loads.
        World& world = engine.GetWorld();
        world.CreateObject("StatesManager").AddComponent<StatesManager>();
        world.CreateObject("ScoresManager").AddComponent<ScoresManager>();
        GameObject& catalogueObject = world.CreateObject("SongManager");
        world.KeepAcrossLoads(catalogueObject);
        catalogue = &catalogueObject.AddComponent<SongManager>();
        UseSongs(Song("song_a"));
        world.CreateObject("SoundManager").AddComponent<SoundManager>();
        // Counts the StartPlaying calls that got through to the machine.
        m_countStarts = StatesManager::OnEnableNotes.Subscribe([this] { ++startPlayingCalls; });
    }

    void TearDown() override {
        host.reset();
        SettingManager::UseStore(nullptr);
        SettingManager::ResetDefaultsForTests();
        GameSystem::SetConfiguredLogLevel(LogLevel::None);
    }

    // The catalogue's active list is `list` (with `current` in it) and `current` is
    // the current song; a tutorial song is played as the pending tutorial.
    void UseSongs(const SongInfo& current, std::vector<SongInfo> list = {}) {
        if (std::none_of(list.begin(), list.end(), [&](const SongInfo& s) { return s.id == current.id; })) {
            list.insert(list.begin(), current);
        }
        SettingManager::SetInt(SettingName::ContentDirection, 0);
        SettingManager::SetBool(SettingName::TutorialPassed, !current.tutorial);
        catalogue->CompleteLoading({list, {}, {}});
        catalogue->SetCurrentSong(current);
    }

    // Scene hooks for a test: called at the end of the "Main" build.
    std::function<void(World&)> extraBuild;
    int catCount = 2;

    void BuildMain(World& world) {
        GameObject& lives = world.CreateObject("LifeManager");
        lives.GetTransform().SetPosition({0, 7.2f});
        lifeManager = &lives.AddComponent<LifeManager>();

        world.CreateObject("ImpactAudio").AddComponent<ImpactAudio>().impactSound = kImpactSound;

        GameObject& vfx = world.CreateObject("CompletedVfx");
        vfx.SetActive(false);
        completedVfx = &vfx;

        for (int i = 0; i < catCount; ++i) {
            GameObject& cat = world.CreateObject(i == 0 ? "LeftCat" : "RightCat");
            cat.SetTag("Cat");
            cat.AddComponent<CatMovement>().isLeft = i == 0;
        }

        GameObject& controllerObject = world.CreateObject("GameplaySceneManager");
        controllerObject.SetActive(false);
        controller = &controllerObject.AddComponent<GameplaySceneManager>();
        controller->lifeManager = lifeManager;
        controller->completedVfx = completedVfx;
        controller->completedSfx = kCompletedSound;
        controllerObject.SetActive(true);
        if (extraBuild) extraBuild(world);
    }

    // --- Driving the game ----------------------------------------------------------------
    Engine& GetEngine() const { return host->GetEngine(); }
    StatesManager& Machine() const { return *StatesManager::Instance(); }
    GameState State() const { return Machine().GAMESTATE(); }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) host->StepFrame();
    }
    void RunSeconds(double seconds) { host->RunUntil(host->VirtualTime() + seconds); }
    bool RunUntilState(GameState state, double seconds = 5.0) {
        const double end = host->VirtualTime() + seconds;
        while (State() != state) {
            if (host->VirtualTime() >= end) return false;
            host->StepFrame();
        }
        return true;
    }

    // "Main" loaded: Home, and its first frame run (Start of the scene's objects).
    void LoadMain() {
        GetEngine().Scenes().LoadScene("Main");
        Step();
        ASSERT_EQ(State(), GameState::Home);
        Step();
    }
    void ReachActionPhase() {
        ASSERT_NO_FATAL_FAILURE(LoadMain());
        ASSERT_TRUE(RunUntilState(GameState::ActionPhase));
    }
    // ActionPhase, its 0.5 s input wait over.
    void ReachReady() {
        ASSERT_NO_FATAL_FAILURE(ReachActionPhase());
        RunSeconds(0.6);
        ASSERT_TRUE(controller->ReadyForPlaying());
    }
    void ReachPlaying() {
        ASSERT_NO_FATAL_FAILURE(ReachReady());
        PressBoth();
        ASSERT_EQ(State(), GameState::Playing);
    }

    // The touch areas' events, as one finger of a half goes down or up.
    static void Down(bool left) { (left ? CatSwipeControl::OnPointerLeftDown : CatSwipeControl::OnPointerRightDown).Raise(); }
    static void Up(bool left) { (left ? CatSwipeControl::OnPointerLeftUp : CatSwipeControl::OnPointerRightUp).Raise(); }
    static void PressBoth() {
        Down(true);
        Down(false);
    }
    static void ReleaseBoth() {
        Up(true);
        Up(false);
    }

    // A note of chart time `timeMs` falls past the floor now. isLast: it carries the
    // last-note marker.
    TestNote& MakeNote(double timeMs, bool isLast = false) {
        static int serial = 0;
        GameObject& object = GetEngine().GetWorld().CreateObject("Note" + std::to_string(++serial));
        object.SetTag(EatableObject::EATABLE_TAG);
        TestNote& note = object.AddComponent<TestNote>();
        note.SetNoteData(NoteData(serial, "F8", 0, 100, timeMs, false, false));
        if (isLast) object.AddComponent<LastNoteHitSignifier>();
        return note;
    }
    TestNote& HitFloor(double timeMs, bool isLast = false) {
        TestNote& note = MakeNote(timeMs, isLast);
        controller->ObjectHitFloor(note);
        return note;
    }
    // After a costly miss with lives left: Missed, 2 s later Continue, the rewind
    // ends, both halves are pressed again (released first), Playing.
    void BackToPlaying() {
        ASSERT_TRUE(RunUntilState(GameState::Continue, 3.0)) << "state " << GameStateName(State());
        ReleaseBoth();
        Mivo_SongPlayer::OnRewindFinish.Raise();
        PressBoth();
        ASSERT_EQ(State(), GameState::Playing);
    }

    const std::vector<HeadlessAudioDevice::OneShotPlay>& OneShots() const { return host->Audio().OneShotPlays(); }
    int PlaysOf(const std::string& name) const {
        int count = 0;
        for (const auto& play : OneShots()) {
            if (play.path.find(name) != std::string::npos) ++count;
        }
        return count;
    }

    // Keeps the game's lines off the test output; tests check lines here.
    ScopedLogCapture log;
    std::unique_ptr<HeadlessHost> host;
    GameplaySceneManager* controller = nullptr;
    SongManager* catalogue = nullptr;
    LifeManager* lifeManager = nullptr;
    GameObject* completedVfx = nullptr;
    int startPlayingCalls = 0;
    Subscription m_countStarts;
};

}  // namespace mivo::score_test
