#pragma once
// The bottom of the play field in the headless host: the state machine, the
// tuning values with a theme of recognisable broken-sprite names, the sync bar,
// end-song trigger and floor from the field builder, and probe notes that record
// what the floor and the triggers ask of them. Virtual time, 60 frames a second.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/game_statics.h"
#include "support/states_manager_test_peer.h"
#include "chart/gameplay_scene_tester_setting.h"
#include "chart/helper_note_format.h"
#include "chart/note_data.h"
#include "chart/note_theme.h"
#include "chart/note_theme_library.h"
#include "core/game_system.h"
#include "core/log_level.h"
#include "core/setting_manager.h"
#include "core/states_manager.h"
#include "notefield/eatable_object.h"
#include "notefield/field_builder.h"
#include "notefield/last_note_hit_signifier.h"
#include "notefield/vfx_floor.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/headless/headless_host.h"
#include "platform/log/platform_log.h"
#include "platform/physics/collider_2d.h"
#include "platform/render/sprite_renderer.h"

namespace mivo {

namespace test_end {

constexpr double kFrame = 1.0 / 60;

// A note that counts what is asked of it and otherwise behaves as the base note.
class ProbeNote : public EatableObject {
public:
    int enables = 0;
    int disables = 0;
    int floorContacts = 0;
    int increases = 0;
    int releases = 0;

    void Enable() override {
        ++enables;
        EatableObject::Enable();
    }
    void Disable() override {
        ++disables;
        EatableObject::Disable();
    }
    void OnCollidingWithFLoor() override {
        ++floorContacts;
        EatableObject::OnCollidingWithFLoor();
    }
    void IncreaseMove() override { ++increases; }
    // Kept on the field so tests can look at it after the floor let it go.
    void TryRelease() override { ++releases; }
    void GetNoteSprite(CatIndex) override {}
};

// Chart note of lane `label` ("F8" left-most ... "C8" right-most).
inline NoteData ChartNote(int index, const std::string& label, int velocity = 80, double timeMs = 1000,
                          bool isLong = false, double durationMs = 0) {
    NoteData note;
    note.index = index;
    note.noteLabel = label;
    note.velocity = velocity;
    note.timeSinceMidiPlayed = timeMs;
    note.isLong = isLong;
    note.durationMilliseconds = durationMs;
    return note;
}

// The Donut theme (long notes need its layer sprites) with broken-sprite names
// that say where they come from: "brown short", "pink heavy"...
inline NoteThemeSO ProbeTheme(const Resources& resources) {
    const auto themes = LoadNoteThemes(resources);
    NoteThemeSO theme = themes.count("Donut") ? themes.at("Donut") : NoteThemeSO{};
    theme.name = "Probe";
    theme.BrokenSprites = {"brown short", "brown long", "brown heavy", "pink short", "pink long", "pink heavy"};
    return theme;
}

class EndFixture : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::ResetGameStatics();
        host = std::make_unique<HeadlessHost>(HostOptions{MIVO_TEST_ASSET_DIR, ""});
        SettingManager::UseStore(&host->Store());
        theme = ProbeTheme(host->GetResources());
        ASSERT_FALSE(theme.BaseLayerSprites.empty());
        mivo::World& world = Scene();
        if (!StatesManager::Instance()) world.CreateObject("StatesManager").AddComponent<StatesManager>();
        machine = StatesManager::Instance();
        world.CreateObject("HelperNoteFormat").AddComponent<HelperNoteFormat>();
        GameObject& settingsObject = world.CreateObject("Settings");
        settingsObject.SetActive(false);
        settings = &settingsObject.AddComponent<GameplaySceneTesterSetting>();
        settings->DefaultTheme = &theme;
        settings->IcecreamTheme = &theme;
        settings->DonutTheme = &theme;
        settings->CandyTheme = &theme;
        settings->CandyThemeNoBase = &theme;
        settings->OutlineCandyTheme = &theme;
        settingsObject.SetActive(true);
        bottom = BuildFieldBottom(world);
        floor = bottom.vfxFloor;
        // Starts run, the tuning values find the sync bar and announce themselves.
        StepFrames(1);
    }

    void TearDown() override {
        host.reset();
        SettingManager::UseStore(nullptr);
        test_support::ClearGameSeams();
    }

    mivo::World& Scene() { return host->GetEngine().GetWorld(); }
    void StepFrames(int frames) {
        for (int i = 0; i < frames; ++i) host->StepFrame();
    }
    void RunSeconds(double seconds) { StepFrames(static_cast<int>(seconds / kFrame + 0.5)); }

    void PutInState(GameState state) { StatesManagerTestPeer::PutInState(*machine, state, GameState::ActionPhase); }
    // The machine in `state`, and every listener told of it.
    void Announce(GameState state) {
        PutInState(state);
        StatesManager::OnGameStateChanged.Raise(state);
    }

    // A note object laid out as the note templates make them: tag "Eatable", the
    // note and a 0.7 x 0.7 trigger on the root, the drawn sprite on "Sprite".
    template <class Note = ProbeNote>
    Note& MakeNote(const NoteData& data, Vec2 position,
                   GameplaySceneTesterSetting::CatIndex cat = GameplaySceneTesterSetting::CatIndex::Right) {
        GameObject& object = Scene().CreateObject("Note " + std::to_string(data.index));
        object.SetActive(false);
        object.SetTag(EatableObject::EATABLE_TAG);
        object.GetTransform().SetPosition(position);
        Collider2D& collider = object.AddComponent<Collider2D>(Vec2{0.7f, 0.7f});
        GameObject& spriteObject = Scene().CreateObject("Sprite", &object);
        SpriteRenderer& sprite = spriteObject.AddComponent<SpriteRenderer>();
        sprite.sprite.size = {0.8f, 0.8f};
        Note& note = object.AddComponent<Note>();
        note.noteSprite = &sprite;
        note.foodCollider = &collider;
        object.SetActive(true);
        note.InitNote(data, cat);
        return note;
    }

    // Copies of an effect template now in the scene, found by their pieces.
    std::vector<GameObject*> Effects(const char* templateName) {
        std::vector<GameObject*> found;
        for (SpriteRenderer* renderer : Scene().FindObjectsOfType<SpriteRenderer>()) {
            GameObject* root = renderer->GetGameObject().Parent();
            if (renderer->GetGameObject().Name() != VFXFloor::kBrokenObjectName || !root) continue;
            if (root->Name() == templateName && !root->DestroyRequested()) found.push_back(root);
        }
        return found;
    }
    static SpriteRenderer* Part(GameObject& effect, const char* name) {
        for (SpriteRenderer* renderer : effect.GetComponentsInChildren<SpriteRenderer>(true)) {
            if (renderer->GetGameObject().Name() == name) return renderer;
        }
        return nullptr;
    }

    ScopedLogCapture log;
    NoteThemeSO theme;
    std::unique_ptr<HeadlessHost> host;
    StatesManager* machine = nullptr;
    GameplaySceneTesterSetting* settings = nullptr;
    FieldBottom bottom;
    VFXFloor* floor = nullptr;
};

}  // namespace test_end
}  // namespace mivo
