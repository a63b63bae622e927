// A long note that no cat holds, on the floor: it breaks only when one of its
// logic layers has come down to the contact point, and a rewind that lifts it off
// the floor leaves no stale effect behind.

#include <gtest/gtest.h>

#include "end_fixture.h"
#include "notefield/long_note.h"
#include "notefield/long_note_template.h"

namespace mivo::test_end {
namespace {

class FloorLongNote : public EndFixture {
protected:
    void SetUp() override {
        EndFixture::SetUp();
        RegisterLongNoteTemplate(host->GetEngine().Templates());
        const Template* recipe = host->GetEngine().Templates().Find(kLongNoteTemplateName);
        ASSERT_NE(recipe, nullptr);
        GameObject& object = Scene().Instantiate(*recipe);
        object.GetTransform().SetPosition({1.55f, -2.0f});
        note = object.GetComponent<LongNote>();
        ASSERT_NE(note, nullptr);
        const NoteData data = ChartNote(12, "D8", 80, 1000, true, 1000);
        note->InitNote(data, GameplaySceneTesterSetting::CatIndex::Right);
        note->InitLongNote(1.0f, HelperNoteFormat::Instance()->GetNoteFormat(data, HelperNoteFormat::NoteType::None));
        ASSERT_TRUE(note->IsInitiated());
        StepFrames(1);
        Announce(GameState::Playing);
    }

    // The lowest logic layer's world y (the base, for a stacked note).
    float LowestLayerY() const {
        float lowest = 1e9f;
        for (Transform* child : note->GetTransform().Children()) {
            lowest = std::min(lowest, child->Position().y);
        }
        return lowest;
    }

    void Lower(float step) {
        note->GetTransform().Translate({0, -step});
        StepFrames(1);
    }

    LongNote* note = nullptr;
};

TEST_F(FloorLongNote, ItBreaksOnlyWhenALayerReachesTheContactPointAndIsThenRemoved) {
    std::weak_ptr<const bool> alive = note->GetGameObject().AliveToken();
    while (!note->FloorHit()) Lower(0.05f);
    // Past the floor line: the floor waits for the note's layers.
    EXPECT_TRUE(Effects(kBrokenLongTemplate).empty());
    EXPECT_FALSE(note->GetGameObject().DestroyRequested());

    float layerYWhenBroken = 0;
    while (Effects(kBrokenLongTemplate).empty() && !alive.expired() && note->GetTransform().Position().y > -6.0f) {
        layerYWhenBroken = LowestLayerY() - 0.05f;
        Lower(0.05f);
    }
    const auto effects = Effects(kBrokenLongTemplate);
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_LE(layerYWhenBroken, -4.0f);
    EXPECT_GT(layerYWhenBroken, -4.0f - 0.051f);
    EXPECT_FLOAT_EQ(effects[0]->GetTransform().Position().x, 1.55f);
    EXPECT_FLOAT_EQ(effects[0]->GetTransform().Position().y, -4.0f);
    EXPECT_EQ(Part(*effects[0], VFXFloor::kBrokenObjectName)->sprite.picture, "pink long");
    // Handed over: with no cat holding it the note is gone.
    StepFrames(1);
    EXPECT_TRUE(alive.expired());
}

TEST_F(FloorLongNote, LiftedOffTheFloorByARewindItLeavesNoEffectUntilItFallsAgain) {
    while (!note->FloorHit()) Lower(0.05f);
    // The rewind slide carries it back above the floor before a layer got down.
    note->GetTransform().SetPosition({1.55f, -1.0f});
    StepFrames(2);
    EXPECT_FALSE(note->FloorHit());
    for (int i = 0; i < 20; ++i) StepFrames(1);
    EXPECT_TRUE(Effects(kBrokenLongTemplate).empty());

    // Falling again it breaks once, as on its first fall.
    std::weak_ptr<const bool> alive = note->GetGameObject().AliveToken();
    while (!alive.expired() && Effects(kBrokenLongTemplate).empty() && note->GetTransform().Position().y > -7.0f) {
        Lower(0.1f);
    }
    EXPECT_EQ(Effects(kBrokenLongTemplate).size(), 1u);
}

}  // namespace
}  // namespace mivo::test_end
