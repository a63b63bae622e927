#pragma once
// The note field as the gameplay scene runs it, headless: the state machine, the
// tuning values with the note themes, a sync bar at y = -3, the chart reader and
// the classifier, the song player (a silent local song), the note set, the two
// short-note pools, the long-note pool (handed to the generator when a test asks)
// and the note generator. Charts are written as MIDI files into a
// temp folder (one tick is one millisecond) and loaded as local songs, so notes
// reach the generator through the chart reader's own event.
//
// Frames are driven one at a time with Step(dt): the headless audio position
// advances exactly with each step, so uneven frames and hitches are played as a
// phone would play them.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cats/scores_manager.h"
#include "chart/gameplay_scene_tester_setting.h"
#include "chart/helper_note_format.h"
#include "chart/mivo_midi_loader.h"
#include "chart/note_theme_library.h"
#include "chart/reader/chart_fixture.h"
#include "core/game_system.h"
#include "core/setting_manager.h"
#include "core/states_manager.h"
#include "notefield/eatable_collection.h"
#include "notefield/eatable_generator.h"
#include "notefield/eatable_move.h"
#include "notefield/eatable_object.h"
#include "notefield/field_builder.h"
#include "notefield/long_note.h"
#include "notefield/long_note_pool.h"
#include "notefield/note_templates.h"
#include "notefield/short_note.h"
#include "notefield/short_note_pool.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/headless/headless_audio_device.h"
#include "platform/headless/headless_host.h"
#include "platform/log/platform_log.h"
#include "platform/physics/collider_2d.h"
#include "platform/render/sprite_renderer.h"
#include "playback/mivo_song_player.h"
#include "playback/song_player_fixture.h"
#include "support/game_statics.h"
#include "support/temp_folder.h"

namespace mivo::notefield_test {

using chart_test::ChartNote;
using chart_test::kC8;
using chart_test::kC8s;
using chart_test::kD8;
using chart_test::kD8s;
using chart_test::kE8;
using chart_test::kF8;
using chart_test::kG5;

inline constexpr float kSyncY = -3.0f;
inline constexpr float kSpeed = 6.5f;
inline constexpr double kFrame = 1.0 / 60;
// Heights go through float: a few ulps of values up to about 30.
inline constexpr float kHeightSlack = 1e-3f;
inline constexpr int kHeavyVelocity = 120;
inline constexpr int kNormalVelocity = 80;

// A short note (100 ticks is shorter than the 240-tick long-note length).
inline ChartNote Short(std::uint32_t ms, int number = kF8, int velocity = kNormalVelocity) {
    return ChartNote{ms, 100, number, velocity, 0};
}
inline ChartNote Long(std::uint32_t ms, std::uint32_t lengthMs, int number = kF8) {
    return ChartNote{ms, lengthMs, number, kNormalVelocity, 0};
}

// A long note without layers: enough for the generator's side of long notes (built
// at once, InitLongNote, the marker), whatever the long-note art does.
inline Template MakeBareLongNoteTemplate() {
    return Template{"BareLongNote", [](GameObject& root) {
                        root.SetTag(EatableObject::EATABLE_TAG);
                        auto& note = root.AddComponent<LongNote>();
                        root.AddComponent<EatableMove>();
                        note.foodCollider = &root.AddComponent<Collider2D>(Vec2{0.7f, 0.7f});
                    }};
}

struct FieldOptions {
    // Build the sync bar with its trigger (field_builder.h) instead of a bare tagged
    // object; the trigger arms the fast fall of every note that enters it.
    bool syncTrigger = false;
    float syncTriggerHeight = 0.1f;
    // The whole bottom of the field: sync bar and trigger, end-song trigger, floor.
    bool fullBottom = false;
    // Give the generator the long-note pool (as the game's scene does); without it
    // every long note is built at once.
    bool poolLongNotes = false;
};

class NoteFieldFixture : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::ResetGameStatics();
        host = std::make_unique<HeadlessHost>(HostOptions{MIVO_TEST_ASSET_DIR, ""});
        SettingManager::UseStore(&host->Store());
        themes = LoadNoteThemes(host->GetResources());
        audioPath = folder.File("song.wav");
        test_support::WriteSilentWav(audioPath, 120.0);
        host->GetEngine().Scenes().Register("Main", [this](World& world) { BuildMain(world); });
    }

    void TearDown() override {
        host.reset();
        SettingManager::UseStore(nullptr);
        test_support::ClearGameSeams();
    }

    void BuildMain(World& world) {
        if (!StatesManager::Instance()) world.CreateObject("StatesManager").AddComponent<StatesManager>();
        GameObject& tuningObject = world.CreateObject("Tuning");
        tuning = &tuningObject.AddComponent<GameplaySceneTesterSetting>();
        for (auto& [name, theme] : themes) {
            if (name == "Donut") tuning->DonutTheme = &theme;
            if (name == "Ice Cream") tuning->IcecreamTheme = &theme;
        }
        tuning->DefaultTheme = tuning->DonutTheme;
        tuning->SetTheme(GameplaySceneTesterSetting::ArtTheme::Donut);
        if (!ScoresManager::Instance()) world.CreateObject("Scores").AddComponent<ScoresManager>();
        if (options.fullBottom) {
            BuildFieldBottom(world);
        } else if (options.syncTrigger) {
            FieldBottomLayout layout;
            layout.syncTriggerHeight = options.syncTriggerHeight;
            BuildSyncBar(world, layout);
        } else {
            GameObject& bar = world.CreateObject("SyncBar");
            bar.SetTag("SyncBar");
            bar.GetTransform().SetPosition({0, kSyncY});
        }
        world.CreateObject("ChartReader").AddComponent<Mivo_MidiLoader>();
        world.CreateObject("Classifier").AddComponent<HelperNoteFormat>();
        world.CreateObject("SongPlayer").AddComponent<Mivo_SongPlayer>();
        collection = &world.CreateObject("Notes").AddComponent<EatableCollection>();
        shortPool = &world.CreateObject("ShortNotePool").AddComponent<ShortNotePool>();
        shortPool->noteTemplate = &shortTemplate;
        heavyPool = &world.CreateObject("HeavyNotePool").AddComponent<ShortNotePool>();
        heavyPool->noteTemplate = &heavyTemplate;
        heavyPool->objName = "Heavy Note";
        longPool = &world.CreateObject("LongNotePool").AddComponent<LongNotePool>();
        longPool->noteTemplate = &longTemplate;
        generator = &world.CreateObject("Generator").AddComponent<EatableGenerator>();
        generator->shortNoteTemplate = &shortTemplate;
        generator->heavyNoteTemplate = &heavyTemplate;
        generator->longNoteTemplate = &longTemplate;
        generator->shortNotePool = shortPool;
        generator->heavyNotePool = heavyPool;
        if (options.poolLongNotes) generator->longNotePool = longPool;
    }

    // --- Driving ---------------------------------------------------------------------
    StatesManager& Machine() const { return *StatesManager::Instance(); }
    GameState State() const { return Machine().GAMESTATE(); }
    Mivo_SongPlayer& Player() const { return *Mivo_SongPlayer::Instance(); }
    double Clock() const { return Player().GetSongClock(); }

    // One frame of dt seconds (the audio advances by the same).
    void Step(double dt) {
        host->frameStep = [dt](long long) { return dt; };
        host->StepFrame();
    }
    void StepFor(double seconds, double dt = kFrame) {
        const double end = host->VirtualTime() + seconds - 1e-9;
        while (host->VirtualTime() < end) Step(dt);
    }
    bool StepUntil(const std::function<bool()>& done, double seconds = 10.0, double dt = kFrame) {
        const double end = host->VirtualTime() + seconds;
        while (!done()) {
            if (host->VirtualTime() >= end) return false;
            Step(dt);
        }
        return true;
    }

    // "Main" loaded, the chart and its audio loaded, the notes built, ActionPhase.
    void StartWithChart(const std::vector<ChartNote>& notes, const std::string& id = "chart") {
        host->GetEngine().Scenes().LoadScene("Main");
        Step(kFrame);
        ASSERT_NE(EatableGenerator::Instance(), nullptr);
        if (afterSceneLoad) afterSceneLoad();
        ASSERT_NO_FATAL_FAILURE(LoadChart(notes, id));
        ASSERT_TRUE(StepUntil([&] { return State() == GameState::ActionPhase; }));
        ASSERT_TRUE(generator->NotesGenerated());
    }
    void LoadChart(const std::vector<ChartNote>& notes, const std::string& id) {
        const std::string chartPath = folder.File(id + ".mid");
        chart_test::WriteBytes(chartPath, chart_test::BuildChart(notes));
        // As the import pairs them: the audio beside the chart, with its name.
        const std::string songAudio = folder.File(id + std::filesystem::path(audioPath).extension().string());
        std::filesystem::remove(songAudio);
        std::filesystem::create_hard_link(audioPath, songAudio);
        const SongInfo song(0, id, id, chartPath, songAudio, "", SongInfo::UNLOCK_FREE, 0.0f, true, false);
        Mivo_MidiLoader::LoadSong(song);
        bool answered = false;
        Player().LoadSong(song, [&] { answered = true; }, [&](const std::string&) { answered = true; });
        ASSERT_TRUE(StepUntil([&] { return answered; }));
        ASSERT_TRUE(Player().HasClip());
    }
    // The player's touch: Playing (the start delay of 1 s then runs).
    void StartPlaying() {
        Machine().StartPlaying();
        ASSERT_EQ(State(), GameState::Playing);
    }

    // From Playing, the way a lost song is replayed: ShowRevive, Failed, Restart.
    void Restart() {
        Machine().ChangeToShowRevive();
        Machine().ChangeToFailed();
        ASSERT_TRUE(Machine().ChangeToRestart());
        ASSERT_EQ(State(), GameState::Restart);
    }

    // --- Looking at the field ---------------------------------------------------------------
    // Every note directly under the note set.
    std::vector<EatableObject*> FieldNotes() const {
        std::vector<EatableObject*> notes;
        for (Transform* child : collection->GetTransform().Children()) {
            if (auto* note = child->Owner().GetComponent<EatableObject>()) notes.push_back(note);
        }
        return notes;
    }
    EatableObject* FieldNote(int index) const {
        for (EatableObject* note : FieldNotes()) {
            if (note->GetNoteData().index == index) return note;
        }
        return nullptr;
    }
    static Vec2 PositionOf(const EatableObject& note) { return note.GetTransform().Position(); }
    // Where the clock puts a note of chart time ms right now.
    double ClockHeight(double ms) const { return kSyncY + (ms / 1000.0 - Clock()) * kSpeed; }
    std::size_t CountLines(const std::string& part, LogSeverity severity) const {
        std::size_t n = 0;
        for (const LogEntry& entry : log.Entries()) {
            if (entry.severity == severity && entry.message.find(part) != std::string::npos) ++n;
        }
        return n;
    }
    bool Visible(const EatableObject& note) const {
        return note.noteSprite && note.noteSprite->GetGameObject().ActiveInHierarchy();
    }

    ScopedLogCapture log;
    test_support::TempFolder folder;
    std::string audioPath;
    std::map<std::string, NoteThemeSO> themes;
    Template shortTemplate = MakeShortNoteTemplate();
    Template heavyTemplate = MakeHeavyNoteTemplate();
    Template longTemplate = MakeBareLongNoteTemplate();
    FieldOptions options;
    // Runs once "Main" is loaded, before the chart is (scene values of a test).
    std::function<void()> afterSceneLoad;
    std::unique_ptr<HeadlessHost> host;

    GameplaySceneTesterSetting* tuning = nullptr;
    EatableCollection* collection = nullptr;
    ShortNotePool* shortPool = nullptr;
    ShortNotePool* heavyPool = nullptr;
    LongNotePool* longPool = nullptr;
    EatableGenerator* generator = nullptr;
};

}  // namespace mivo::notefield_test
