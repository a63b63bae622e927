// The sync bar's trigger and the end-song trigger as the field builder places
// them, with notes moved through them frame by frame under the real physics step.

#include <gtest/gtest.h>

#include <cmath>

#include "end_fixture.h"
#include "notefield/sync_bar_and_notes_collision.h"
#include "notefield/sync_bar_end_song.h"

namespace mivo::test_end {
namespace {

using FieldTriggers = EndFixture;

// Moves `object` from `fromY` down by `step` each frame until below `toY`,
// calling `each` after every frame with the object's y.
template <class F>
void Fall(HeadlessHost& host, GameObject& object, float fromY, float toY, float step, F each) {
    Transform& t = object.GetTransform();
    t.SetPosition({t.Position().x, fromY});
    while (t.Position().y >= toY) {
        t.Translate({0, -step});
        host.StepFrame();
        each(t.Position().y);
    }
}

TEST_F(FieldTriggers, TheSyncBarIsTheSyncLineTheTuningValuesRead) {
    ASSERT_NE(bottom.syncBar, nullptr);
    EXPECT_TRUE(bottom.syncBar->CompareTag("SyncBar"));
    EXPECT_FLOAT_EQ(settings->GetSyncPositionY(), -3.0f);
    // The drawn bar spans the field on the sync line.
    auto* drawn = bottom.syncBar->GetComponentInChildren<SpriteRenderer>();
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->sprite.picture, "art/field/sync_bar");
    const Rect box = drawn->WorldBounds();
    EXPECT_NEAR(box.Center().y, -3.0f, 1e-4);
    EXPECT_NEAR(box.width, 10.0f, 1e-4);
}

TEST_F(FieldTriggers, ANoteCrossingTheSyncBarIsSpedUpOnceWhenItsBoxFirstTouchesTheLine) {
    ProbeNote& note = MakeNote(ChartNote(1, "D8"), {1.55f, 0});
    float yAtIncrease = 0;
    Fall(*host, note.GetGameObject(), -2.0f, -4.5f, 0.1f, [&](float y) {
        if (note.increases == 1 && yAtIncrease == 0) yAtIncrease = y;
    });
    EXPECT_EQ(note.increases, 1);
    EXPECT_EQ(bottom.syncTrigger->IncreasedCount(), 1);
    // The 0.7 box meets the thin trigger when the note is about 0.4 above the line:
    // the fast fall is armed before the note's point reaches it.
    EXPECT_GT(yAtIncrease, -3.0f);
    EXPECT_LT(yAtIncrease, -2.55f);
}

TEST_F(FieldTriggers, ATaggedObjectWithoutANoteIsReportedAndOthersAreIgnored) {
    GameObject& stray = Scene().CreateObject("Stray Candy");
    stray.SetTag(EatableObject::EATABLE_TAG);
    stray.AddComponent<Collider2D>(Vec2{0.7f, 0.7f});
    GameObject& cat = Scene().CreateObject("Cat Mouth");
    cat.SetTag("Cat");
    cat.AddComponent<Collider2D>(Vec2{0.7f, 0.7f});
    log.Clear();

    Fall(*host, stray, -2.0f, -3.6f, 0.1f, [](float) {});
    Fall(*host, cat, -2.0f, -3.6f, 0.1f, [](float) {});

    EXPECT_EQ(log.Count(LogSeverity::Warning), 1u);
    EXPECT_TRUE(log.Contains("Missing EatableMove component in Stray Candy"));
    EXPECT_EQ(bottom.syncTrigger->IncreasedCount(), 0);
    EXPECT_EQ(bottom.endSongTrigger->ArmedCount(), 0);
}

TEST_F(FieldTriggers, TheEndSongTriggerArmsOnlyTheMarkedNote) {
    ProbeNote& plain = MakeNote(ChartNote(1, "F8"), {-3.45f, 0});
    ProbeNote& last = MakeNote(ChartNote(2, "C8"), {3.45f, 0});
    last.GetGameObject().AddComponent<LastNoteHitSignifier>();
    Fall(*host, plain.GetGameObject(), -2.5f, -3.2f, 0.1f, [](float) {});
    Fall(*host, last.GetGameObject(), -2.5f, -3.2f, 0.1f, [](float) {});
    EXPECT_FALSE(plain.IsCheckingEndSong());
    EXPECT_TRUE(last.IsCheckingEndSong());
    EXPECT_EQ(bottom.endSongTrigger->ArmedCount(), 1);
}

// Whatever the frame rate, a missed marked note is armed before its point passes
// the floor line: the fast fall (6.5 units/s growing by 200 units/s each second)
// never carries it across the end-song trigger between two physics steps.
TEST_F(FieldTriggers, AMarkedNoteInTheFastFallIsArmedBeforeItReachesTheFloorLine) {
    for (double fps : {60.0, 30.0, 20.0}) {
        SCOPED_TRACE(fps);
        ProbeNote& last = MakeNote(ChartNote(3, "C8"), {3.45f, -2.0f});
        last.GetGameObject().AddComponent<LastNoteHitSignifier>();
        const double dt = 1.0 / fps;
        float speed = 6.5f;
        Transform& t = last.GetTransform();
        bool armedInTime = false;
        while (t.Position().y >= EatableObject::floorLineY) {
            // The song speed down to the sync line, then the growing fast fall.
            if (t.Position().y < -3.0f) speed += 200.0f * static_cast<float>(dt);
            t.Translate({0, -speed * static_cast<float>(dt)});
            host->StepFrame();
            if (t.Position().y < EatableObject::floorLineY) armedInTime = last.IsCheckingEndSong();
        }
        EXPECT_TRUE(armedInTime);
        Scene().Destroy(last.GetGameObject());
        host->StepFrame();
    }
}

}  // namespace
}  // namespace mivo::test_end
