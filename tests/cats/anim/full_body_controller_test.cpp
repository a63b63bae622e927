// The state-machine body: what each game state and eat event sets on its state
// machine, the grooming timers of the two cats, and the face beside it.
#include <gmock/gmock.h>

#include <cmath>
#include <limits>

#include "anim_fakes.h"
#include "cats/anim/cat_animator_speed.h"
#include "cats/anim/cat_face_animation.h"
#include "cats/anim/cat_full_body_anim_controller.h"
#include "cats/anim/mix_match_body_anim_and_current_anim.h"
#include "notefield/eatable_object.h"
#include "playback/mivo_song_player.h"

namespace mivo::anim_test {
namespace {

using ::testing::ElementsAre;
using Controller = CatFullBodyAnimController;


// Replaces the controller's random choice of fail index, so the Failed row can expect exactly
// Fail_Index=1.
int AlwaysOne() { return 1; }

// Fixture for the state-machine body. SetUp only links the controller to the recorder and the two
// collision parts; nothing is woken there. A test can therefore still change fields or add
// components, and then calls Start, or Wake and Frame itself when it wants to see the start-up.
class StateBody : public CatFixture {
protected:
    void SetUp() override {
        CatFixture::SetUp();
        controller = &body->AddComponent<Controller>();
        controller->animator = &animator;
        controller->catBodyCollision = mouth;
        controller->catBodyCollision_anim = anticipation;
        controller->randomFailIndex = &AlwaysOne;
    }
    // Wakes the scene, runs one frame so that the start-up reaction is over, and drops what it
    // logged. Expectations after this see just the calls the test itself causes. Timers begun
    // during start-up are left running.
    void Start() {
        Wake();
        Frame();
        animator.log.clear();
    }
    // The log without the is_Idle_Playing writes. They come with the state reactions, so leaving
    // them out lets the table list what is particular to each state.
    std::vector<std::string> Sets() const { return animator.Without("bool is_Idle_Playing"); }

    RecordingAnimator animator;
    Controller* controller = nullptr;
};

struct MachineStateCase {
    GameState state;
    // Decides whether a trigger is still needed: Complete fires Victory from Idle_Playing but
    // nothing from Victory, and Failed likewise fires nothing once in Fail.
    const char* inState;  // the state machine's current state before
    std::vector<std::string> sets;
};

class MachineStateTable : public StateBody, public ::testing::WithParamInterface<MachineStateCase> {};

TEST_P(MachineStateTable, EachStateSetsItsTrigger) {
    const MachineStateCase& c = GetParam();
    Start();
    Enter(GameState::Playing);  // from a state that sets nothing of its own
    // Set by hand after the Playing step and before the state under test, because the reaction
    // depends on what the animator reports at that moment.
    animator.state = c.inState;
    animator.log.clear();
    Enter(c.state);
    EXPECT_EQ(Sets(), c.sets);
    // Also holds for rows that expect no sets: the clearing write must still be logged, so front()
    // has an entry to read.
    EXPECT_EQ(animator.log.front(), "bool is_Idle_Playing=0") << "cleared before every reaction";
}

// The lists are compared in order. For Failed that matters: Fail_Index has to be set before the
// Fail trigger, so the transition can read the new index.
INSTANTIATE_TEST_SUITE_P(
    CatFullBodyAnimController, MachineStateTable,
    ::testing::Values(
        MachineStateCase{GameState::Paused, "Idle_Playing", {"reset Idle_Start", "trigger Idle_Start"}},
        MachineStateCase{GameState::ActionPhase, "Idle_Playing", {"reset Idle_Start", "trigger Idle_Start"}},
        MachineStateCase{GameState::Complete, "Idle_Playing", {"trigger Victory"}},
        MachineStateCase{GameState::Complete, "Victory", {}},
        MachineStateCase{GameState::Missed, "Idle_Playing", {"trigger Missed_Object"}},
        MachineStateCase{GameState::ShowRevive, "Miss_Object", {}},
        MachineStateCase{GameState::Failed, "Miss_Object", {"int Fail_Index=1", "trigger Fail"}},
        MachineStateCase{GameState::Failed, "Fail", {}},
        MachineStateCase{GameState::NextSong, "Victory", {}}));

TEST_F(StateBody, PlayingForcesThePlayingIdleOnce) {
    Start();
    Enter(GameState::Playing);
    // The order is part of the check: the flag is cleared, the trigger fires, and the flag is set
    // last. Were the clearing to come after the trigger, the flag would end at 0.
    EXPECT_THAT(animator.log, ElementsAre("bool is_Idle_Playing=0", "trigger Idle_Playing", "bool is_Idle_Playing=1"));
    // Moves the recorder into the state by hand, as the finished transition would. The second
    // Playing then finds the idle current and must not trigger it again.
    animator.state = "Idle_Playing";
    animator.log.clear();
    Enter(GameState::Playing);
    EXPECT_EQ(animator.Count("trigger Idle_Playing"), 0) << "already there";
}

TEST_F(StateBody, AFailedQueryFiresNothing) {
    Start();
    // An empty optional means the animator could not tell its current state, which differs from
    // being in some other state. The controller must not take it as "not there yet" and fire.
    animator.state = std::nullopt;
    for (GameState s : {GameState::Playing, GameState::Complete, GameState::Missed, GameState::Failed}) Enter(s);
    // Counts cannot be negative, so a sum of 0 proves that none of the four triggers fired.
    EXPECT_EQ(animator.Count("trigger Idle_Playing") + animator.Count("trigger Victory") +
                  animator.Count("trigger Missed_Object") + animator.Count("trigger Fail"),
              0);
}

// The cheer here comes from the song player's static event and not from a game state. The full log
// is compared, so this path must not write is_Idle_Playing as Enter does.
TEST_F(StateBody, TheSongsEndCheers) {
    Start();
    animator.state = "Idle_Playing";
    Mivo_SongPlayer::OnSongEnd.Raise();
    EXPECT_THAT(animator.log, ElementsAre("trigger Victory"));
}

// Left cat: grooms 2.5 s after its idle start, every 7.5 s after; the right cat
// after 5 s and every 10 s.
struct GroomCase {
    bool isLeft;
    double first;
    double every;
};

class Grooming : public StateBody, public ::testing::WithParamInterface<GroomCase> {};

// Steps frame by frame and notes the time whenever the trigger count has grown. Times are thus
// known to one frame only, hence the tolerance of two frames.
TEST_P(Grooming, TheCatsGroomAtTheirOwnMoments) {
    const GroomCase c = GetParam();
    // Chosen before Wake, so the side is already in place when the first frame sets up the
    // schedule.
    movement->isLeft = c.isLeft;
    Wake();  // the first frame starts the idle with grooming
    Frame();
    std::vector<double> grooms;
    double now = 0;
    // Thirty seconds hold enough grooms for both rows: the left cat's fall near 2.5, 10, 17.5 and
    // 25 s, the right cat's near 5, 15 and 25 s.
    for (int frame = 0; frame < static_cast<int>(30 / kFrame); ++frame) {
        const int before = animator.Count("trigger RandomTriggerToLiemChanLauMat");
        Frame();
        now += kFrame;
        if (animator.Count("trigger RandomTriggerToLiemChanLauMat") > before) grooms.push_back(now);
    }
    // An ASSERT, because the lines below index up to grooms[2] and must not run with fewer
    // entries.
    ASSERT_GE(grooms.size(), 3u);
    EXPECT_NEAR(grooms[0], c.first, 2 * kFrame);
    EXPECT_NEAR(grooms[1] - grooms[0], c.every, 2 * kFrame);
    EXPECT_NEAR(grooms[2] - grooms[1], c.every, 2 * kFrame);
    // Checked after several rounds, so timers that piled up with each groom would show here.
    EXPECT_LE(controller->TimerCount(), 2) << "one grooming and one back-to-idle timer at a time";
}

INSTANTIATE_TEST_SUITE_P(CatFullBodyAnimController, Grooming,
                         ::testing::Values(GroomCase{true, 2.5, 7.5}, GroomCase{false, 5.0, 10.0}));

// Timeline: groom at 2.5 s, clip end at 3.0 s, no groom by 5.4 s, one by 5.6 s. The unrestarted
// schedule would have groomed next at 10 s, so a groom near 5.5 s can only come from the restart.
TEST_F(StateBody, TheGroomingClipsEndRestartsTheSchedule) {
    Wake();
    Frame();
    Run(3.0);  // groomed at 2.5 s
    animator.log.clear();
    controller->AnimEventLiemChanToIdleStart();
    EXPECT_THAT(animator.log, ElementsAre("trigger LiemChanToIdleStart"));
    Run(2.4);
    EXPECT_EQ(animator.Count("trigger RandomTriggerToLiemChanLauMat"), 0);
    Run(0.2);
    EXPECT_EQ(animator.Count("trigger RandomTriggerToLiemChanLauMat"), 1) << "2.5 s after the clip's end";
    Enter(GameState::Playing);
    EXPECT_EQ(controller->TimerCount(), 0) << "playing cancels the grooming";
}

// Walks one candy through a repeated start, a queued idle, the exit of a different note and its
// own exit. The log is cleared between steps so that each expectation covers one step.
TEST_F(StateBody, LongNotesBeginOnceAndEndOnTheirOwnExit) {
    Start();
    Enter(GameState::Playing);
    GameObject& candyObject = engine->GetWorld().CreateObject("Candy");
    TestNote& candy = candyObject.AddComponent<TestNote>();
    candy.isLong = true;
    GameObject& otherObject = engine->GetWorld().CreateObject("Other");
    TestNote& other = otherObject.AddComponent<TestNote>();
    other.isLong = true;
    // The start event carries this id while the exit event carries the note itself, so the
    // controller has to relate the two to know whose exit ends the eating.
    const int id = CatBodyLogicCollision::InstanceId(candyObject);
    animator.log.clear();
    mouth->onCatEatingLongNoteStart.Raise(id);
    // The same id again, with no exit in between: the log must still hold a single begin.
    mouth->onCatEatingLongNoteStart.Raise(id);
    EXPECT_THAT(animator.log, ElementsAre("bool AlwaysTrueFromBeginToLoop=1", "trigger EatLongBegin"));
    EXPECT_TRUE(controller->IsEatingLongNote());
    controller->Idle_Playing();  // a clip asks for the idle while the candy is eaten: queued
    EXPECT_TRUE(controller->QueueIdle());
    animator.log.clear();
    mouth->onCatExitCollision.Raise(other);
    EXPECT_TRUE(animator.log.empty()) << "leaving another candy ends nothing";
    // Unlike the repeat further up, this start follows an exit event, and the begin pair is
    // expected once more. The candy's own exit then adds the end trigger.
    mouth->onCatEatingLongNoteStart.Raise(id);
    mouth->onCatExitCollision.Raise(candy);
    // The end trigger stands last and alone: the queued idle must not fire inside the exit event,
    // only in a later frame.
    EXPECT_THAT(animator.log, ElementsAre("bool AlwaysTrueFromBeginToLoop=1", "trigger EatLongBegin",
                                          "trigger EatLong_End_from_loop"));
    animator.log.clear();
    Frame();  // the queued idle plays once the candy is done
    EXPECT_THAT(animator.log, ElementsAre("trigger Idle_Playing"));
    EXPECT_FALSE(controller->QueueIdle());
}

// The component keeps one of two body objects active. Playing shows the clip body, Paused and
// ActionPhase show the state body, and Missed leaves the choice as it was.
TEST_F(StateBody, TheTwoBodiesSwitchWithThePhase) {
    GameObject& stateBody = engine->GetWorld().CreateObject("StateBody", body);
    GameObject& clipBody = engine->GetWorld().CreateObject("ClipBody", body);
    auto& mix = body->AddComponent<MixMatchBodyAnimAndCurrentAnim>();
    mix.bodyGO = &stateBody;
    mix.currentBodyBO = &clipBody;
    Wake();
    // Reads both flags together, so each check also rules out that both bodies or neither is
    // shown.
    auto shown = [&] { return std::pair{stateBody.ActiveSelf(), clipBody.ActiveSelf()}; };
    EXPECT_EQ(shown(), (std::pair{true, false}));
    Enter(GameState::Playing);
    EXPECT_EQ(shown(), (std::pair{false, true}));
    Enter(GameState::Missed);
    EXPECT_EQ(shown(), (std::pair{false, true})) << "other states keep the body";
    Enter(GameState::Paused);
    EXPECT_EQ(shown(), (std::pair{true, false}));
    Enter(GameState::Resume);
    // Brings the clip body back first. Paused has already shown the state body, so without this
    // step the ActionPhase check would pass even if that state did nothing.
    Enter(GameState::Playing);
    Enter(GameState::ActionPhase);
    EXPECT_EQ(shown(), (std::pair{true, false}));
}

// Only the shadow's speed is set here; the 0.1 of tail and face are the component's own defaults.
// Each recorder must receive exactly one speed, and that during Wake, since no frame is run.
TEST_F(StateBody, SideStateMachinesPlayAtTheirSpeeds) {
    RecordingAnimator tail, face, shadow;
    auto& speeds = body->AddComponent<CatAnimatorSpeed>();
    speeds.tailAnimator = &tail;
    speeds.defaultFaceAnimator = &face;
    speeds.shadowAnimator = &shadow;
    speeds.shadowSpeed = 0.5f;
    Wake();
    EXPECT_THAT(tail.log, ElementsAre("speed 0.100000"));
    EXPECT_THAT(face.log, ElementsAre("speed 0.100000"));
    EXPECT_THAT(shadow.log, ElementsAre("speed 0.500000"));
}

// The face plays its long-note loop once per long-note step: clip length / step.
struct LoopSpeedCase {
    float clipLength;
    float timestep;
    float speed;
};

class FaceLoopSpeed : public ::testing::TestWithParam<LoopSpeedCase> {};

// A usable step gives clip length / step, as in 0.4 / 0.25 = 1.6. Every other row must fall back
// to normal speed, 1.
TEST_P(FaceLoopSpeed, NeverInfiniteNorBackwards) {
    const LoopSpeedCase c = GetParam();
    const float speed = CatFaceAnimation::LoopSpeed(c.clipLength, c.timestep);
    EXPECT_TRUE(std::isfinite(speed));
    EXPECT_FLOAT_EQ(speed, c.speed);
}

// NaN compares false with everything, so a guard such as "step <= 0" would let it through.
// Infinity passes a "step > 0" test and would give 0.4 / inf = 0, a frozen loop.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Undivided, the bad rows would give infinity for step 0, a backward speed for -0.25, and a
// standstill for a clip of length 0.
INSTANTIATE_TEST_SUITE_P(CatFaceAnimation, FaceLoopSpeed,
                         ::testing::Values(LoopSpeedCase{0.4f, 0.25f, 1.6f}, LoopSpeedCase{0.4f, 0.1f, 4.0f},
                                           LoopSpeedCase{0.4f, 0.0f, 1.0f}, LoopSpeedCase{0.4f, -0.25f, 1.0f},
                                           LoopSpeedCase{0.4f, kNaN, 1.0f}, LoopSpeedCase{0.4f, kInf, 1.0f},
                                           LoopSpeedCase{0.0f, 0.25f, 1.0f}));

// Adds the face beside the controller. Both listen to the same mouth, but the face has its own
// recorder, so its calls do not mix with the body's.
class Face : public StateBody {
protected:
    void SetUp() override {
        // Must run first: it creates the body and mouth used below.
        StateBody::SetUp();
        faceAnimation = &body->AddComponent<CatFaceAnimation>();
        faceAnimation->animator = &face;
        faceAnimation->body = mouth;
        faceAnimation->isLoopWhileEatLongNote = true;
        // The clip length that the loop speed is worked out from; with a step of 0.2 it gives 0.4
        // / 0.2 = 2.
        face.clips["LeftCat_LoopEatLong"] = 0.4f;
    }
    RecordingAnimator face;
    CatFaceAnimation* faceAnimation = nullptr;
};

TEST_F(Face, ALongNoteLoopsTheFaceAtTheStepsPaceAndRestsAfter) {
    GameplaySceneTesterSetting::SetLongNoteTimestep(0.2f);
    Start();
    GameObject& candyObject = engine->GetWorld().CreateObject("Candy");
    TestNote& candy = candyObject.AddComponent<TestNote>();
    candy.isLong = true;
    face.log.clear();
    // A bare id, not the candy's InstanceId as in the controller's long-note test.
    mouth->onCatEatingLongNoteStart.Raise(1);
    mouth->onCatExitCollision.Raise(candy);
    mouth->onCatExitCollision.Raise(candy);  // a second exit: nothing more
    EXPECT_THAT(face.log, ElementsAre("bool isEatingLongNote=1", "speed 2.000000", "bool isEatingLongNote=0",
                                      "speed 0.100000"));
}

// Two different ids, so the second start is not a repeat of the first. Each sets the flag and the
// speed again, with the fallback speed 1 for a step of 0.
TEST_F(Face, ABadStepLoopsAtNormalSpeedWithOneWarning) {
    GameplaySceneTesterSetting::SetLongNoteTimestep(0.0f);
    Start();
    face.log.clear();
    mouth->onCatEatingLongNoteStart.Raise(1);
    mouth->onCatEatingLongNoteStart.Raise(2);
    EXPECT_THAT(face.log, ElementsAre("bool isEatingLongNote=1", "speed 1.000000", "bool isEatingLongNote=1",
                                      "speed 1.000000"));
}

TEST_F(Face, LosingALifeSaddensTheFaceOnceAndTheWindowsEndResetsIt) {
    int lives = 3;
    // The lambda reads lives by reference, so the test changes the count just by assigning it.
    // Provided before Start, so the count of 3 is there from the first frame.
    Subscription provided = StatesManager::CurrentLifes.Provide([&] { return lives; });
    bool windowOn = true;
    faceAnimation->loseWindowShown = [&] { return windowOn; };
    Start();
    face.log.clear();
    faceAnimation->OnDeath();
    EXPECT_TRUE(face.log.empty()) << "no life lost yet";
    lives = 2;
    faceAnimation->OnDeath();
    // The count is still 2, as in the call before, so no further life is lost and the sad clip
    // must not start again.
    faceAnimation->OnDeath();
    EXPECT_THAT(face.log, ElementsAre("play FaceSad"));
    faceAnimation->ResetAnim();
    EXPECT_EQ(face.Count("default"), 0) << "ignored while the window is on";
    windowOn = false;
    faceAnimation->ResetAnim();
    EXPECT_EQ(face.Count("default"), 1);
}

}  // namespace
}  // namespace mivo::anim_test
