#pragma once
// Long notes in the headless host, with the game's real note themes and art: the
// state machine, the score keeper, the tuning values, a sync bar at y = -3, the
// camera of the play field and the tail mask. Notes are copied from the long-note
// template as root objects, outside any note set, so nothing moves them but the
// test (EatableMove only moves notes of the note set). A "mouth" sprite stands on
// the sync line for the cat contact. Virtual time, 60 frames a second.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cats/scores_manager.h"
#include "chart/gameplay_scene_tester_setting.h"
#include "chart/helper_note_format.h"
#include "chart/note_data.h"
#include "chart/note_theme.h"
#include "chart/note_theme_library.h"
#include "core/game_system.h"
#include "core/log_level.h"
#include "core/setting_manager.h"
#include "core/states_manager.h"
#include "notefield/long_note.h"
#include "notefield/long_note_mid_layer.h"
#include "notefield/long_note_template.h"
#include "notefield/tail_sprite_mask_scale_with_screen.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/headless/headless_host.h"
#include "platform/log/platform_log.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "playback/mivo_song_player.h"
#include "support/game_statics.h"
#include "support/states_manager_test_peer.h"

namespace mivo {

namespace test_long {

using Tuning = GameplaySceneTesterSetting;
using Mode = NoteThemeSO::MidLayerGenerateMode;

constexpr double kFrame = 1.0 / 60;
constexpr float kSyncY = -3.0f;
// Lane x of the right cat's middle lane.
constexpr float kLaneX = 2.5f;

inline NoteData LongChartNote(int index, double durationMs, double timeMs = 2000) {
    NoteData note;
    note.index = index;
    note.noteLabel = "D8";
    note.velocity = 80;
    note.timeSinceMidiPlayed = timeMs;
    note.isLong = true;
    note.durationMilliseconds = durationMs;
    return note;
}

class LongNoteFixture : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::ResetGameStatics();
        host = std::make_unique<HeadlessHost>(HostOptions{MIVO_TEST_ASSET_DIR, ""});
        SettingManager::UseStore(&host->Store());
        themes = LoadNoteThemes(host->GetResources());
        ASSERT_EQ(themes.count("Donut"), 1u);
        ASSERT_EQ(themes.count("Candy"), 1u);
        // The sweets without their wrapped ends: the line-drawn sour candy.
        sourCandy = themes.at("Candy");
        sourCandy.name = "Candy without base";
        sourCandy.midLayerMode = Mode::TextureWithoutBaseLayer;

        mivo::World& world = World();
        GameObject& camera = world.CreateObject("Main Camera");
        camera.GetTransform().SetPosition({0, -1.1f});
        Camera& cam = camera.AddComponent<Camera>();
        cam.orthographicSize = 8.9f;
        cam.isMain = true;
        if (!StatesManager::Instance()) world.CreateObject("StatesManager").AddComponent<StatesManager>();
        machine = StatesManager::Instance();
        world.CreateObject("ScoresManager").AddComponent<ScoresManager>();
        if (ownSyncBar) {
            GameObject& bar = world.CreateObject("SyncBar");
            bar.SetTag("SyncBar");
            bar.GetTransform().SetPosition({0, kSyncY});
        }
        tailMask = &TailSpriteMaskScaleWithScreen::Create(world);

        GameObject& settingsObject = world.CreateObject("Settings");
        settingsObject.SetActive(false);
        settings = &settingsObject.AddComponent<Tuning>();
        settings->DefaultTheme = &themes.at("Donut");
        settings->DonutTheme = &themes.at("Donut");
        settings->IcecreamTheme = &themes.at("Ice Cream");
        settings->CandyTheme = &themes.at("Candy");
        settings->CandyThemeNoBase = &sourCandy;
        settings->OutlineCandyTheme = &themes.at("Outline_Candy");
        settingsObject.SetActive(true);
        settings->SetTheme(Tuning::ArtTheme::Donut);

        GameObject& mouthObject = world.CreateObject("Mouth");
        mouthObject.GetTransform().SetPosition({kLaneX, kSyncY});
        mouth = &mouthObject.AddComponent<SpriteRenderer>();
        mouth->sprite.size = {0.4f, 0.3f};
        mouth->color = Color::Clear();
        BuildMore(world);
        // Starts run; the tuning values find the sync bar and place the tail mask.
        StepFrames(1);
        Announce(GameState::Playing);
    }

    // More of the scene, built before its first frame.
    virtual void BuildMore(mivo::World& /*world*/) {}

    void TearDown() override {
        host.reset();
        SettingManager::UseStore(nullptr);
        test_support::ClearGameSeams();
    }

    mivo::World& World() { return host->GetEngine().GetWorld(); }
    void StepFrames(int frames) {
        for (int i = 0; i < frames; ++i) host->StepFrame();
    }
    int Score() const { return ScoresManager::Instance()->Score(); }

    // The machine in `state`, and every listener told of it.
    void Announce(GameState state) {
        StatesManagerTestPeer::PutInState(*machine, state, GameState::Playing);
        StatesManager::OnGameStateChanged.Raise(state);
    }

    // The theme the tuning values hand out for `theme` (Candy: with its wrapped
    // ends when `candyBase`, else the sour-candy line).
    void UseTheme(Tuning::ArtTheme theme, bool candyBase = false) {
        Tuning::SetCandyHaveBase(candyBase);
        settings->SetTheme(theme);
    }

    // A long note of `durationSeconds` with its base at `position`, built as the
    // generator builds it (template, InitNote, InitLongNote).
    LongNote& MakeLongNote(float durationSeconds, Vec2 position = {kLaneX, 1.0f}, int index = 7,
                           Tuning::CatIndex cat = Tuning::CatIndex::Right) {
        if (!longTemplate) longTemplate = MakeLongNoteTemplate();
        GameObject& object = World().Instantiate(longTemplate);
        object.GetTransform().SetPosition(position);
        auto* note = object.GetComponent<LongNote>();
        EXPECT_NE(note, nullptr);
        const NoteData data = LongChartNote(index, durationSeconds * 1000.0);
        note->InitNote(data, cat);
        note->InitLongNote(durationSeconds, HelperNoteFormat::NoteFormat(HelperNoteFormat::NoteType::Long,
                                                                          HelperNoteFormat::Velocity::Normal,
                                                                          HelperNoteFormat::LaneType::Three_half));
        return *note;
    }

    static void MoveTo(LongNote& note, float y) {
        Transform& t = note.GetTransform();
        t.SetPosition({t.Position().x, y});
    }

    // Layers whose LongNoteMidLayer says they count for eating and the floor.
    static std::vector<GameObject*> LogicLayers(const LongNote& note) {
        std::vector<GameObject*> out;
        for (GameObject* layer : note.Layers()) {
            const auto* mid = layer->GetComponent<LongNoteMidLayer>();
            if (!mid || mid->isLogic) out.push_back(layer);
        }
        return out;
    }
    static GameObject* LayerNamed(const LongNote& note, const std::string& name) {
        for (GameObject* layer : note.Layers()) {
            if (layer->Name() == name) return layer;
        }
        return nullptr;
    }
    static int ActiveCount(const std::vector<GameObject*>& layers) {
        int n = 0;
        for (const GameObject* layer : layers) n += layer->ActiveSelf() ? 1 : 0;
        return n;
    }

    ScopedLogCapture log;
    // False: the subclass builds the sync bar (the field bottom).
    bool ownSyncBar = true;
    std::unique_ptr<HeadlessHost> host;
    std::map<std::string, NoteThemeSO> themes;
    NoteThemeSO sourCandy;
    StatesManager* machine = nullptr;
    Tuning* settings = nullptr;
    TailSpriteMaskScaleWithScreen* tailMask = nullptr;
    SpriteRenderer* mouth = nullptr;
    Template longTemplate;
};

}  // namespace test_long
}  // namespace mivo
