// One frame of the note field with 300 short notes on screen, without drawing.
//
// The scene: the state machine, the tuning values with the sync bar, the song
// player, the bottom of the field (sync trigger, end-song trigger, floor), two
// mouth-sized colliders on the sync line standing in for the cats, the note set
// and 300 notes built from the short-note template (50 per lane, from the sync line
// to the top of the view). A frame is HeadlessHost::StepFrame(): the audio step,
// the physics step, every Update (the note set reads the clock once and places
// itself; each note computes its clock height, checks the resync guard and the
// floor), routines, tweens and LateUpdate.
//
//   BM_NoteFieldFrame/1  note colliders on (on their own layer, which ignores
//                        itself as the scene sets it), so the frame includes the
//                        trigger step over 300 notes and the bottom's colliders;
//   BM_NoteFieldFrame/0  note colliders off: the Update work alone;
//   BM_EmptyFieldFrame   the same scene without notes: the engine's own frame cost.
//
// Build Release (cmake -DCMAKE_BUILD_TYPE=Release) and run bench_note_field; the
// time column is microseconds per frame.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "chart/gameplay_scene_tester_setting.h"
#include "core/setting_manager.h"
#include "core/states_manager.h"
#include "notefield/eatable_collection.h"
#include "notefield/eatable_move.h"
#include "notefield/eatable_object.h"
#include "notefield/field_builder.h"
#include "notefield/note_templates.h"
#include "notefield/short_note.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/headless/headless_host.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_world.h"
#include "playback/mivo_song_player.h"

namespace {

using namespace mivo;

constexpr int kLanes = 6;
constexpr int kNotesPerLane = 50;
constexpr float kLaneX[kLanes] = {-3.45f, -2.5f, -1.55f, 1.55f, 2.5f, 3.45f};
constexpr float kSyncY = -3.0f;
constexpr float kTopY = 7.8f;  // top of the view

class NoteFieldScene {
public:
    NoteFieldScene(int notes, bool colliders) {
        SettingManager::ResetDefaultsForTests();
        host = std::make_unique<HeadlessHost>(HostOptions{MIVO_SOURCE_DIR "/assets", ""});
        SettingManager::UseStore(&host->Store());
        Engine& engine = host->GetEngine();
        World& world = engine.GetWorld();
        IgnoreNoteOnNoteContacts(engine.Physics());

        world.CreateObject("StatesManager").AddComponent<StatesManager>();
        world.CreateObject("Tuning").AddComponent<GameplaySceneTesterSetting>();
        BuildFieldBottom(world);
        world.CreateObject("SongPlayer").AddComponent<Mivo_SongPlayer>();
        for (float x : {-2.5f, 2.5f}) {
            GameObject& mouth = world.CreateObject("Mouth");
            mouth.GetTransform().SetPosition({x, kSyncY});
            mouth.AddComponent<Collider2D>(Vec2{0.64f, 0.44f});
        }
        EatableCollection& set = world.CreateObject("Notes").AddComponent<EatableCollection>();
        host->StepFrame();  // the tuning values find the sync bar; the set reads the clock

        const double clock = set.PlacedClock();
        const float speed = set.SongSpeed();
        for (int i = 0; i < notes; ++i) {
            const int lane = i % kLanes;
            const int row = i / kLanes;
            // Rows spread evenly from just above the sync line to the top of the view.
            const float y = kSyncY + 0.1f + (kTopY - kSyncY - 0.2f) * static_cast<float>(row) / (kNotesPerLane - 1);
            const double ms = (clock + (y - kSyncY) / speed) * 1000.0;
            GameObject& object = world.Instantiate(m_template, &set.GetGameObject());
            object.GetTransform().SetPosition({kLaneX[lane], y});
            auto* note = object.GetComponent<EatableObject>();
            note->InitNote(NoteData(i, "F8", 100, 80, ms, false, false),
                           lane < 3 ? GameplaySceneTesterSetting::CatIndex::Left
                                    : GameplaySceneTesterSetting::CatIndex::Right);
            if (!colliders) note->foodCollider->SetEnabled(false);
        }
        host->StepFrame();  // the notes join the frame and start
    }
    ~NoteFieldScene() {
        host.reset();
        SettingManager::UseStore(nullptr);
    }

    std::unique_ptr<HeadlessHost> host;

private:
    Template m_template = MakeShortNoteTemplate();
};

void BM_NoteFieldFrame(benchmark::State& state) {
    const bool colliders = state.range(0) != 0;
    NoteFieldScene scene(kLanes * kNotesPerLane, colliders);
    for (auto _ : state) scene.host->StepFrame();
    state.counters["notes"] = kLanes * kNotesPerLane;
    state.counters["colliders"] = static_cast<double>(scene.host->GetEngine().Physics().ColliderCount());
    state.counters["resyncs"] = EatableMove::resync_count;
}
BENCHMARK(BM_NoteFieldFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_EmptyFieldFrame(benchmark::State& state) {
    NoteFieldScene scene(0, true);
    for (auto _ : state) scene.host->StepFrame();
}
BENCHMARK(BM_EmptyFieldFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
