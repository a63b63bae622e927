// The cat grows with notes eaten in quick succession and shrinks back after a pause.

#include <vector>

#include "chart/gameplay_scene_tester_setting.h"
#include "eat_fixture.h"

namespace mivo::eat_test {
namespace {

// Feeds a cat a series of notes and checks how its size climbs, holds and falls back. Most tests
// raise the mouth's eating event directly, let frames of 1/60 s pass and compare three results:
// the size the run has reached, the drawn scale that tweens towards it, and the width of the
// mouth's collider, which changes at once. The sizes and times come from the tuning values, which
// CatScalable takes over when their ready event is raised or ReadTuningValues is called. A test
// that changes the largest size, the step count or the timeout therefore has to trigger that
// reading again before it eats.
class Growth : public EatFixture {
protected:
    void SetUp() override {
        EatFixture::SetUp();
        cat = &AddCat(true);
        // Raised only once the cat exists, because the event reaches just those who are already
        // listening.
        GameplaySceneTesterSetting::OnFinishReadingValues.Raise();
        Frame();
    }
    CatScalable& Scale() const { return *cat->upperBodyScale; }
    void Eat() { cat->mouth->DuringCatEat.Raise(); }
    float DrawnScale() const { return cat->upperBody->GetTransform().LocalScale().x; }

    CatParts* cat = nullptr;
};

TEST_F(Growth, ReadsTheDefaultsWhenTheTuningValuesAreReady) {
    EXPECT_TRUE(Scale().IsScaling());
    EXPECT_TRUE(Scale().IsScaleByHit());
    EXPECT_FLOAT_EQ(Scale().MinScale(), 1.0f);
    EXPECT_FLOAT_EQ(Scale().MaxScale(), 1.2f);
    EXPECT_FLOAT_EQ(Scale().ScaleTimeout(), 0.5f);
    EXPECT_EQ(Scale().HitTimeToMax(), 5);
    EXPECT_FLOAT_EQ(Scale().OriginalColliderSizeX(), 0.6f);
}

TEST_F(Growth, ARunAddsFourHundredthsPerNoteUpToTheLargestSize) {
    // The first note only opens the run. Each later one adds (1.2 - 1.0) / 5 = 0.04, so the fourth
    // gives 1.12 and the sixth reaches the limit. The hit count goes on rising past it.
    const std::vector<float> expected = {1.0f, 1.04f, 1.08f, 1.12f, 1.16f, 1.2f, 1.2f, 1.2f};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        Eat();
        EXPECT_NEAR(Scale().CurrentScaleValue(), expected[i], 1e-5f) << "note " << i + 1;
        EXPECT_EQ(Scale().HitCount(), static_cast<int>(i));
        Frames(24);  // 0.4 s: the run goes on
    }
}

TEST_F(Growth, TheBodyTweensToTheSizeAndTheMouthWidensAtOnce) {
    GameplaySceneTesterSetting::SetScaleTimeout(5.0f);  // the run outlasts the tween
    GameplaySceneTesterSetting::OnFinishReadingValues.Raise();
    Eat();
    Frames(6);
    Eat();
    EXPECT_NEAR(cat->mouthCollider->Size().x, 0.6f * 1.04f, 1e-5f);
    EXPECT_FLOAT_EQ(cat->mouthCollider->Size().y, CatBuildOptions{}.mouthSize.y) << "the height stays";
    // 31 frames are 0.517 s, just over the tween's length, so the drawn size has arrived.
    Frames(31);  // TweenTime 0.5 s
    EXPECT_NEAR(DrawnScale(), 1.04f, 1e-5f);
    EXPECT_NEAR(cat->upperBody->GetTransform().LocalScale().y, 1.04f, 1e-5f);
}

TEST_F(Growth, HalfASecondWithoutANoteEndsTheRun) {
    Eat();
    Frames(6);
    Eat();
    Frames(6);
    Eat();
    ASSERT_NEAR(Scale().CurrentScaleValue(), 1.08f, 1e-5f);
    Frames(28);
    EXPECT_TRUE(Scale().IsScalingUp()) << "0.47 s after the last note";
    Frames(3);
    EXPECT_FALSE(Scale().IsScalingUp()) << "0.52 s after the last note";
    EXPECT_FLOAT_EQ(Scale().CurrentScaleValue(), 1.0f);
    EXPECT_EQ(Scale().HitCount(), 0);
    EXPECT_FLOAT_EQ(cat->mouthCollider->Size().x, 0.6f);
    // The mouth is back to its width as soon as the run ends, while the body needs another tween
    // to shrink.
    Frames(31);
    EXPECT_NEAR(DrawnScale(), 1.0f, 1e-5f);
}

TEST_F(Growth, NotesSixTenthsApartEachStartANewRun) {
    for (int i = 0; i < 4; ++i) {
        Eat();
        EXPECT_EQ(Scale().HitCount(), 0);
        EXPECT_FLOAT_EQ(Scale().CurrentScaleValue(), 1.0f);
        // Longer than the 0.5 s timeout, so each note is the first of its run and adds nothing.
        Frames(36);  // 0.6 s
        EXPECT_FALSE(Scale().IsScalingUp());
    }
    EXPECT_NEAR(DrawnScale(), 1.0f, 1e-5f);
}

TEST_F(Growth, TheMouthsEatingDrivesIt) {
    ChangeState(GameState::Playing);
    for (int i = 0; i < 3; ++i) {
        JournalNote& note = AddNote(i, {-2.5f, -2.9f});
        Frame();
        // Each note is removed before the next one comes, so three separate eats reach the scale.
        // They follow two frames apart, well inside the timeout, and give two steps of 0.04.
        GetWorld().Destroy(note.GetGameObject());
        Frame();
    }
    EXPECT_EQ(Scale().HitCount(), 2);
    EXPECT_NEAR(Scale().CurrentScaleValue(), 1.08f, 1e-5f);
}

TEST_F(Growth, TheMouthStaysOnTheSyncLineWhileTheCatGrows) {
    for (int i = 0; i < 6; ++i) {
        Eat();
        Frames(3);
    }
    // Only 23 frames, 0.38 s, have passed since the last note: the run is still on, and the drawn
    // size may still be on its way to 1.2, hence the looser bound of 1.15.
    Frames(20);
    ASSERT_GT(DrawnScale(), 1.15f);
    const Rect head = cat->upperBody->GetComponentInChildren<SpriteRenderer>()->WorldBounds();
    EXPECT_GT(head.width, 1.6f * 1.15f) << "the head grew";
    // The body has to grow around the mouth. With another pivot the marker and the box would leave
    // the line where notes are eaten.
    EXPECT_NEAR(cat->eatPosition->GetTransform().Position().y, -3.0f, 1e-5f);
    const Rect mouth = cat->mouthCollider->WorldBounds();
    EXPECT_NEAR(mouth.Top(), -3.0f, 1e-5f) << "the mouth box still reaches up to the sync line";
}

TEST_F(Growth, WithoutScaleByHitEatingKeepsTheSize) {
    GameObject& tuningObject = GetWorld().CreateObject("Tuning");
    GameplaySceneTesterSetting& tuning = tuningObject.AddComponent<GameplaySceneTesterSetting>();
    tuning.scaleByHit = false;
    Scale().ReadTuningValues();
    Eat();
    Frames(6);
    Eat();
    Frames(40);
    EXPECT_FLOAT_EQ(Scale().CurrentScaleValue(), 1.0f);
    EXPECT_FLOAT_EQ(cat->mouthCollider->Size().x, 0.6f);
    EXPECT_FLOAT_EQ(DrawnScale(), 1.0f);
}

TEST_F(Growth, UpperBodyDoesNotScaleWhenTheTuningScalesTheLowerBodies) {
    GameObject& tuningObject = GetWorld().CreateObject("Tuning");
    tuningObject.AddComponent<GameplaySceneTesterSetting>().SetIsScalingLowerBodies(true);
    // Drops what was logged during set-up, so that only the reading below is judged.
    log.Clear();
    Scale().ReadTuningValues();
    EXPECT_FALSE(Scale().IsScaling());
    EXPECT_FALSE(log.Contains("is scaling")) << "only a lower-body part writes its flag";
    Eat();
    Frames(6);
    Eat();
    EXPECT_FLOAT_EQ(Scale().CurrentScaleValue(), 1.0f);
}

TEST_F(Growth, ScaleColliderOffKeepsTheMouthsWidth) {
    // No new reading is triggered here, yet the width must stay: this flag has to count at the
    // moment of eating.
    GameplaySceneTesterSetting::SetIsScaleCollider(false);
    Eat();
    Frames(6);
    Eat();
    EXPECT_NEAR(Scale().CurrentScaleValue(), 1.04f, 1e-5f);
    EXPECT_FLOAT_EQ(cat->mouthCollider->Size().x, 0.6f);
}

TEST_F(Growth, OtherSettingsChangeTheSteps) {
    GameplaySceneTesterSetting::SetMAX_SCALE(1.5f);
    // Two steps from 1.0 to 1.5 make 0.25 a note, and the fourth note is held at the limit.
    GameplaySceneTesterSetting::SetHitTimeToMax(2);
    GameplaySceneTesterSetting::OnFinishReadingValues.Raise();
    std::vector<float> sizes;
    for (int i = 0; i < 4; ++i) {
        Eat();
        sizes.push_back(Scale().CurrentScaleValue());
        Frames(6);
    }
    EXPECT_NEAR(sizes[0], 1.0f, 1e-5f);
    EXPECT_NEAR(sizes[1], 1.25f, 1e-5f);
    EXPECT_NEAR(sizes[2], 1.5f, 1e-5f);
    EXPECT_NEAR(sizes[3], 1.5f, 1e-5f);
}

TEST(GrowthParts, LowerBodiesFollowTheTuningFlagAndNoneNeverScales) {
    Engine engine;
    ScopedLogCapture log;
    GameObject& tuningObject = engine.GetWorld().CreateObject("Tuning");
    tuningObject.AddComponent<GameplaySceneTesterSetting>().SetIsScalingLowerBodies(true);
    GameObject& part = engine.GetWorld().CreateObject("Legs");
    // The object stays inactive until the parts have their kind and their mouth, so they do not
    // start with these fields unset.
    part.SetActive(false);
    CatScalable& lower = part.AddComponent<CatScalable>();
    lower.objectName = CatScalable::ScaleObject::LowerBodies;
    CatBodyLogicCollision& mouth = part.AddComponent<CatBodyLogicCollision>();
    lower.catBody = &mouth;
    CatScalable& none = part.AddComponent<CatScalable>();
    none.objectName = CatScalable::ScaleObject::None;
    part.SetActive(true);

    lower.ReadTuningValues();
    none.ReadTuningValues();
    EXPECT_TRUE(lower.IsScaling());
    EXPECT_TRUE(log.Contains("is scaling = True"));
    EXPECT_FALSE(none.IsScaling());
}

}  // namespace
}  // namespace mivo::eat_test
