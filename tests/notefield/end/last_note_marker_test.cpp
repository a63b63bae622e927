// The last-note marker: its state table, the one signal per play, and the link
// that makes the song player's end wait hear it.

#include <gtest/gtest.h>

#include "end_fixture.h"
#include "playback/mivo_song_player.h"

namespace mivo::test_end {
namespace {

// Each test gets one note carrying the marker, plus a counter on OnLastNoteHit. That event is
// static and outlives any one marker, so the fixture has to drop its subscription itself.
class MarkerTest : public EndFixture {
protected:
    void SetUp() override {
        EndFixture::SetUp();
        note = &MakeNote(ChartNote(41, "C8"), {3.45f, 2.0f});
        marker = &note->GetGameObject().AddComponent<LastNoteHitSignifier>();
        // The marker does its start work on a frame, so one has to pass before the tests announce
        // states to it.
        StepFrames(1);
        m_counting = LastNoteHitSignifier::OnLastNoteHit.Subscribe([this] { ++signals; });
    }
    void TearDown() override {
        // The handler captures this, so it is unsubscribed before the base fixture takes the scene
        // down.
        m_counting.Reset();
        EndFixture::TearDown();
    }

    // Playing, the marker signalled and its note eaten (disabled on the field).
    void SignalInPlaying() {
        // Playing has to come first, since it allows the marker to signal; without it SignifyHit
        // could leave Hit false. The ASSERTs return from this helper alone, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop as well.
        Announce(GameState::Playing);
        marker->SignifyHit();
        ASSERT_TRUE(marker->Hit());
        note->Disable();
        ASSERT_FALSE(note->IsActive());
    }

    ProbeNote* note = nullptr;
    LastNoteHitSignifier* marker = nullptr;
    int signals = 0;

private:
    Subscription m_counting;
};

// What is expected after leaving the situation SignalInPlaying sets up: hit true, signalling
// allowed, note disabled. A row of true, true, false therefore means that nothing changed.
struct StateRow {
    GameState state;
    bool hit;
    bool canEndSong;
    bool noteEnabledAgain;
};

class MarkerStateTable : public MarkerTest, public ::testing::WithParamInterface<StateRow> {};

TEST_P(MarkerStateTable, EachStateSetsTheFlagsAndEnablesTheNoteWhereTheTableSays) {
    const StateRow row = GetParam();
    ASSERT_NO_FATAL_FAILURE(SignalInPlaying());
    // Counting from here keeps enables made during setup out of the result.
    const int enablesBefore = note->enables;

    Announce(row.state);

    EXPECT_EQ(marker->Hit(), row.hit);
    EXPECT_EQ(marker->CanEndSong(), row.canEndSong);
    EXPECT_EQ(note->IsActive(), row.noteEnabledAgain);
    EXPECT_EQ(note->enables - enablesBefore, row.noteEnabledAgain ? 1 : 0);
}

// The rows form four groups. Home to Restart clear both flags; Continue, Resume and Revive also
// enable the note; Playing clears the hit but allows signalling; the rest change nothing. The
// state names become test names, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    States, MarkerStateTable,
    ::testing::Values(StateRow{GameState::Home, false, false, false}, StateRow{GameState::ActionPhase, false, false, false},
                      StateRow{GameState::Missed, false, false, false}, StateRow{GameState::ShowRevive, false, false, false},
                      StateRow{GameState::Restart, false, false, false}, StateRow{GameState::Continue, false, false, true},
                      StateRow{GameState::Resume, false, false, true}, StateRow{GameState::Revive, false, false, true},
                      StateRow{GameState::Playing, false, true, false},
                      // Every other state leaves the marker as it was.
                      StateRow{GameState::Paused, true, true, false}, StateRow{GameState::Complete, true, true, false},
                      StateRow{GameState::Failed, true, true, false}, StateRow{GameState::NextSong, true, true, false},
                      StateRow{GameState::SelectSong, true, true, false}, StateRow{GameState::Shop, true, true, false}),
    [](const ::testing::TestParamInfo<StateRow>& info) { return std::string(GameStateName(info.param.state)); });

TEST_F(MarkerTest, AnActiveNoteIsNotEnabledTwiceOnContinue) {
    Announce(GameState::Playing);
    log.Clear();
    Announce(GameState::Continue);
    EXPECT_EQ(note->enables, 0);
    EXPECT_TRUE(note->IsActive());
    EXPECT_FALSE(log.Contains("already Enabled"));
}

TEST_F(MarkerTest, SignalsOncePerPlayUntilAStateClearsTheHit) {
    Announce(GameState::Playing);
    marker->SignifyHit();
    // This call finds the hit already set, so it sends nothing.
    marker->SignifyHit();
    EXPECT_EQ(signals, 1);

    // A miss, the rewind of Continue, and play again: the note may end the song once more.
    Announce(GameState::Missed);
    Announce(GameState::Continue);
    // Missed and Continue both leave signalling forbidden, so a cleared hit is not enough: without
    // this step the next SignifyHit would be dropped and signals would stay at 1.
    Announce(GameState::Playing);
    marker->SignifyHit();
    EXPECT_EQ(signals, 2);
}

TEST_F(MarkerTest, WhileSignallingIsNotAllowedNothingGoesOutUntilTheRewindFinishes) {
    // Between a revive's rewind start and its end the marker may not end the song.
    Announce(GameState::Revive);
    marker->SignifyHit();
    EXPECT_EQ(signals, 0);
    EXPECT_FALSE(marker->Hit());

    // The end of the rewind allows signalling by itself. PutInState then moves the machine without
    // an announcement, so the permission does not come from the Playing row of the table.
    Mivo_SongPlayer::OnRewindFinished.Raise();
    EXPECT_TRUE(marker->CanEndSong());
    PutInState(GameState::Playing);
    marker->SignifyHit();
    EXPECT_EQ(signals, 1);
}

TEST_F(MarkerTest, ASignalOutsidePlayingIsAnErrorButStillGoesOut) {
    Announce(GameState::Continue);
    // This grants permission while the machine is still in Continue, which separates two checks:
    // the permission decides whether the signal goes out, the state only whether an error is
    // logged.
    Mivo_SongPlayer::OnRewindFinished.Raise();
    log.Clear();

    marker->SignifyHit();

    EXPECT_EQ(signals, 1);
    EXPECT_TRUE(marker->Hit());
    bool errorSeen = false;
    for (const LogEntry& entry : log.Entries()) {
        if (entry.message == "Cannot end song in Continue") errorSeen = entry.severity == LogSeverity::Error;
    }
    EXPECT_TRUE(errorSeen);
}

TEST_F(MarkerTest, EverySignifyHitLogsTheFlagsItFound) {
    Announce(GameState::Playing);
    log.Clear();
    // The message shows the flags as they were on entry: this call reports False and then sets the
    // hit, so the next one reports True.
    marker->SignifyHit();
    marker->SignifyHit();
    EXPECT_TRUE(log.Contains("In Last Note Signify hit. Hit = False, can end song = True"));
    EXPECT_TRUE(log.Contains("In Last Note Signify hit. Hit = True, can end song = True"));
    EXPECT_TRUE(log.Contains("Last note hit the bar. Signify Last Note Hit to Mivo_SongPlayer."));
}

TEST_F(MarkerTest, ACancelledEndWaitReappliesTheTableForTheStateTheMachineIsIn) {
    ASSERT_NO_FATAL_FAILURE(SignalInPlaying());

    // The miss has moved the machine on; its listeners have not all run yet.
    PutInState(GameState::Missed);
    // No state was announced, so the marker has to ask the machine where it is. Missed clears both
    // flags, and Playing further down allows signalling again.
    Mivo_SongPlayer::OnEndSongWaitStopped.Raise();
    EXPECT_FALSE(marker->Hit());
    EXPECT_FALSE(marker->CanEndSong());

    PutInState(GameState::Playing);
    Mivo_SongPlayer::OnEndSongWaitStopped.Raise();
    EXPECT_TRUE(marker->CanEndSong());
}

TEST_F(MarkerTest, TheSongPlayerStartsItsEndWaitWhenTheMarkerSignals) {
    auto& player = Scene().CreateObject("SongPlayer").AddComponent<Mivo_SongPlayer>();
    int songEnds = 0;
    Subscription ends = Mivo_SongPlayer::OnSongEnd.Subscribe([&] { ++songEnds; });
    StepFrames(1);
    ASSERT_FALSE(Mivo_SongPlayer::IS_WATING_FOR_SONG_END());

    Announce(GameState::Playing);
    marker->SignifyHit();

    EXPECT_TRUE(Mivo_SongPlayer::IS_WATING_FOR_SONG_END());
    // The extra 0.1 s carries the clock past the end of the wait, so the song end has been raised
    // by the time it is counted.
    RunSeconds(LastNoteHitSignifier::SongEndTime + 0.1);
    EXPECT_EQ(songEnds, 1);
    player.StopDelayedRoutines();
}

TEST_F(MarkerTest, WithoutASongPlayerTheSignalIsLoggedAndNothingBreaks) {
    ASSERT_EQ(Mivo_SongPlayer::Instance(), nullptr);
    Announce(GameState::Playing);
    log.Clear();
    marker->SignifyHit();
    EXPECT_EQ(signals, 1);
    EXPECT_TRUE(log.Contains("Last note hit with no song player to end the song"));
}

TEST_F(MarkerTest, AMarkerWithoutANoteSaysSoOnItsFirstFrame) {
    GameObject& stray = Scene().CreateObject("Stray");
    stray.AddComponent<LastNoteHitSignifier>();
    log.Clear();
    // The log was cleared after the component was added, so the one error counted comes from this
    // frame.
    StepFrames(1);
    ASSERT_EQ(log.Count(LogSeverity::Error), 1u);
    EXPECT_TRUE(log.Contains("Missing Eatable Obj"));
}

TEST_F(MarkerTest, TheMarkedShortNoteWearsAStarThatHidesWithItsSprite) {
    GameObject& spriteObject = note->noteSprite->GetGameObject();
    ASSERT_EQ(spriteObject.GetTransform().Children().size(), 1u);
    GameObject& star = spriteObject.GetTransform().Children().front()->Owner();
    auto* starRenderer = star.GetComponent<SpriteRenderer>();
    ASSERT_NE(starRenderer, nullptr);
    EXPECT_EQ(starRenderer->sprite.picture, "art/field/last_note_star");
    StepFrames(1);
    EXPECT_EQ(starRenderer->sortingLayer, note->noteSprite->sortingLayer);
    EXPECT_GT(starRenderer->sortingOrder, note->noteSprite->sortingOrder);
    EXPECT_TRUE(star.ActiveInHierarchy());

    note->Disable();
    EXPECT_FALSE(star.ActiveInHierarchy());

    // The marker goes (the note stays): so does the star.
    marker->Destroy();
    // The star is checked after a frame so that the removal has gone through; the star reference
    // must not be used from here on.
    StepFrames(1);
    EXPECT_TRUE(spriteObject.GetTransform().Children().empty());
}

}  // namespace
}  // namespace mivo::test_end
