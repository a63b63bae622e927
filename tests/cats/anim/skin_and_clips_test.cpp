// Skins from the character list, the scene controller's SetCharacter, and the
// still art's clips: poses over time and the checks of their file.
#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include "anim_fakes.h"
#include "cats/anim/cat_character_choice.h"
#include "cats/anim/cat_skin_setup.h"
#include "cats/anim/character_animation.h"
#include "cats/anim/still_cat_clips.h"
#include "platform/resources/resources.h"

namespace mivo::anim_test {
namespace {

// Wires a skin setup on the cat to a CharacterAnimation whose skeleton records the skin. No
// character list is created, so a plain Wake and Frame logs the missing-list error; tests that
// count their own errors clear the log first.
class Skins : public CatFixture {
protected:
    void SetUp() override {
        CatFixture::SetUp();
        anim = &body->AddComponent<CharacterAnimation>();
        anim->bodySkeleton = &skeleton;
        setup = &cat->AddComponent<CatSkinSetup>();
        setup->character = anim;
        effect = &engine->GetWorld().CreateObject("SpawnVfx", cat);
        setup->spawnVfx = effect;
    }
    int Errors() const { return static_cast<int>(log.Count(LogSeverity::Error)); }

    RecordingSkeleton skeleton;
    CharacterAnimation* anim = nullptr;
    CatSkinSetup* setup = nullptr;
    GameObject* effect = nullptr;
};

// The two sides get different skins, so taking the wrong side's would show. The effect must still
// be active after this one frame, as a restart would have switched it off.
TEST_F(Skins, TheFirstFrameTakesTheSidesCurrentCharacterWithoutTheEffect) {
    GameObject& list = engine->GetWorld().CreateObject("Characters");
    auto& choice = list.AddComponent<CatCharacterChoice>();
    choice.leftSkin = "ginger";
    choice.rightSkin = "classic";
    Wake();
    Frame();
    EXPECT_EQ(skeleton.skin, "ginger") << "the left cat's";
    EXPECT_TRUE(effect->ActiveSelf());
    EXPECT_EQ(Errors(), 0);
}

TEST_F(Skins, NoCharacterListKeepsTheSkinWithOneError) {
    Wake();
    Frame();
    // A second frame, to show that the failed lookup is not reported again.
    Frame();
    EXPECT_EQ(skeleton.skin, "classic");
    EXPECT_EQ(Errors(), 1);
    EXPECT_TRUE(log.Contains("no character list"));
}

TEST_F(Skins, AnUnknownSkinKeepsTheOldOneWithOneError) {
    Wake();
    Frame();
    // Drops the start-up error about the missing list, so the count below belongs to the skin
    // calls.
    log.Clear();
    EXPECT_TRUE(setup->SetCatSkin(CatSkin{"ginger"}, true));
    EXPECT_FALSE(setup->SetCatSkin(CatSkin{"tiger"}, false));
    EXPECT_EQ(skeleton.skin, "ginger");
    // The component's stored skin must agree with the skeleton's: a refused skin may not be
    // recorded as the current one.
    EXPECT_EQ(anim->CatSkinData().id, "ginger");
    EXPECT_EQ(Errors(), 1);
    EXPECT_TRUE(effect->ActiveSelf()) << "no appearance effect for a skin that was not set";
}

// The second argument of SetCatSkin decides about the effect: false restarts it by switching the
// object off and on, true leaves it alone.
TEST_F(Skins, AChangedSkinRestartsTheAppearanceEffectNextFrame) {
    Wake();
    Frame();
    ASSERT_TRUE(setup->SetCatSkin(CatSkin{"ginger"}, false));
    EXPECT_FALSE(effect->ActiveSelf()) << "off at once";
    // Two frames pass before the check, so it does not pin down which of them switches the effect
    // on.
    Frame();
    Frame();
    EXPECT_TRUE(effect->ActiveSelf()) << "and on again from its start";
    ASSERT_TRUE(setup->SetCatSkin(CatSkin{"classic"}, true));
    EXPECT_TRUE(effect->ActiveSelf()) << "restoring a tried-on skin plays no effect";
}

// The link is removed before Wake, so both the first frame and the direct call must cope with
// null. The log is cleared in between to count the error of the direct call alone.
TEST_F(Skins, WithoutABodyAnimationNothingIsDereferenced) {
    setup->character = nullptr;
    Wake();
    Frame();
    log.Clear();
    EXPECT_FALSE(setup->SetCatSkin(CatSkin{"ginger"}, false));
    EXPECT_EQ(Errors(), 1);
    EXPECT_TRUE(log.Contains("no skeletal animation component"));
}

// --- Still clips ---------------------------------------------------------------------

StillClip Clip() {
    StillClip clip;
    clip.duration = 1;
    // An empty part name keeps the part from the key before: the eyes stay open at 0.5, and the
    // mouth stays closed at 1.0.
    clip.keys = {{0.0f, "eyes_open", "mouth_open", 0.0f, 0.0f, 0.0f},
                 {0.5f, "", "mouth_closed", 0.2f, 0.1f, 10.0f},
                 {1.0f, "eyes_closed", "", 0.0f, 0.0f, 0.0f}};
    return clip;
}

struct PoseCase {
    float time;
    const char* eyes;
    const char* mouth;
    float lift;
    float tilt;
};

class StillPoses : public ::testing::TestWithParam<PoseCase> {};

// Numbers blend linearly between neighbouring keys while parts switch only when a key is reached.
// At 0.25, half way to the second key, lift is 0.1 and tilt 5, but the mouth is still open.
TEST_P(StillPoses, PartsHoldAndNumbersBlend) {
    const PoseCase c = GetParam();
    const StillPose pose = PoseAt(Clip(), c.time);
    EXPECT_EQ(pose.eyes, c.eyes);
    EXPECT_EQ(pose.mouth, c.mouth);
    EXPECT_NEAR(pose.lift, c.lift, 1e-6f);
    EXPECT_NEAR(pose.tilt, c.tilt, 1e-5f);
}

// A time exactly on a key, such as 0.5, already takes that key's parts. Time 2.0 lies past the
// clip's length of 1 and holds the last pose.
INSTANTIATE_TEST_SUITE_P(StillCatClips, StillPoses,
                         ::testing::Values(PoseCase{0.0f, "eyes_open", "mouth_open", 0.0f, 0.0f},
                                           PoseCase{0.25f, "eyes_open", "mouth_open", 0.1f, 5.0f},
                                           PoseCase{0.5f, "eyes_open", "mouth_closed", 0.2f, 10.0f},
                                           PoseCase{0.75f, "eyes_open", "mouth_closed", 0.1f, 5.0f},
                                           PoseCase{1.0f, "eyes_closed", "mouth_closed", 0.0f, 0.0f},
                                           PoseCase{2.0f, "eyes_closed", "mouth_closed", 0.0f, 0.0f}));

// The text mixes good entries with nine bad ones: the bite, a key without a time, the key 3, the
// clips "broken" and "words", the skins "bad" and "x", the action 4 and the number for
// animEatShot.
TEST(StillCatClipsFile, EachBadFieldIsOneWarningAndTheRestIsKept) {
    test_support::ResetGameStatics();
    ScopedLogCapture log;
    const nlohmann::json file = nlohmann::json::parse(R"({
      "clips": {
        "idle": {"duration": 2, "keys": [{"t": 0, "eyes": "eyes_open"}]},
        "eat": {"duration": 0.4, "bite": 0.9, "keys": [{"t": 0.1}, {"eyes": "x"}, 3]},
        "broken": {"duration": -1},
        "words": "no"
      },
      "skins": [{"id": "ginger", "tint": "#ffc98f"}, {"id": "bad", "tint": "orange"}, {"id": "x"}],
      "animations": {"animIdleStart": "idle", "animIdleActions": ["groom", 4], "animEatShot": 7}
    })");
    const StillCatClips clips = ReadStillCatClips(file, "clips.json");
    EXPECT_NE(clips.Find("idle"), nullptr);
    ASSERT_NE(clips.Find("eat"), nullptr);
    EXPECT_EQ(clips.Find("eat")->bite, 0) << "a bite past the clip's end";
    // Only the key with a time survives; the one without "t" and the plain number are dropped, and
    // the clip itself is kept.
    EXPECT_EQ(clips.Find("eat")->keys.size(), 1u);
    EXPECT_EQ(clips.Find("broken"), nullptr);
    EXPECT_EQ(clips.Find("words"), nullptr);
    ASSERT_EQ(clips.skins.size(), 1u);
    EXPECT_NE(clips.SkinTint("ginger"), nullptr);
    EXPECT_EQ(clips.SkinTint("bad"), nullptr);
    EXPECT_EQ(clips.names.animIdleStart, "idle");
    EXPECT_THAT(clips.names.animIdleActions, ::testing::ElementsAre("groom"));
    EXPECT_EQ(clips.names.animEatShot, "");
    for (const std::string& line : log.Lines()) EXPECT_THAT(line, ::testing::HasSubstr("clips.json")) << line;
    // Equal counts mean that nothing other than warnings was logged.
    EXPECT_EQ(log.Count(LogSeverity::Warning), log.Lines().size());
    EXPECT_GE(log.Lines().size(), 9u);
}

// Reads the real asset directory instead of inline text, so a clip renamed or removed in the data
// without its animation name fails here.
TEST(StillCatClipsFile, ThePackagedClipsNameEveryAnimationTheCatPlays) {
    test_support::ResetGameStatics();
    ScopedLogCapture log;
    Resources resources(MIVO_TEST_ASSET_DIR);
    const StillCatClips clips = LoadStillCatClips(resources);
    const CatAnimationNames& n = clips.names;
    for (const std::string* name : {&n.animIdleStart, &n.animIdlePlaying, &n.animEatShot, &n.animEatLongBegin,
                                    &n.animEatLongLoop, &n.animEatLongEnd, &n.animMissedObject, &n.animLose,
                                    &n.animVictory, &n.animLoading}) {
        EXPECT_NE(clips.Find(*name), nullptr) << "'" << *name << "'";
    }
    for (const std::string& action : n.animIdleActions) EXPECT_NE(clips.Find(action), nullptr) << action;
    // Guards the dereference in the next check.
    ASSERT_NE(clips.Find(n.animEatShot), nullptr);
    EXPECT_GT(clips.Find(n.animEatShot)->bite, 0) << "the eat has a bite to time";
    EXPECT_GE(clips.skins.size(), 8u);
    // front() is safe to write here because the streamed message is evaluated only on failure,
    // when there is at least one line.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
}

}  // namespace
}  // namespace mivo::anim_test
