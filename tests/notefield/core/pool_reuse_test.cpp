// One pooled object through its life: taken for a chart note, eaten, given back,
// taken again for another chart note, rewound and played again. Each step says
// what the object must show; a reused object must never keep anything of the note
// it showed before (height, colour, a pending hide).

#include "notefield/core/note_field_fixture.h"

namespace mivo::notefield_test {
namespace {

using CatIndex = GameplaySceneTesterSetting::CatIndex;

class PoolReuseTest : public NoteFieldFixture {};

struct Expectation {
    bool onField = true;   // under the note set (else parked in its pool)
    int index = -1;        // the chart note it shows
    bool visible = false;
    bool active = false;   // IsActive(): can be eaten and hit the floor
    const char* sprite = "";
    CatIndex cat = CatIndex::Right;
};

struct LifeStep {
    const char* name;
    std::function<void()> act;
    Expectation expect;
};

TEST_F(PoolReuseTest, AReusedObjectShowsOnlyItsNewNote) {
    // A (left, brown) and B (right, pink) 20 ms apart: B is taken one or two frames
    // after A was eaten, well inside A's 0.05 s hit-effect delay.
    ASSERT_NO_FATAL_FAILURE(StartWithChart({Short(1000), Short(5000, kF8), Short(5020, kC8), Short(9000)}));
    ASSERT_NO_FATAL_FAILURE(StartPlaying());

    ShortNote* object = nullptr;
    double heightMs = 0;
    float yBeforeRewind = 0;
    const std::vector<LifeStep> steps = {
        {"taken for A",
         [&] {
             ASSERT_TRUE(StepUntil([&] { return FieldNote(1) != nullptr; }));
             object = static_cast<ShortNote*>(FieldNote(1));
             heightMs = 5000;
         },
         {true, 1, true, true, "art/notes/donut/short_brown", CatIndex::Left}},
        {"A eaten: back to the pool at once",
         [&] { object->OnCollidingWithCat(nullptr); },
         {false, 1, false, false, "art/notes/donut/short_brown", CatIndex::Left}},
        {"taken again for B",
         [&] {
             ASSERT_TRUE(StepUntil([&] { return FieldNote(2) != nullptr; }));
             ASSERT_EQ(FieldNote(2), object) << "the warmest idle object is reused";
             heightMs = 5020;
         },
         {true, 2, true, true, "art/notes/donut/short_pink", CatIndex::Right}},
        {"A's hit-effect delay runs out", [&] { StepFor(0.2); },
         {true, 2, true, true, "art/notes/donut/short_pink", CatIndex::Right}},
        {"missed and rewound by 1 s: slides to B's own height, disabled until play",
         [&] {
             Machine().ChangeToMissed();
             ASSERT_TRUE(StepUntil([&] { return State() == GameState::Continue; }, 3.0));
             yBeforeRewind = PositionOf(*object).y;
             Step(kFrame);
             // One frame of a 1 s ease-out slide covers about 3% of the way.
             const float way = static_cast<float>(ClockHeight(5020)) - yBeforeRewind;
             EXPECT_GT(way, 5.0f);
             EXPECT_NEAR(PositionOf(*object).y, yBeforeRewind, 0.05f * way) << "the slide starts where the note is";
             StepFor(1.6);  // the 1 s slide and the rewind wait (1 s + 0.5 s)
         },
         {true, 2, false, false, "art/notes/donut/short_pink", CatIndex::Right}},
        {"play again", [&] { StartPlaying(); }, {true, 2, true, true, "art/notes/donut/short_pink", CatIndex::Right}},
        {"played on", [&] { StepFor(0.5); }, {true, 2, true, true, "art/notes/donut/short_pink", CatIndex::Right}},
    };

    for (const LifeStep& step : steps) {
        SCOPED_TRACE(step.name);
        ASSERT_NO_FATAL_FAILURE(step.act());
        ASSERT_NE(object, nullptr);
        const Expectation& e = step.expect;
        const bool onField = object->GetTransform().Parent() == &collection->GetTransform();
        EXPECT_EQ(onField, e.onField);
        EXPECT_EQ(object->GetNoteData().index, e.index);
        EXPECT_EQ(Visible(*object), e.visible);
        EXPECT_EQ(object->IsActive(), e.active);
        EXPECT_EQ(object->noteSprite->sprite.picture, e.sprite);
        EXPECT_EQ(object->GetCatIndex(), e.cat);
        EXPECT_EQ(object->Pool(), shortPool);
        if (onField) {
            EXPECT_NEAR(PositionOf(*object).x, e.cat == CatIndex::Left ? -3.45f : 3.45f, 1e-5);
            EXPECT_NEAR(PositionOf(*object).y, ClockHeight(heightMs), kHeightSlack) << "clock " << Clock();
            EXPECT_EQ(object->Move()->SlideOffset(), 0.0f);
        } else {
            EXPECT_GT(PositionOf(*object).x, 9000.0f) << "parked far away";
            EXPECT_FALSE(object->GetGameObject().ActiveSelf());
            EXPECT_EQ(shortPool->CountIdle(), 1);
        }
    }
    EXPECT_EQ(EatableMove::resync_count, 0.0f);
}

TEST_F(PoolReuseTest, GivingBackCancelsTheHideScheduledWhenTheNoteWasEaten) {
    ASSERT_NO_FATAL_FAILURE(StartWithChart({Short(1000), Short(5000), Short(9000)}));
    ASSERT_NO_FATAL_FAILURE(StartPlaying());
    ASSERT_TRUE(StepUntil([&] { return FieldNote(1) != nullptr; }));
    auto* note = static_cast<ShortNote*>(FieldNote(1));
    // A hide far in the future, so only the cancel can stop it.
    note->delayUntilHitEffect = 0.5f;
    note->OnCollidingWithCat(nullptr);
    ASSERT_EQ(note->Pool(), shortPool);

    // Straight back out, as the next chart note would take it.
    ShortNote* again = shortPool->Get({1.55f, 10.0f});
    ASSERT_EQ(again, note);
    again->InitNote(NoteData(7, "D8", 100, 80, 6000, false, false), CatIndex::Right);
    StepFor(1.0);
    EXPECT_TRUE(Visible(*again)) << "the hide meant for the eaten note never reaches the new one";
}

TEST_F(PoolReuseTest, NotesOfThePoolsAreMadeOnlyWhenNoneIsIdle) {
    // Eaten one by one as they come, the notes of a steady chart need one object.
    std::vector<ChartNote> chart = {Short(1000)};
    for (std::uint32_t ms = 4000; ms < 8000; ms += 400) chart.push_back(Short(ms));
    chart.push_back(Short(9000));
    ASSERT_NO_FATAL_FAILURE(StartWithChart(chart));
    ASSERT_NO_FATAL_FAILURE(StartPlaying());
    int eaten = 0;
    while (Clock() < 5.0) {
        Step(kFrame);
        for (EatableObject* note : FieldNotes()) {
            auto* shortNote = static_cast<ShortNote*>(note);
            if (shortNote->Pool() && note->IsActive()) {
                note->OnCollidingWithCat(nullptr);
                ++eaten;
            }
        }
    }
    EXPECT_EQ(eaten, 10);
    EXPECT_EQ(shortPool->CountActive() + shortPool->CountIdle(), 1);
}

}  // namespace
}  // namespace mivo::notefield_test
