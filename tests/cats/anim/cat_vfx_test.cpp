// The eat effects: which template a note takes, the effects coming on the beat,
// stopping with play, and the pool that keeps the object count flat.
#include <gmock/gmock.h>

#include "anim_fakes.h"
#include "cats/anim/cat_vfx.h"
#include "cats/anim/eat_effect_templates.h"
#include "cats/anim/random_text.h"
#include "chart/gameplay_scene_tester_setting.h"
#include "notefield/eatable_object.h"
#include "platform/render/particle_system.h"
#include "platform/render/text_renderer.h"

namespace mivo::anim_test {
namespace {

using ThemeColor = GameplaySceneTesterSetting::ThemeColor;

// Two entries a list, brown at index 0 and pink at index 1, each named after its list and colour
// so that a test can tell which one was chosen.
EatEffectTemplates Named() {
    EatEffectTemplates t;
    auto named = [](const char* name) {
        EatEffect e;
        e.name = name;
        return e;
    };
    t.EatVFXShot = {named("shot brown"), named("shot pink")};
    t.EatVFXStrong = {named("strong brown"), named("strong pink")};
    t.EatVFXLong = {named("long brown"), named("long pink")};
    // The long effects loop, so they are still playing when a test looks 1.5 s later; the short
    // ones keep the default.
    for (EatEffect& stream : t.EatVFXLong) {
        stream.loop = true;
        stream.rate = 30;
    }
    return t;
}

struct TemplateCase {
    bool isLong;
    int velocity;
    int colour;
    const char* expected;
};

class EatEffectChoice : public ::testing::TestWithParam<TemplateCase> {};

TEST_P(EatEffectChoice, VelocityBandAndColourPickTheTemplate) {
    const TemplateCase c = GetParam();
    const EatEffectTemplates templates = Named();
    const EatEffect* chosen = templates.Choose(c.isLong, c.velocity, c.colour);
    // Asserted rather than expected, because the next line dereferences the pointer.
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->name, c.expected);
}

// 103 / 128 >= 0.8 is the strong band; 102 / 128 is not. A long note takes the
// long template whatever its velocity.
INSTANTIATE_TEST_SUITE_P(CatVFX, EatEffectChoice,
                         ::testing::Values(TemplateCase{false, 31, 0, "shot brown"},
                                           TemplateCase{false, 32, 1, "shot pink"},
                                           TemplateCase{false, 102, 0, "shot brown"},
                                           TemplateCase{false, 102, 1, "shot pink"},
                                           TemplateCase{false, 103, 0, "strong brown"},
                                           TemplateCase{false, 103, 1, "strong pink"},
                                           TemplateCase{false, 127, 1, "strong pink"},
                                           TemplateCase{true, 31, 0, "long brown"},
                                           TemplateCase{true, 127, 1, "long pink"},
                                           TemplateCase{false, 64, 7, "shot brown"}));  // past the list: the first

// A colour past the end falls back to the first entry, but an empty list has no first entry. The
// result is then null, for short and long notes alike, and callers must check for it.
TEST(CatVFXTemplates, AnEmptyListGivesNoEffect) {
    EatEffectTemplates templates;
    EXPECT_EQ(templates.Choose(false, 64, 0), nullptr);
    EXPECT_EQ(templates.Choose(true, 64, 1), nullptr);
}


// Adds the effect component and its collaborators to the still inactive cat, and reads the effects
// back as real particle systems under the holder.
class EatEffects : public CatFixture {
protected:
    void SetUp() override {
        CatFixture::SetUp();
        World& world = engine->GetWorld();
        GameObject& tuningObject = world.CreateObject("Tuning");
        tuning = &tuningObject.AddComponent<GameplaySceneTesterSetting>();
        holder = &world.CreateObject("EatVfx", cat);
        GameObject& wordObject = world.CreateObject("Praise", cat);
        // The text sits on a child of the object that carries RandomText. Tests ask for
        // ActiveInHierarchy on the child, so hiding either object counts as hiding the word.
        GameObject& textObject = world.CreateObject("Word", &wordObject);
        word = &textObject.AddComponent<TextRenderer>();
        praise = &wordObject.AddComponent<RandomText>();
        praise->text = word;
        vfx = &cat->AddComponent<CatVFX>();
        vfx->catMovement = movement;
        vfx->vfxHolder = holder;
        vfx->textFx = praise;
        vfx->templates = Named();
    }
    // Makes a new note for the left cat, with no chart time unless the test sets one. The note
    // stays in the world until the test destroys it.
    TestNote& Note(int velocity, bool isLong = false) {
        GameObject& object = engine->GetWorld().CreateObject("Note");
        TestNote& note = object.AddComponent<TestNote>();
        note.isLong = isLong;
        note.Set(velocity, EatableObject::CatIndex::Left);
        return note;
    }
    // Lists idle effects as well as playing ones, so its size is not the number playing. It looks
    // under the fixture's holder, whatever vfxHolder points to.
    std::vector<ParticleSystem*> Effects() const {
        std::vector<ParticleSystem*> out;
        for (Transform* child : holder->GetTransform().Children()) {
            if (auto* p = child->Owner().GetComponent<ParticleSystem>()) out.push_back(p);
        }
        return out;
    }
    // An effect that was stopped is not counted even while its last particles are still alive.
    int Playing() const {
        int n = 0;
        for (ParticleSystem* p : Effects()) n += p->IsPlaying() ? 1 : 0;
        return n;
    }

    GameplaySceneTesterSetting* tuning = nullptr;
    GameObject* holder = nullptr;
    TextRenderer* word = nullptr;
    RandomText* praise = nullptr;
    CatVFX* vfx = nullptr;
};

TEST_F(EatEffects, AShortNoteBurstsAtTheMouthAndPraises) {
    Wake();
    Frame();
    TestNote& note = Note(64);
    vfx->OnEatingStarted(note, {-2.5f, -3.0f});  // no note set: no clock, the burst is due now
    // Asserted because the lines below index the first effect.
    ASSERT_EQ(Effects().size(), 1u);
    EXPECT_TRUE(Effects()[0]->IsPlaying());
    EXPECT_EQ(Effects()[0]->GetTransform().Position(), (Vec2{-2.5f, -3.0f}));
    EXPECT_TRUE(word->GetGameObject().ActiveInHierarchy());
    EXPECT_THAT(praise->words, ::testing::Contains(word->text));
}

// The colour is worked out from isLeft at the time of the call, so flipping the flag lets one cat
// cover both sides.
TEST_F(EatEffects, EachCatTakesItsOwnObjectColour) {
    Wake();
    Frame();
    // The right cat of a field whose right colour is pink.
    movement->isLeft = false;
    EXPECT_EQ(vfx->ObjectColour(), static_cast<int>(tuning->RightObjectColor()));
    movement->isLeft = true;
    EXPECT_EQ(vfx->ObjectColour(), static_cast<int>(tuning->LeftObjectColor()));
}

// The mouth takes a note 50 ms before its beat; the burst and the word come in the
// frame whose clock is nearest the beat. Table: (clock at contact - beat) in ms.
class BeatTable : public EatEffects, public ::testing::WithParamInterface<double> {};

TEST_P(BeatTable, TheBurstComesInTheFrameNearestTheBeat) {
    double clock = 10.0;
    // The clock moves only when the loop below adds to it, so the time of each frame is known
    // exactly.
    vfx->songClock = [&clock]() -> std::optional<double> { return clock; };
    Wake();
    Frame();
    TestNote& note = Note(64);
    // The parameter is clock minus beat, so dividing by -1000 turns the sign round: -50 puts the
    // beat at 10.05 s, still ahead, and 20 puts it at 9.98 s, already past.
    const double beat = 10.0 + GetParam() / -1000.0;
    note.SetChartMs(beat * 1000.0);
    vfx->OnEatingStarted(note, {0, 0});
    double shownAt = -1;
    // Twenty frames are a third of a second, well beyond the longest lead of 50 ms, so a burst
    // that never comes ends the loop with shownAt still -1.
    for (int frame = 0; frame < 20 && shownAt < 0; ++frame) {
        // Looks before moving the clock, so clock still holds the value the last frame ran with.
        // The first pass sees what OnEatingStarted itself did, before a further frame.
        if (Playing() > 0) shownAt = clock;
        clock += kFrame;
        Frame();
    }
    ASSERT_GE(shownAt, 0) << "the burst came";
    if (beat < 10.0) {
        EXPECT_DOUBLE_EQ(shownAt, 10.0) << "a note past its beat bursts at once";
    } else {
        // Half a frame is 8.33 ms, the closest that 60 frames a second can promise; the 1e-6
        // covers rounding from adding kFrame repeatedly.
        EXPECT_LE(std::abs(shownAt - beat), kFrame / 2 + 1e-6) << "shown at " << shownAt << " for a beat at " << beat;
    }
    EXPECT_EQ(vfx->PendingCount(), 0);
}

// At -8 the beat is 10.008 s: contact at 10.0 is 8 ms off and the next frame 8.67 ms off, so only
// a burst at contact passes. At -37 the beat is 10.037 s and the third frame after the start,
// counting contact as the first, fits at 10.0333 s.
INSTANTIATE_TEST_SUITE_P(CatVFX, BeatTable, ::testing::Values(-50.0, -46.0, -37.0, -8.0, 0.0, 20.0));

TEST_F(EatEffects, ALongNoteStreamsUntilItIsFinished) {
    Wake();
    Frame();
    TestNote& candy = Note(64, true);
    vfx->OnEatingStarted(candy, {0, 0});
    EXPECT_EQ(vfx->RunningLongEffects(), 1);
    EXPECT_TRUE(Effects()[0]->loop);
    Run(1.5);
    EXPECT_TRUE(Effects()[0]->IsPlaying()) << "streams for as long as the candy is eaten";
    vfx->OnEatingFinished(candy);
    EXPECT_EQ(vfx->RunningLongEffects(), 0);
    EXPECT_FALSE(Effects()[0]->IsPlaying());
    // No frame runs between finishing and this check, so the particles already emitted must still
    // be there: finishing ends the stream without wiping it.
    EXPECT_GT(Effects()[0]->ParticleCount(), 0) << "its particles run out by themselves";
}

struct StopCase {
    GameState state;
    bool stops;
};

class StopTable : public EatEffects, public ::testing::WithParamInterface<StopCase> {};

// Starts one stream and one strong burst (110 / 128 is about 0.86), so that a state has both kinds
// to stop.
TEST_P(StopTable, PlayStoppingStopsTheEffectsAndHidesTheWord) {
    Wake();
    Frame();
    TestNote& candy = Note(64, true);
    vfx->OnEatingStarted(candy, {0, 0});
    vfx->OnEatingStarted(Note(110), {0, 0});
    Enter(GetParam().state);
    // Comparing two truth values checks both directions: a stopping state must leave nothing
    // playing, the others at least one effect.
    EXPECT_EQ(Playing() == 0, GetParam().stops);
    EXPECT_EQ(!word->GetGameObject().ActiveInHierarchy(), GetParam().stops);
}

INSTANTIATE_TEST_SUITE_P(CatVFX, StopTable,
                         ::testing::Values(StopCase{GameState::Complete, true}, StopCase{GameState::Paused, true},
                                           StopCase{GameState::Missed, true}, StopCase{GameState::ShowRevive, true},
                                           StopCase{GameState::Playing, false}, StopCase{GameState::Home, false}));

// The effect is still made without a holder and must survive the pause. EffectObjectCount is asked
// because Effects lists only the holder's children.
TEST_F(EatEffects, WithoutAHolderStoppingDoesNothing) {
    vfx->vfxHolder = nullptr;
    Wake();
    Frame();
    vfx->OnEatingStarted(Note(64), {0, 0});
    Enter(GameState::Paused);
    EXPECT_EQ(vfx->EffectObjectCount(), 1);
}

// The first song fills the pool and sets the baseline; the 199 after it must add nothing. A song
// is 270 frames, so the test runs 54,000.
TEST_F(EatEffects, TwoHundredSongsLeaveTheObjectCountFlat) {
    Wake();
    Frame();
    auto song = [&] {
        Enter(GameState::Playing);
        for (int beat = 0; beat < 12; ++beat) {
            // Beats 0, 3, 6 and 9 are strong (120 / 128 is about 0.94) and the other eight are not
            // (60 / 128 is about 0.47), so both short templates are reused.
            TestNote& note = Note(beat % 3 == 0 ? 120 : 60);
            vfx->OnEatingStarted(note, {0, 0});
            // Destroyed right after contact, so the effect has to go on without its note, and the
            // notes do not add to the object count.
            note.GetGameObject().GetWorld().Destroy(note.GetGameObject());
            Run(0.25);
        }
        TestNote& candy = Note(60, true);
        vfx->OnEatingStarted(candy, {0, 0});
        Run(0.5);
        vfx->OnEatingFinished(candy);
        candy.GetGameObject().GetWorld().Destroy(candy.GetGameObject());
        Enter(GameState::Complete);
        Run(1.0);  // every particle has run out
    };
    song();
    const int effects = vfx->EffectObjectCount();
    const std::size_t objects = engine->GetWorld().ObjectCount();
    for (int i = 0; i < 199; ++i) song();
    EXPECT_EQ(vfx->EffectObjectCount(), effects);
    EXPECT_EQ(engine->GetWorld().ObjectCount(), objects);
    // The equality checks would also pass with a large but constant pool, so its size is bounded
    // as well.
    EXPECT_LE(effects, 4) << "a few effects at a time, reused";
}

}  // namespace
}  // namespace mivo::anim_test
