// A long note and the floor: missed layer by layer, never while a cat eats it,
// and ready to be missed again after a rewind brought it back up.

#include <vector>

#include "long_note_fixture.h"
#include "notefield/last_note_hit_signifier.h"
#include "notefield/vfx_floor.h"

namespace mivo::test_long {
namespace {

constexpr float kContactY = VFXFloor::contactPointY_LongNote;  // -4

struct FloorCall {
    LongNote* note;
    Vec2 point;
};

class FloorTest : public LongNoteFixture {
protected:
    LongNote::LayerHitCallback Recorder() {
        return [this](LongNote& note, Vec2 point) { calls.push_back({&note, point}); };
    }
    std::vector<FloorCall> calls;
};

TEST_F(FloorTest, CallsBackOnceALogicLayerReachesTheContactPoint) {
    LongNote& note = MakeLongNote(1.0f, {kLaneX, -3.6f});
    note.FloorCheckLayerHit({kLaneX, kContactY}, Recorder());
    StepFrames(3);
    EXPECT_TRUE(calls.empty()) << "the base is still above the contact point";
    MoveTo(note, kContactY - 0.05f);
    StepFrames(1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].note, &note);
    EXPECT_EQ(calls[0].point, (Vec2{kLaneX, kContactY}));
    StepFrames(5);
    EXPECT_EQ(calls.size(), 1u) << "one call per floor contact";
}

TEST_F(FloorTest, HiddenLayersDoNotReachTheFloor) {
    LongNote& note = MakeLongNote(1.0f, {kLaneX, -3.6f});
    const std::vector<GameObject*> logic = LogicLayers(note);
    ASSERT_GT(logic.size(), 6u);
    // The lowest layers were eaten.
    for (int i = 0; i < 5; ++i) logic[i]->SetActive(false);
    const float firstLeft = logic[5]->GetTransform().LocalPosition().y;
    note.FloorCheckLayerHit({kLaneX, kContactY}, Recorder());
    MoveTo(note, kContactY - firstLeft + 0.02f);
    StepFrames(1);
    EXPECT_TRUE(calls.empty());
    MoveTo(note, kContactY - firstLeft - 0.02f);
    StepFrames(1);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(FloorTest, TheTailIsNotALogicLayer) {
    UseTheme(Tuning::ArtTheme::Candy, /*candyBase=*/true);
    LongNote& note = MakeLongNote(1.0f, {kLaneX, -3.6f});
    const std::vector<GameObject*> logic = LogicLayers(note);
    ASSERT_GE(logic.size(), 3u);
    // The base is gone; the tail line still starts at the note's origin.
    logic[0]->SetActive(false);
    ASSERT_NE(LayerNamed(note, "Tail"), nullptr);
    note.FloorCheckLayerHit({kLaneX, kContactY}, Recorder());
    MoveTo(note, kContactY - 0.1f);
    StepFrames(1);
    EXPECT_TRUE(calls.empty());
    MoveTo(note, kContactY - logic[1]->GetTransform().LocalPosition().y - 0.02f);
    StepFrames(1);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(FloorTest, LeavingTheFloorCancelsThePendingCall) {
    LongNote& note = MakeLongNote(1.0f, {kLaneX, -3.6f});
    note.FloorCheckLayerHit({kLaneX, kContactY}, Recorder());
    note.FloorExit();
    MoveTo(note, kContactY - 1.0f);
    StepFrames(1);
    EXPECT_TRUE(calls.empty());
}

TEST_F(FloorTest, FallingPastTheFloorLineMarksTheNote) {
    LongNote& note = MakeLongNote(1.0f, {kLaneX, -3.0f});
    StepFrames(1);
    EXPECT_FALSE(note.FloorHit());
    MoveTo(note, -3.6f);
    StepFrames(1);
    EXPECT_TRUE(note.FloorHit());
    // No floor in this scene: the base check says so.
    EXPECT_TRUE(log.Contains("fell past the cats but the scene has no VFXFloor"));
}

TEST_F(FloorTest, NoteACatEatsIsNotMissed) {
    LongNote& note = MakeLongNote(1.0f, {kLaneX, -3.0f});
    note.OnCollidingWithCat(mouth);
    MoveTo(note, -3.8f);
    StepFrames(2);
    EXPECT_FALSE(note.FloorHit());
    // The floor's own contact is ignored as long as the cat eats.
    note.OnCollidingWithFLoor();
    EXPECT_FALSE(note.GetGameObject().DestroyRequested());
    EXPECT_TRUE(note.IsActive());
}

TEST_F(FloorTest, NoteCaughtAfterItsBaseReachedTheFloorIsNotMissed) {
    // A long frame took the base past the floor line before the mouth saw it.
    LongNote& note = MakeLongNote(1.0f, {kLaneX, -3.6f});
    note.FloorCheckLayerHit({kLaneX, kContactY}, Recorder());
    StepFrames(1);
    note.OnCollidingWithCat(mouth);
    MoveTo(note, kContactY - 1.0f);
    StepFrames(3);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(note.GetGameObject().DestroyRequested());
}

TEST_F(FloorTest, NoteBackAboveTheFloorAfterARewindCanBeMissedAgain) {
    LongNote& note = MakeLongNote(1.0f, {kLaneX, -3.6f});
    StepFrames(1);
    ASSERT_TRUE(note.FloorHit());
    MoveTo(note, -1.0f);  // the rewind slide brought it back up
    StepFrames(1);
    EXPECT_FALSE(note.FloorHit());
    MoveTo(note, -3.6f);
    StepFrames(1);
    EXPECT_TRUE(note.FloorHit());
}

TEST_F(FloorTest, NoteOutsidePlayIsMarkedButNotHandedOver) {
    Announce(GameState::ActionPhase);
    LongNote& note = MakeLongNote(1.0f, {kLaneX, -3.6f});
    log.Clear();
    StepFrames(1);
    EXPECT_TRUE(note.FloorHit());
    EXPECT_FALSE(log.Contains("no VFXFloor"));
}

TEST_F(FloorTest, FloorRemovesAMissedNote) {
    LongNote& note = MakeLongNote(1.0f, {kLaneX, -4.5f});
    note.OnCollidingWithFLoor();
    EXPECT_TRUE(note.GetGameObject().DestroyRequested());
}

TEST_F(FloorTest, FloorDisablesTheMarkedLastNote) {
    LongNote& note = MakeLongNote(1.0f, {kLaneX, -4.5f});
    note.GetGameObject().AddComponent<LastNoteHitSignifier>();
    note.OnCollidingWithFLoor();
    EXPECT_FALSE(note.GetGameObject().DestroyRequested());
    EXPECT_FALSE(note.IsActive());
    EXPECT_TRUE(log.Contains("Last note collide with floor"));
}

}  // namespace
}  // namespace mivo::test_long
