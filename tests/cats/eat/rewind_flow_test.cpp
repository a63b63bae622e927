// The mouth in the game's own flow: the state machine and the song player of the
// gameplay scene, a miss, the rewind that follows it, and the player's touch.

#include <algorithm>

#include "eat_fixture.h"
#include "playback/song_player_fixture.h"

namespace mivo::eat_test {
namespace {

class EatingAfterAMiss : public test_support::SongPlayerFixture {
protected:
    JournalNote& AddNote(World& world, Vec2 position) {
        GameObject& object = world.CreateObject("Note");
        object.SetTag(EatableObject::EATABLE_TAG);
        object.GetTransform().SetPosition(position);
        JournalNote& note = object.AddComponent<JournalNote>();
        note.foodCollider = &object.AddComponent<Collider2D>(Vec2{0.7f, 0.7f});
        note.journal = &journal;
        return note;
    }
    int Eaten() const { return static_cast<int>(std::count(journal.begin(), journal.end(), "note.enter")); }
    // Moves the note into the mouth for one physics step and out again.
    void OfferNote(JournalNote& note) {
        note.GetTransform().SetPosition({-2.5f, -2.9f});
        host->StepFrame();
        note.GetTransform().SetPosition({-2.5f, 6.0f});
        host->StepFrame();
    }

    std::vector<std::string> journal;
};

TEST_F(EatingAfterAMiss, MouthStaysShutThroughTheRewindUntilTheTouch) {
    ASSERT_NO_FATAL_FAILURE(ReachAudioPlaying(LongSong()));
    World& world = host->GetEngine().GetWorld();
    CatBuildOptions options;
    options.isLeft = true;
    const CatParts cat = BuildCat(world, options);
    JournalNote& note = AddNote(world, {-2.5f, 6.0f});
    host->StepFrame();
    ASSERT_TRUE(cat.mouth->IsCheckingEating());
    SeekTo(5.0);
    host->StepFrame();

    Machine().ChangeToMissed();
    ASSERT_EQ(State(), GameState::Missed);
    EXPECT_FALSE(cat.mouth->IsCheckingEating());
    ASSERT_TRUE(RunUntilTrue([&] { return State() == GameState::Continue; }, 3.0));
    ASSERT_EQ(events.rewindStarted.size(), 1u);

    // Well past the rewind's duration + 0.1 s: the game still waits for the touch.
    const double rewindEnd = events.rewindStarted[0].at + events.rewindStarted[0].duration + 0.3;
    ASSERT_TRUE(RunUntilTrue([&] { return Now() >= rewindEnd; }, 5.0));
    ASSERT_EQ(State(), GameState::Continue);
    EXPECT_FALSE(cat.mouth->IsCheckingEating());
    OfferNote(note);
    EXPECT_EQ(Eaten(), 0) << "a note in Continue is not eaten";

    ASSERT_NO_FATAL_FAILURE(FinishRewindAndPlay());
    EXPECT_TRUE(cat.mouth->IsCheckingEating());
    OfferNote(note);
    EXPECT_EQ(Eaten(), 1);
}

}  // namespace
}  // namespace mivo::eat_test
