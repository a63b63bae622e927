// The cat eating the game's own notes, built from their templates with the real
// themes: a short note, a long candy, and both as the last note of the song.

#include <gmock/gmock.h>

#include <optional>
#include <vector>

#include "cats/cat_body_logic_collision.h"
#include "cats/cat_builder.h"
#include "notefield/last_note_hit_signifier.h"
#include "notefield/long/long_note_fixture.h"
#include "notefield/note_templates.h"
#include "notefield/short_note.h"

namespace mivo::test_long {
namespace {

// Runs the game's own notes past a real right-hand cat and judges the outcome by counters, score
// and object lifetime. SetUp builds the cat, subscribes the counters and then announces Playing;
// each test makes a note, runs a frame and lets Fall lower it step by step. eats and lastNoteHits
// listen to static events, so they count every cat and marker, while longStarts and exits belong
// to this cat's mouth.
class CatEatsRealNotes : public LongNoteFixture {
protected:
    void SetUp() override {
        LongNoteFixture::SetUp();
        CatBuildOptions options;
        options.isLeft = false;  // the right cat, under kLaneX
        cat = BuildCat(World(), options);
        m_subscriptions.push_back(CatBodyLogicCollision::OnCatEatANote.Subscribe([this](const NoteData&) { ++eats; }));
        m_subscriptions.push_back(cat.mouth->onCatEatingLongNoteStart.Subscribe([this](int) { ++longStarts; }));
        m_subscriptions.push_back(cat.mouth->onCatExitCollision.Subscribe([this](EatableObject&) { ++exits; }));
        m_subscriptions.push_back(LastNoteHitSignifier::OnLastNoteHit.Subscribe([this] { ++lastNoteHits; }));
        // The mouth eats only in Playing, so the state is announced once the cat exists and its
        // events are being counted.
        Announce(GameState::Playing);
        StepFrames(1);
    }
    void TearDown() override {
        // The handlers capture this, so they are dropped first: nothing raised while the base
        // fixture tears down can reach the counters.
        m_subscriptions.clear();
        LongNoteFixture::TearDown();
    }

    ShortNote& MakeShortNote(Vec2 position, int index = 3) {
        // Built on first use and then kept, so further notes in the same test come from one
        // template.
        if (!m_shortTemplate) m_shortTemplate = MakeShortNoteTemplate();
        GameObject& object = World().Instantiate(*m_shortTemplate);
        object.GetTransform().SetPosition(position);
        auto* note = object.GetComponent<ShortNote>();
        EXPECT_NE(note, nullptr);
        NoteData data;
        data.index = index;
        data.noteLabel = "D8";
        data.velocity = 80;
        data.timeSinceMidiPlayed = 2000;
        note->InitNote(data, Tuning::CatIndex::Right);
        return *note;
    }
    // Lowers a note at the default song speed (6.5 units/s) for `frames` frames,
    // or until it has left the field.
    void Fall(EatableObject& note, int frames) {
        // Being eaten can destroy the note inside StepFrames and leave the reference dangling. The
        // token is taken while the note is alive and tested before each Translate, so the loop
        // ends without touching a dead note.
        const std::weak_ptr<const bool> alive = note.GetGameObject().AliveToken();
        for (int i = 0; i < frames && !alive.expired(); ++i) {
            note.GetTransform().Translate({0, -6.5f / 60.0f});
            StepFrames(1);
        }
    }

    CatParts cat;
    int eats = 0;
    int longStarts = 0;
    int exits = 0;
    int lastNoteHits = 0;

private:
    std::optional<Template> m_shortTemplate;
    std::vector<Subscription> m_subscriptions;
};

TEST_F(CatEatsRealNotes, ShortNoteFallingIntoTheMouthIsEatenOnceAndScores) {
    ShortNote& note = MakeShortNote({kLaneX, 0.0f});
    const std::weak_ptr<const bool> alive = note.GetGameObject().AliveToken();
    // Copied before the fall, because the note is gone by the time the score is compared.
    const int noteScore = note.noteScore;
    StepFrames(1);
    Fall(note, 40);  // down to about -4.3, through the mouth
    EXPECT_EQ(eats, 1);
    EXPECT_EQ(Score(), noteScore);
    EXPECT_TRUE(alive.expired()) << "a note without a pool leaves the field once eaten";
}

TEST_F(CatEatsRealNotes, ShortLastNoteSignalsTheEndOfTheSongWhenEaten) {
    ShortNote& note = MakeShortNote({kLaneX, 0.0f});
    LastNoteHitSignifier& marker = note.GetGameObject().AddComponent<LastNoteHitSignifier>();
    StepFrames(1);
    Fall(note, 40);
    EXPECT_EQ(eats, 1);
    EXPECT_TRUE(marker.Hit());
    EXPECT_EQ(lastNoteHits, 1);
}

TEST_F(CatEatsRealNotes, LongCandyScoresWhileTheCatStaysUnderItAndEndsOnce) {
    LongNote& note = MakeLongNote(1.0f, {kLaneX, -2.0f});
    const std::weak_ptr<const bool> alive = note.GetGameObject().AliveToken();
    StepFrames(1);
    Fall(note, 120);  // 13 units: the whole candy passes the mouth
    EXPECT_EQ(eats, 1);
    EXPECT_EQ(longStarts, 1);
    EXPECT_EQ(exits, 1) << "the cat's end-of-candy event comes exactly once";
    // One timestep's score would not pass: the total must exceed it, so a single payment on entry
    // is not enough.
    EXPECT_GT(Score(), Tuning::LongNoteScorePerTimestep()) << "scored step after step";
    // The candy may already have been destroyed, so it is queried only while its token holds.
    if (!alive.expired()) {
        EXPECT_FALSE(note.IsHittingCat());
    }
    EXPECT_FALSE(cat.mouth->IsEatingLongNote());
}

TEST_F(CatEatsRealNotes, LongLastNoteIsNotSignalledByTheMouthOnEntry) {
    LongNote& note = MakeLongNote(2.0f, {kLaneX, -2.0f});
    LastNoteHitSignifier& marker = note.GetGameObject().AddComponent<LastNoteHitSignifier>();
    StepFrames(1);
    // 8 frames lower the candy by about 0.87, from -2.0 to -2.87: enough to start the eating but
    // not to finish it.
    Fall(note, 8);
    ASSERT_EQ(longStarts, 1);
    EXPECT_FALSE(marker.Hit()) << "the candy ends the song through its own eating";
    EXPECT_TRUE(note.IsHittingCat());
}

TEST_F(CatEatsRealNotes, NoteOfTheNeighbourLaneIsNotEaten) {
    // Same height and fall as the short note that is eaten, so only the 0.95 sideways offset can
    // explain the different result.
    ShortNote& note = MakeShortNote({kLaneX + 0.95f, 0.0f});
    StepFrames(1);
    Fall(note, 40);
    EXPECT_EQ(eats, 0);
    EXPECT_EQ(Score(), 0);
}

}  // namespace
}  // namespace mivo::test_long
