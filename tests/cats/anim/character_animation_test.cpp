// The body animation: which clip each game state and each eat plays, and the
// faults it must not have (two idle loops, empty names played, a long note's end
// twice or never again, a bite that misses the beat).
#include <gmock/gmock.h>

#include "anim_fakes.h"
#include "cats/anim/character_animation.h"
#include "notefield/eatable_object.h"

namespace mivo::anim_test {
namespace {

using ::testing::ElementsAre;


class BodyAnimation : public CatFixture {
protected:
    void SetUp() override {
        CatFixture::SetUp();
        skeleton.durations = {{"idle", 2}, {"groom", 1.5f}, {"look", 0.5f}, {"play", 1}, {"eat", 0.5f},
                              {"long_in", 0.3f}, {"long", 0.5f}, {"long_out", 0.4f}, {"miss", 1},
                              {"lose", 1}, {"win", 1}, {"load", 1}, {"tail", 1}};
        skeleton.bites = {{"eat", 0.2f}};
        anim = &body->AddComponent<CharacterAnimation>();
        anim->bodySkeleton = &skeleton;
        anim->catBodyCollision = mouth;
        anim->catBodyAnimCollision = anticipation;
        anim->animIdleStart = "idle";
        anim->animIdleActions = {"groom", "look"};
        anim->animIdlePlaying = "play";
        anim->animEatShot = "eat";
        anim->animEatLongBegin = "long_in";
        anim->animEatLongLoop = "long";
        anim->animEatLongEnd = "long_out";
        anim->animMissedObject = "miss";
        anim->animLose = "lose";
        anim->animVictory = "win";
        anim->animLoading = "load";
        anim->animTail = "tail";
    }
    // Wakes the cat, lets its first frame idle, plays once (which ends the first
    // frame's idle actions) and forgets what that played.
    void Start() {
        Wake();
        Frame();
        Enter(GameState::Playing);
        skeleton.calls.clear();
    }
    TestNote& AddNote(bool isLong) {
        GameObject& object = engine->GetWorld().CreateObject("Note");
        TestNote& note = object.AddComponent<TestNote>();
        note.isLong = isLong;
        return note;
    }
    int IdOf(TestNote& note) { return CatBodyLogicCollision::InstanceId(note.GetGameObject()); }

    RecordingSkeleton skeleton;
    CharacterAnimation* anim = nullptr;
};

struct StateCase {
    GameState from;
    GameState to;
    const char* body;     // the last body clip after the change ("" none)
    bool idleActions;     // the idle-action routine runs (when a clip was played)
    bool forgetsLongNote;
};

class StateTable : public BodyAnimation, public ::testing::WithParamInterface<StateCase> {};

TEST_P(StateTable, EachStatePlaysItsClip) {
    const StateCase c = GetParam();
    Start();
    Enter(c.from);
    // A long note in the mouth, to see which states forget it.
    TestNote& candy = AddNote(true);
    mouth->onCatEatingLongNoteStart.Raise(IdOf(candy));
    ASSERT_EQ(anim->LongNoteId(), IdOf(candy));
    skeleton.calls.clear();

    Enter(c.to);
    EXPECT_EQ(skeleton.LastBody(), c.body);
    if (c.body[0] != '\0') {
        EXPECT_EQ(anim->RoutineRunning(), c.idleActions);
    } else {
        EXPECT_TRUE(skeleton.calls.empty()) << "nothing played";
    }
    EXPECT_EQ(anim->LongNoteId() == -1, c.forgetsLongNote);
}

INSTANTIATE_TEST_SUITE_P(
    CharacterAnimation, StateTable,
    ::testing::Values(StateCase{GameState::ActionPhase, GameState::Home, "idle~", true, true},
                      StateCase{GameState::Loading, GameState::Home, "", false, true},
                      StateCase{GameState::SelectSong, GameState::Home, "", false, true},
                      StateCase{GameState::Settings, GameState::Home, "", false, true},
                      StateCase{GameState::Playing, GameState::Paused, "idle~", true, true},
                      StateCase{GameState::Playing, GameState::ActionPhase, "idle~", false, true},
                      StateCase{GameState::Home, GameState::ActionPhase, "", false, true},
                      StateCase{GameState::Missed, GameState::Continue, "idle~", false, true},
                      StateCase{GameState::Paused, GameState::Resume, "idle~", false, true},
                      StateCase{GameState::ShowRevive, GameState::Revive, "idle~", false, true},
                      StateCase{GameState::Complete, GameState::Restart, "idle~", false, true},
                      StateCase{GameState::Home, GameState::Restart, "", false, true},
                      StateCase{GameState::ActionPhase, GameState::Playing, "play~", false, true},
                      StateCase{GameState::Playing, GameState::Complete, "win~", false, true},
                      StateCase{GameState::Playing, GameState::Missed, "miss~", false, true},
                      StateCase{GameState::Missed, GameState::ShowRevive, "miss~", false, true},
                      StateCase{GameState::ShowRevive, GameState::Failed, "lose~", false, true},
                      StateCase{GameState::Complete, GameState::NextSong, "", false, false},
                      StateCase{GameState::Home, GameState::SelectSkin, "", false, false}));

TEST_F(BodyAnimation, FirstFrameIdlesAndALoadingDecorationShowsTheLoadingLoop) {
    Wake();
    Frame();
    EXPECT_THAT(skeleton.Body(), ElementsAre("idle~"));
    EXPECT_TRUE(anim->RoutineRunning());

    GameObject& loading = engine->GetWorld().CreateObject("LoadingCat");
    loading.SetActive(false);
    RecordingSkeleton loadingSkeleton;
    auto& decoration = loading.AddComponent<CharacterAnimation>();
    decoration.usedAsLoading = true;
    decoration.bodySkeleton = &loadingSkeleton;
    decoration.animLoading = "load";
    loading.SetActive(true);
    Frame();
    Enter(GameState::Playing);  // a decoration follows no game state
    EXPECT_THAT(loadingSkeleton.Body(), ElementsAre("load~"));
}

TEST_F(BodyAnimation, StartingTheIdleAgainKeepsOneIdleActionLoop) {
    Start();
    Enter(GameState::ActionPhase);  // from None: idle start without actions
    anim->IdleStart(true);
    Run(1.0);
    anim->IdleStart(true);  // Paused, then Home: two starts 1 s apart
    skeleton.calls.clear();
    // One loop: the first action 2.5 s after the second start, the next one 5 s later.
    Run(2.4);
    EXPECT_EQ(skeleton.CountBody("groom"), 0) << "the first start's loop was stopped";
    Run(0.2);
    EXPECT_EQ(skeleton.CountBody("groom"), 1);
    Run(5.0);
    EXPECT_EQ(skeleton.CountBody("look"), 1);
    EXPECT_EQ(skeleton.CountBody("groom") + skeleton.CountBody("look"), 2);
}

TEST_F(BodyAnimation, IdleActionsTakeTurnsWithAtLeastASecondOfIdleBetween) {
    skeleton.durations["groom"] = 7;  // longer than the 5 s interval
    anim->animIdleActions = {"groom", "missing"};  // "missing" has no clip: duration 0
    Start();
    Enter(GameState::ActionPhase);
    anim->IdleStart(true);
    skeleton.calls.clear();
    Run(2.5 + 0.05);
    EXPECT_EQ(skeleton.LastBody(), "groom");
    EXPECT_THAT(skeleton.cleared, ::testing::Contains(CatSkeleton::kTailTrack)) << "the tail rests during an action";
    Run(7.0);
    EXPECT_EQ(skeleton.LastBody(), "idle~");
    Run(0.9);
    EXPECT_EQ(skeleton.LastBody(), "idle~") << "at least 1 s of idle after a long action";
    Run(0.2);
    EXPECT_EQ(skeleton.CountBody("missing"), 1);
    EXPECT_EQ(skeleton.LastBody(), "idle~") << "a clip of no length hands back at once";
    Run(4.9);
    EXPECT_EQ(skeleton.LastBody(), "groom") << "a missing clip still hands over after the idle";
}

TEST_F(BodyAnimation, IdleActionsEndWhenTheGameLeavesTheRestingStates) {
    Start();
    Enter(GameState::Home);
    Enter(GameState::Playing);
    skeleton.calls.clear();
    Run(8);
    EXPECT_EQ(skeleton.CountBody("groom"), 0);
}

TEST_F(BodyAnimation, EmptyNamesAreNeverPlayedAndEachIsReportedOnce) {
    anim->animIdlePlaying.clear();
    anim->animEatShot.clear();
    anim->animTail.clear();
    Start();
    for (int round = 0; round < 3; ++round) {
        Enter(GameState::Playing);
        mouth->onCatEatingShortNoteLogicEvent.Raise(10 + round);
        Run(0.5);
    }
    EXPECT_EQ(skeleton.emptyRequests, 0) << "no track is ever set to nothing";
    EXPECT_EQ(skeleton.CountBody(""), 0);
    int reports = 0;
    for (const std::string& line : log.Lines()) reports += line.find("is empty") != std::string::npos ? 1 : 0;
    EXPECT_EQ(reports, 2) << ::testing::PrintToString(log.Lines());
    EXPECT_TRUE(log.Contains("animIdlePlaying is empty"));
    EXPECT_TRUE(log.Contains("animEatShot is empty"));
}

TEST_F(BodyAnimation, WithoutATailClipThePlayingIdleLeavesTheTailAlone) {
    anim->animTail.clear();
    Start();
    Enter(GameState::Playing);
    for (const auto& call : skeleton.calls) EXPECT_NE(call.track, CatSkeleton::kTailTrack);
}

TEST_F(BodyAnimation, AShortNoteReportedByBothTriggersIsEatenOnce) {
    Start();
    Enter(GameState::Playing);
    anticipation->onCatEatingShortNoteAnimEvent.Raise(7);
    mouth->onCatEatingShortNoteLogicEvent.Raise(7);
    anticipation->onCatEatingShortNoteAnimEvent.Raise(7);
    EXPECT_EQ(skeleton.Starts("eat"), 1);
    Run(0.5 / 1.25 + 0.5);  // the clip at 1.25 and the longest hold
    EXPECT_EQ(skeleton.LastBody(), "play~");
    Enter(GameState::Playing);  // a new song: the same index eats again
    mouth->onCatEatingShortNoteLogicEvent.Raise(7);
    EXPECT_EQ(skeleton.Starts("eat"), 2);
    EXPECT_FLOAT_EQ(skeleton.calls.back().timeScale, CharacterAnimation::kEatShortTimeScale);
}

TEST_F(BodyAnimation, ALongNoteEndsOnceAndEatsAgainWhenTheCatComesBack) {
    Start();
    Enter(GameState::Playing);
    TestNote& candy = AddNote(true);
    TestNote& other = AddNote(true);
    anticipation->onCatStartEatingLongNoteAnimEvent.Raise(IdOf(candy));
    mouth->onCatEatingLongNoteStart.Raise(IdOf(candy));  // the second start of the same note
    EXPECT_EQ(skeleton.CountBody("long_in"), 1);
    Run(1.05);
    EXPECT_EQ(skeleton.LastBody(), "long~");

    mouth->onCatExitCollision.Raise(other);  // leaving another candy ends nothing
    EXPECT_EQ(skeleton.CountBody("long_out"), 0);
    mouth->onCatExitCollision.Raise(candy);
    anticipation->onCatExitCollisionAnimEvent.Raise(candy);  // the second exit event
    EXPECT_EQ(skeleton.CountBody("long_out"), 1) << "the end plays once per note";
    Run(0.45);
    EXPECT_EQ(skeleton.LastBody(), "play~");

    mouth->onCatEatingLongNoteStart.Raise(IdOf(candy));  // steered back under the same candy
    EXPECT_EQ(skeleton.CountBody("long_in"), 2) << "re-entering a long note eats it again";
    EXPECT_TRUE(anim->IsEatingLongNote());
}

// The mouth takes a note about 50 ms before its beat; the clip's bite (0.2 s into
// "eat", played at 1.25) must come on the beat, in the frame nearest to it.
struct BiteCase {
    bool anticipated;     // the anticipation started the clip first
    float secondsToBeat;  // from the mouth's contact
};

class BiteTiming : public BodyAnimation, public ::testing::WithParamInterface<BiteCase> {};

TEST_P(BiteTiming, TheBiteLandsOnTheBeat) {
    const BiteCase c = GetParam();
    Start();
    Enter(GameState::Playing);
    if (c.anticipated) {
        anticipation->onCatEatingShortNoteAnimEvent.Raise(3);
        Run(0.2);
        // The jaws wait open just short of the bite.
        EXPECT_FLOAT_EQ(skeleton.calls.back().timeScale, 0);
        EXPECT_LT(skeleton.calls.back().startAt, 0.2f);
    }
    skeleton.calls.clear();
    mouth->onCatShortNoteBite.Raise(3, 3000.0, c.secondsToBeat);
    mouth->onCatEatingShortNoteLogicEvent.Raise(3);
    ASSERT_EQ(skeleton.CountBody("eat"), 1);
    const RecordingSkeleton::Call& eat = skeleton.calls.back();
    const float halfFrame = 0.5f / 60;
    const float seenIn = (0.2f - eat.startAt) / eat.timeScale;  // seconds of play until the bite
    EXPECT_NEAR(seenIn, std::max(0.0f, c.secondsToBeat - halfFrame), 1e-5f);
    EXPECT_FLOAT_EQ(eat.timeScale, CharacterAnimation::kEatShortTimeScale);
}

INSTANTIATE_TEST_SUITE_P(CharacterAnimation, BiteTiming,
                         ::testing::Values(BiteCase{true, 0.05f}, BiteCase{false, 0.05f}, BiteCase{false, 0.03f},
                                           BiteCase{true, 0.0f}, BiteCase{false, 0.12f}));

TEST_F(BodyAnimation, ABiteFarFromItsBeatHoldsOpenFirstAndALateOneBitesAtOnce) {
    Start();
    Enter(GameState::Playing);
    int bites = 0;
    Subscription heard = anim->onBite.Subscribe([&](int, double) { ++bites; });
    // A grown mouth far above the line: more lead than the clip has before its
    // bite (0.16 s at 1.25), capped at kMaxBiteWait; the clip holds at its start.
    mouth->onCatShortNoteBite.Raise(1, 1000.0, 3.0f);
    EXPECT_FLOAT_EQ(skeleton.calls.back().timeScale, 0);
    EXPECT_FLOAT_EQ(skeleton.calls.back().startAt, 0);
    const float hold = CharacterAnimation::kMaxBiteWait - 0.2f / CharacterAnimation::kEatShortTimeScale;
    Run(hold - 0.02);
    EXPECT_FLOAT_EQ(skeleton.calls.back().timeScale, 0) << "still holding";
    Run(0.04);
    EXPECT_FLOAT_EQ(skeleton.calls.back().timeScale, CharacterAnimation::kEatShortTimeScale);
    EXPECT_FLOAT_EQ(skeleton.calls.back().startAt, 0);
    mouth->onCatShortNoteBite.Raise(2, 2000.0, 0.0f);  // already past its beat
    EXPECT_FLOAT_EQ(skeleton.calls.back().startAt, 0.2f);
    EXPECT_EQ(bites, 1) << "the late note bites in this frame";
}

// Frames and the song clock may disagree (a loaded window: long frames, an audio
// clock in steps). The clock decides when the bite is shown.
TEST_F(BodyAnimation, TheSongClockHasTheLastWordOnTheBite) {
    double clock = 2.95;
    anim->songClock = [&clock]() -> std::optional<double> { return clock; };
    Start();
    Enter(GameState::Playing);
    std::vector<double> bitten;
    Subscription heard = anim->onBite.Subscribe([&](int, double) { bitten.push_back(clock); });
    mouth->onCatShortNoteBite.Raise(3, 3000.0, 0.05f);

    // The clip reaches its bite while the clock is still 30 ms short: held open.
    clock = 2.97;
    skeleton.onBite.Raise();
    EXPECT_TRUE(bitten.empty());
    EXPECT_FLOAT_EQ(skeleton.calls.back().timeScale, 0) << "the jaws wait open";
    Frame();
    EXPECT_TRUE(bitten.empty()) << "not the beat's frame yet";

    clock = 2.995;  // the frame nearest 3.0 s
    Frame();
    ASSERT_EQ(bitten.size(), 1u);
    EXPECT_DOUBLE_EQ(bitten[0], 2.995);
    EXPECT_FLOAT_EQ(skeleton.calls.back().startAt, 0.2f) << "posed at the bite";
    EXPECT_FLOAT_EQ(skeleton.calls.back().timeScale, CharacterAnimation::kEatShortTimeScale);
    skeleton.onBite.Raise();  // the clip passing its bite afterwards adds nothing
    Frame();
    EXPECT_EQ(bitten.size(), 1u);

    // A clip that lags behind (frames shorter than the clock's steps) bites when
    // the beat's frame comes, without waiting for the clip.
    clock = 4.9;
    mouth->onCatShortNoteBite.Raise(4, 5000.0, 0.1f);
    clock = 5.0;
    Frame();
    ASSERT_EQ(bitten.size(), 2u);
    EXPECT_DOUBLE_EQ(bitten[1], 5.0);
}

TEST_F(BodyAnimation, SkinsSwitchAndAnUnknownOneKeepsTheOldWithOneError) {
    Start();
    EXPECT_TRUE(anim->SetSkin(CatSkin{"ginger"}));
    EXPECT_EQ(skeleton.skin, "ginger");
    EXPECT_EQ(anim->CatSkinData().id, "ginger");
    log.Clear();
    EXPECT_FALSE(anim->SetSkin(CatSkin{"tiger"}));
    EXPECT_EQ(skeleton.skin, "ginger");
    EXPECT_EQ(anim->CatSkinData().id, "ginger");
    EXPECT_EQ(log.Count(LogSeverity::Error), 1u);
    EXPECT_TRUE(log.Contains("'tiger'"));
}

TEST_F(BodyAnimation, WithoutASkeletonEveryRequestIsSafe) {
    anim->bodySkeleton = nullptr;
    Wake();
    Frame();
    EXPECT_EQ(log.Count(LogSeverity::Error), 1u) << ::testing::PrintToString(log.Lines());
    Enter(GameState::Playing);
    mouth->onCatShortNoteBite.Raise(1, 1000.0, 0.05f);
    EXPECT_FALSE(anim->SetSkin(CatSkin{"ginger"}));
    EXPECT_EQ(anim->GetDuration("eat"), 0);
    Run(1);
}

}  // namespace
}  // namespace mivo::anim_test
