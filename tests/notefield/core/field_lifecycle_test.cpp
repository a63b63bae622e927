// The note set through a song's life: notes switched off outside play and on by the
// start-playing step, a restart that hands pooled notes back and rebuilds the
// chart, re-basing after a minute of clock, and the trace lines notes write.

#include <fstream>
#include <nlohmann/json.hpp>

#include "core/game_trace.h"
#include "notefield/core/note_field_fixture.h"

namespace mivo::notefield_test {
namespace {

// Whole songs are played on a headless host, and the tests check what becomes of the notes at each
// change of state. A test starts a chart, switches to play, steps frames until the song clock
// reaches the moment of interest, and then looks at the field, the pools or the trace. Notes are
// looked up by chart index, and a lookup gives null while that note is not on the field. Trace
// files hold one JSON object per line, from which the lines of one event are picked out.
std::vector<nlohmann::json> TraceLines(const std::string& path, const std::string& event) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        // With exceptions turned off, a line that does not parse yields a discarded value and is
        // passed over.
        nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_discarded() && j.value("event", "") == event) lines.push_back(j);
    }
    return lines;
}

class FieldLifecycleTest : public NoteFieldFixture {
protected:
    void TearDown() override {
        // A failed ASSERT leaves the test before its own Close, so the trace is closed here as
        // well, ahead of the fixture's teardown.
        GameTrace::Close();
        NoteFieldFixture::TearDown();
    }
};

TEST_F(FieldLifecycleTest, NotesAreOffInActionPhaseAndTheStartPlayingStepSwitchesThemOn) {
    ASSERT_NO_FATAL_FAILURE(StartWithChart({Short(1000), Short(2000)}));
    ASSERT_EQ(StatesManager::OnEnableNotes.ListenerCount(), 1u) << "heard while the note set lives";
    for (EatableObject* note : FieldNotes()) {
        EXPECT_FALSE(note->IsActive());
        EXPECT_FALSE(Visible(*note));
        EXPECT_FALSE(note->foodCollider->Enabled());
    }
    ASSERT_NO_FATAL_FAILURE(StartPlaying());
    ASSERT_EQ(FieldNotes().size(), 2u);
    for (EatableObject* note : FieldNotes()) {
        EXPECT_TRUE(note->IsActive());
        EXPECT_TRUE(Visible(*note));
        EXPECT_TRUE(note->foodCollider->Enabled());
    }
    host->GetEngine().GetWorld().Destroy(collection->GetGameObject());
    // The listeners are counted one frame after Destroy, which gives the note set time to go and
    // drop its subscription.
    Step(kFrame);
    EXPECT_EQ(StatesManager::OnEnableNotes.ListenerCount(), 0u) << "no longer heard when the note set goes";
}

TEST_F(FieldLifecycleTest, RestartGivesPooledNotesBackDestroysTheOthersAndRebuildsTheChart) {
    ASSERT_NO_FATAL_FAILURE(StartWithChart({Short(1000), Short(2000), Short(5000), Short(9000)}));
    ASSERT_NO_FATAL_FAILURE(StartPlaying());
    // Notes 0, 1 and 3 are on the field from the start, the last one because it is the marked
    // note. Note 2 appears only during play and comes from the pool, so the chart covers both
    // kinds of ownership.
    ASSERT_TRUE(StepUntil([&] { return FieldNote(2) != nullptr; }));
    auto* pooled = static_cast<ShortNote*>(FieldNote(2));
    ASSERT_EQ(pooled->Pool(), shortPool);
    // Weak tokens tell whether an object still lives without touching it. Raw pointers to the
    // built notes could not be used after the restart.
    std::vector<std::weak_ptr<const bool>> built;
    for (int index : {0, 1, 3}) built.push_back(FieldNote(index)->GetGameObject().AliveToken());

    ASSERT_NO_FATAL_FAILURE(Restart());
    // The pooled note is back under its pool as soon as the restart returns, while the built ones
    // are checked only after another frame.
    EXPECT_EQ(pooled->GetTransform().Parent(), &shortPool->GetTransform());
    EXPECT_EQ(shortPool->CountIdle(), 1);
    Step(kFrame);
    for (const auto& token : built) EXPECT_TRUE(token.expired()) << "notes built from templates are destroyed";

    // The same chart, built again from its start.
    EXPECT_TRUE(generator->NotesGenerated());
    std::vector<int> indexes;
    for (EatableObject* note : FieldNotes()) indexes.push_back(note->GetNoteData().index);
    EXPECT_EQ(indexes, (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(generator->NotGeneratedCount(), 1u);
    // With the clock at -1, a note at 1000 ms is 1 - (-1) = 2 seconds away, hence two seconds of
    // travel above the line.
    EXPECT_NEAR(PositionOf(*FieldNote(0)).y, kSyncY + 2 * kSpeed, kHeightSlack) << "clock back at -1";
    ASSERT_NE(generator->MarkedNote(), nullptr);
    EXPECT_EQ(generator->MarkedNote()->GetNoteData().index, 3);

    // The pooled note comes back out of the same object.
    ASSERT_NO_FATAL_FAILURE(StartPlaying());
    ASSERT_TRUE(StepUntil([&] { return FieldNote(2) != nullptr; }));
    EXPECT_EQ(FieldNote(2), pooled);
    EXPECT_EQ(shortPool->CountIdle(), 0);
}

TEST_F(FieldLifecycleTest, HomeEmptiesThePools) {
    ASSERT_NO_FATAL_FAILURE(StartWithChart({Short(1000), Short(5000), Short(9000)}));
    ASSERT_NO_FATAL_FAILURE(StartPlaying());
    ASSERT_TRUE(StepUntil([&] { return FieldNote(1) != nullptr; }));
    // Eating note 1 puts it back in the pool, so there is an idle object to lose before going
    // home.
    FieldNote(1)->OnCollidingWithCat(nullptr);
    ASSERT_EQ(shortPool->CountIdle(), 1);
    Machine().ChangeToShowRevive();
    Machine().ChangeToFailed();
    Machine().ChangeToHome(true);
    ASSERT_EQ(State(), GameState::Home);
    Step(kFrame);
    // Idle and active are added up because the pooled objects must be gone, not merely handed
    // back.
    EXPECT_EQ(shortPool->CountIdle() + shortPool->CountActive(), 0);
}

TEST_F(FieldLifecycleTest, ARewindSlidesAFallenNoteBackInRealTimeAlsoWhileTheGameIsFrozen) {
    ASSERT_NO_FATAL_FAILURE(StartWithChart({Short(2000), Short(9000)}));
    ASSERT_NO_FATAL_FAILURE(StartPlaying());
    EatableObject* note = FieldNote(0);
    // Arms the fall by hand. It begins only when the clock passes the note's time, 2.0.
    note->IncreaseMove();
    ASSERT_TRUE(StepUntil([&] { return Clock() >= 2.2; }));
    // At about 0.2 s past the line, a fall of speed 6.5 with 200 units/s^2 gives 6.5 * 0.2 + 100 *
    // 0.04 = 5.3 units, well beyond the limit of 1.
    ASSERT_LT(note->Move()->FallOffset(), -1.0f) << "fallen well below its clock height";
    Machine().ChangeToMissed();
    ASSERT_TRUE(StepUntil([&] { return State() == GameState::Continue; }, 3.0));
    const double rewound = Clock();
    // The rewind takes one second off the clock, from about 2.2 to 1.2, which puts the note's time
    // of 2.0 ahead again.
    EXPECT_NEAR(rewound, 1.2, 0.02);
    // An ad: game time stands still, the slide goes on in real time.
    host->GetEngine().GetTime().SetTimeScale(0);
    StepFor(0.5);
    EXPECT_NE(note->Move()->SlideOffset(), 0.0f) << "half way";
    // After 1.1 s of real time in total the slide must have ended, leaving neither a slide nor a
    // fall offset, so the clock alone decides the height again.
    StepFor(0.6);
    EXPECT_EQ(note->Move()->SlideOffset(), 0.0f);
    EXPECT_EQ(note->Move()->FallOffset(), 0.0f);
    EXPECT_FALSE(note->Move()->IsMovingFast());
    EXPECT_DOUBLE_EQ(Clock(), rewound) << "the clock waits for play";
    EXPECT_NEAR(PositionOf(*note).y, ClockHeight(2000), kHeightSlack);
    EXPECT_GT(PositionOf(*note).y, kSyncY) << "above the line again";
    host->GetEngine().GetTime().SetTimeScale(1);
}

TEST_F(FieldLifecycleTest, ReBasingAfterAMinuteKeepsEveryWorldPosition) {
    // The notes at 61, 62 and 63 s lie just behind the re-basing point, so notes of different
    // lanes and a heavy one are on their way down when it happens.
    ASSERT_NO_FATAL_FAILURE(
        StartWithChart({Short(1000), Short(61000), Short(62000, kC8), Short(63000, kE8, kHeavyVelocity), Short(70000)}));
    // A plain child of the set: re-basing moves it exactly as the clock does.
    GameObject& plain = host->GetEngine().GetWorld().CreateObject("Plain", &collection->GetGameObject());
    plain.GetTransform().SetPosition({0, 5});
    ASSERT_NO_FATAL_FAILURE(StartPlaying());
    ASSERT_TRUE(StepUntil([&] { return Clock() > 0; }));
    // Skipping to 58.5 s saves playing a minute and still stops short of 60 s, so the base must be
    // 0 until the loop below.
    Player().SkipTo(58.5f);
    Step(kFrame);
    EXPECT_EQ(collection->BaseClock(), 0.0);

    // Both starting values are read after the skip, otherwise its jump would count as one frame's
    // movement.
    double lastClock = Clock();
    float lastPlainY = plain.GetTransform().Position().y;
    int frames = 0;
    while (Clock() < 61.5) {
        Step(kFrame);
        ++frames;
        // A clock step of 0.1 s must lower the child by 0.1 * kSpeed, also in the frame that
        // re-bases. If the set moved without its children being corrected, the jump would show
        // here.
        ASSERT_NEAR(plain.GetTransform().Position().y, lastPlainY - (Clock() - lastClock) * kSpeed, kHeightSlack);
        lastPlainY = plain.GetTransform().Position().y;
        lastClock = Clock();
        // The set stays near 0: within a minute of clock of its base.
        ASSERT_LE(std::abs(collection->GetTransform().Position().y), EatableCollection::rebaseSeconds * kSpeed + 1);
        for (EatableObject* note : FieldNotes()) {
            const double ms = note->GetNoteData().timeSinceMidiPlayed;
            // Past its time a note may have begun its own fall, so the clock no longer gives its
            // height.
            if (Clock() > ms / 1000.0) continue;
            ASSERT_NEAR(PositionOf(*note).y, ClockHeight(ms), kHeightSlack)
                << "note " << note->GetNoteData().index << " at clock " << Clock();
        }
    }
    EXPECT_GT(collection->BaseClock(), 60.0) << "re-based once the clock ran a minute past the base";
    // Re-basing must come promptly, so the new base lies less than two frames above 60.
    EXPECT_LT(collection->BaseClock(), 60.0 + 2 * kFrame);
    // Notes 2 and 3 being on the field shows that the loop really had later notes to check around
    // the re-basing.
    ASSERT_NE(FieldNote(2), nullptr);
    ASSERT_NE(FieldNote(3), nullptr);
    EXPECT_EQ(EatableMove::resync_count, 0.0f);
}

// A stand-in for a cat's mouth: eats every note that enters it.
class MouthProbe : public Component {
public:
    int eaten = 0;

protected:
    void OnTriggerEnter2D(Collider2D& other) override {
        auto* note = other.GetGameObject().GetComponent<EatableObject>();
        // Colliders that are no note, and notes that are switched off, do not count as eaten.
        if (!note || !note->IsActive()) return;
        ++eaten;
        note->OnCollidingWithCat(nullptr);
    }
};

TEST_F(FieldLifecycleTest, ANoteCarriedPastTheMouthAndTheFloorByAHitchIsEatenNotMissed) {
    options.fullBottom = true;
    ASSERT_NO_FATAL_FAILURE(StartWithChart({Short(2000, kF8), Short(9000)}));
    GameObject& mouthObject = host->GetEngine().GetWorld().CreateObject("Mouth");
    mouthObject.GetTransform().SetPosition({-3.45f, kSyncY});
    mouthObject.AddComponent<Collider2D>(Vec2{0.64f, 0.44f});
    MouthProbe& mouth = mouthObject.AddComponent<MouthProbe>();
    const std::string path = folder.File("trace.jsonl");
    ASSERT_TRUE(GameTrace::Open(path));
    ASSERT_NO_FATAL_FAILURE(StartPlaying());
    ASSERT_TRUE(StepUntil([&] { return Clock() >= 1.85; }));
    // The mouth reaches 0.22 above the line, half its height of 0.44, and the note 0.35 below its
    // centre. With 0.1 to spare they do not touch yet.
    ASSERT_GT(PositionOf(*FieldNote(0)).y, kSyncY + 0.22f + 0.35f + 0.1f) << "clear of the mouth";
    ASSERT_EQ(mouth.eaten, 0);
    // One 250 ms frame: from above the mouth to below the floor line.
    Step(0.25);
    ASSERT_NE(FieldNote(0), nullptr);
    ASSERT_LT(PositionOf(*FieldNote(0)).y, EatableObject::floorLineY);
    // Gives both the mouth and the floor time to act, so a late miss would show up in the trace
    // too.
    StepFor(0.1);
    GameTrace::Close();
    EXPECT_EQ(mouth.eaten, 1);
    EXPECT_EQ(ScoresManager::Instance()->Score(), 1);
    EXPECT_EQ(TraceLines(path, "missed").size(), 0u);
    EXPECT_EQ(TraceLines(path, "eaten").size(), 1u);
}

TEST_F(FieldLifecycleTest, WithoutAMouthTheSameNoteIsMissedOnceTheFloorHasSeenIt) {
    options.fullBottom = true;
    ASSERT_NO_FATAL_FAILURE(StartWithChart({Short(2000, kF8), Short(9000)}));
    const std::string path = folder.File("trace.jsonl");
    ASSERT_TRUE(GameTrace::Open(path));
    ASSERT_NO_FATAL_FAILURE(StartPlaying());
    ASSERT_TRUE(StepUntil([&] { return Clock() >= 1.85; }));
    Step(0.25);
    EXPECT_TRUE(TraceLines(path, "missed").empty()) << "not in the frame that carried it there";
    // The miss comes one frame after the note got below the floor. That delay lets a mouth passed
    // in the same long frame eat the note first, as in the test above.
    Step(kFrame);
    GameTrace::Close();
    const auto missed = TraceLines(path, "missed");
    ASSERT_EQ(missed.size(), 1u);
    EXPECT_EQ(missed[0].at("index"), 0);
    EXPECT_EQ(FieldNote(0), nullptr);
}

TEST_F(FieldLifecycleTest, EatenAndMissedNotesAreTracedOnce) {
    options.fullBottom = true;
    ASSERT_NO_FATAL_FAILURE(StartWithChart({Short(1000, kF8), Short(1500, kC8), Short(9000)}));
    const std::string path = folder.File("trace.jsonl");
    ASSERT_TRUE(GameTrace::Open(path));
    ASSERT_NO_FATAL_FAILURE(StartPlaying());
    ASSERT_TRUE(StepUntil([&] { return Clock() >= 0.9; }));
    FieldNote(0)->OnCollidingWithCat(nullptr);
    // Read before the next step moves the clock, so it is the value the eaten line should carry.
    const double eatenAt = collection->PlacedClock();
    // Note 1 passes the line and falls to the floor, with nobody to eat it.
    StepFor(1.5);
    GameTrace::Close();

    const auto eaten = TraceLines(path, "eaten");
    ASSERT_EQ(eaten.size(), 1u);
    EXPECT_EQ(eaten[0].at("index"), 0);
    EXPECT_EQ(eaten[0].at("noteMs"), 1000.0);
    // No cat was passed to the note, so this name does not come from the argument.
    EXPECT_EQ(eaten[0].at("cat"), "left");
    EXPECT_EQ(eaten[0].at("score"), 1);
    EXPECT_DOUBLE_EQ(eaten[0].at("clock").get<double>(), eatenAt);

    const auto missed = TraceLines(path, "missed");
    ASSERT_EQ(missed.size(), 1u);
    EXPECT_EQ(missed[0].at("index"), 1);
    EXPECT_EQ(missed[0].at("noteMs"), 1500.0);
    EXPECT_GT(missed[0].at("clock").get<double>(), 1.5);
    EXPECT_EQ(FieldNote(1), nullptr) << "the floor took it off the field";

    // One line per note event, never one per frame.
    const auto crossings = TraceLines(path, "syncbar");
    ASSERT_EQ(crossings.size(), 1u) << "note 0 was eaten before the line, note 2 is far off";
    EXPECT_EQ(crossings[0].at("index"), 1);
}

}  // namespace
}  // namespace mivo::notefield_test
