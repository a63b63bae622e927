// The cats as they ship: the skeleton, its animators, the rig's scene values and
// the character list, read from the packaged asset folder with the game's own
// loaders and posed with the game's own runtime.
//
// These files are made by tools/art/make_cat_art.py; a test failing here means a
// file the game would refuse, a name a cat component asks for that the content
// lacks, a character that would show a hole or another character's coat, or a
// pose that throws a part off the cat.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/anim/animation_state.h"
#include "platform/anim/animator.h"
#include "platform/anim/animator_loader.h"
#include "platform/anim/skeleton.h"
#include "platform/anim/skeleton_loader.h"
#include "platform/log/platform_log.h"
#include "platform/resources/picture_size.h"
#include "platform/resources/resources.h"

namespace mivo {
namespace {

// The time step, in seconds, with which the tests below advance animations; a clip is played
// through in steps of this size and not jumped to its end.
constexpr float kFrame = 1.0f / 60.0f;
// Pixels of the cat's 256 x 320 sheet per skeleton unit (the cat is 1.6 units wide).
constexpr float kPixelsPerUnit = 160.0f;

// The rig file keeps each cat's own values under these keys, so they serve both as indices into
// the JSON and as labels in failure messages.
const char* const kSides[] = {"left", "right"};

// Loads the rig, the character list and the skeleton once for the suite. The helpers then derive
// what several tests need from that shared data: the animator files, the attachments ever shown,
// and a skeleton posed at a given time. Animators and poses are made anew by each test, so playing
// one leaves the shared data as it was.
class CatArt : public testing::Test {
protected:
    static void SetUpTestSuite() {
        resources = new Resources(MIVO_TEST_ASSET_DIR);
        ScopedLogCapture log;  // loading problems are asserted on in the tests below
        rig = resources->LoadJson("art/cats/cat_rig").value_or(nlohmann::json());
        characters = resources->LoadJson("Json/CharacterData").value_or(nlohmann::json());
        // On failure the skeleton stays null and the reason is kept in skeletonError. The tests
        // that look into the skeleton or pose it therefore assert on the pointer first.
        skeleton = LoadSkeletonFile(*resources, rig.value("skeleton", "art/cats/skeleton"), &skeletonError);
    }
    static void TearDownTestSuite() {
        delete resources;
        resources = nullptr;
        skeleton.reset();
    }

    static std::shared_ptr<const AnimatorData> LoadAnimator(const std::string& name) {
        std::string error;
        auto data = LoadAnimatorFile(*resources, name, &error);
        // Reports the loader's reason without stopping, and the null pointer is still returned, so
        // each caller has to check the result before using it.
        EXPECT_TRUE(data) << name << ": " << error;
        return data;
    }

    // Every animator file the rig names, by its role.
    static std::map<std::string, std::string> AnimatorFiles() {
        std::map<std::string, std::string> files;
        for (const char* role : {"bodyAnimator", "tailAnimator", "blinkAnimator", "shadowAnimator"}) {
            files[role] = rig.value(role, "");
        }
        // Faces have an animator for each side while the other roles share one between the cats,
        // which makes six entries, with the last two keyed "face left" and "face right".
        for (const char* side : kSides) files[std::string("face ") + side] = rig[side].value("faceAnimator", "");
        return files;
    }

    // Attachment names each slot is ever asked to show: the setup pose and every key.
    static std::map<int, std::set<std::string>> ShownAttachments() {
        std::map<int, std::set<std::string>> shown;
        for (int i = 0; i < static_cast<int>(skeleton->slots.size()); ++i) {
            // An empty attachment name means that the slot shows nothing, so it asks no skin for a
            // picture and is left out.
            if (!skeleton->slots[i].attachment.empty()) shown[i].insert(skeleton->slots[i].attachment);
        }
        for (const AnimationData& animation : skeleton->animations) {
            for (const SlotChannels& channel : animation.slots) {
                for (const auto& key : channel.attachment) {
                    if (!key.value.empty()) shown[channel.slot].insert(key.value);
                }
            }
        }
        return shown;
    }

    static Vec2 BoneAt(const Skeleton& posed, const char* bone) {
        const Bone* b = posed.FindBone(bone);
        EXPECT_NE(b, nullptr) << bone;
        // A missing bone fails the test but gives a default position, so the rest of the pose can
        // still be checked without reading through a null pointer.
        return b ? Vec2{b->world.tx, b->world.ty} : Vec2{};
    }

    // `animation` on track 0 after `seconds` of frames, under `skin`.
    static Skeleton PoseAt(const std::string& animation, float seconds, const std::string& skin = "") {
        Skeleton posed(skeleton);
        if (!skin.empty()) posed.SetSkin(skin);
        AnimationState state(skeleton);
        state.SetAnimation(0, animation, true);
        // The last step is cut short to land on the requested time: 0.36 s is 21 full frames, 0.35
        // s, and then 0.01 s. The small tolerance keeps rounding from adding a sliver of a step at
        // the end, and for 0 seconds the loop does not run, so the clip's first moment is posed.
        for (float t = 0; t < seconds - 1e-6f; t += kFrame) state.Update(std::min(kFrame, seconds - t));
        state.Apply(posed);
        return posed;
    }

    static inline Resources* resources = nullptr;
    static inline nlohmann::json rig;
    static inline nlohmann::json characters;
    static inline std::shared_ptr<const SkeletonData> skeleton;
    static inline std::string skeletonError;
};

TEST_F(CatArt, EveryCatFileLoadsAndEveryAnimatorStateHasItsClip) {
    ASSERT_TRUE(skeleton) << skeletonError;
    ASSERT_TRUE(rig.is_object()) << "art/cats/cat_rig is missing or not JSON";
    for (const auto& [role, file] : AnimatorFiles()) {
        SCOPED_TRACE(role);
        ASSERT_FALSE(file.empty()) << "the rig names no file";
        auto data = LoadAnimator(file);
        ASSERT_TRUE(data);
        AnimationState state(skeleton);
        // The capture opens before the animator is built, so that complaints from its construction
        // count as well as those from its first update.
        ScopedLogCapture log;
        Animator animator(data, state);
        animator.Update();
        EXPECT_EQ(log.Count(LogSeverity::Warning) + log.Count(LogSeverity::Error), 0u)
            << (log.Lines().empty() ? "" : log.Lines()[0]);
    }
}

TEST_F(CatArt, EveryAnimationEachCatPlaysIsInTheSkeleton) {
    ASSERT_TRUE(skeleton) << skeletonError;
    // These are field names in the rig and not clip names; the clip each one names is looked up
    // per side.
    const char* const single[] = {"animIdleStart", "animIdlePlaying", "animEatShot", "animEatLongBegin",
                                  "animEatLongLoop", "animEatLongEnd", "animMissedObject", "animLose",
                                  "animVictory", "animLoading", "animTail", "loopClipname"};
    for (const char* side : kSides) {
        const nlohmann::json& values = rig[side];
        for (const char* field : single) {
            const std::string name = values.value(field, "");
            // A name has to lead to a clip with a length above zero, so a clip that exists but has
            // no length fails here too.
            EXPECT_GT(skeleton->AnimationDuration(name), 0.0f) << side << " " << field << " = '" << name << "'";
        }
        const auto actions = values.value("animIdleActions", std::vector<std::string>{});
        EXPECT_GE(actions.size(), 2u) << side;
        for (const std::string& name : actions) EXPECT_GT(skeleton->AnimationDuration(name), 0.0f) << side << " " << name;
        const int start = values.value("startAction", -1);
        // startAction is an index into the side's own animIdleActions: with two actions, 0 and 1
        // pass and 2 fails. The default of -1 makes a missing field fail.
        EXPECT_TRUE(start >= 0 && start < static_cast<int>(actions.size())) << side << " startAction " << start;
    }
    // The shop's previews idle with the same clips.
    for (const char* field : {"animIdle", "animTail"}) {
        const std::string name = rig["shop"].value(field, "");
        EXPECT_GT(skeleton->AnimationDuration(name), 0.0f) << "shop " << field << " = '" << name << "'";
    }
    const auto shopActions = rig["shop"].value("animIdleActions", std::vector<std::string>{});
    EXPECT_FALSE(shopActions.empty());
    for (const std::string& name : shopActions) EXPECT_GT(skeleton->AnimationDuration(name), 0.0f) << "shop " << name;
    // Both cats idle, but not through the same action at the same moment.
    EXPECT_NE(rig["left"].value("startAction", -1), rig["right"].value("startAction", -1));
    // Both sides default to false, so the rig has to flip exactly one of the two cats; leaving the
    // field out on both sides fails.
    EXPECT_NE(rig["left"].value("flipX", false), rig["right"].value("flipX", false));
}

// A parameter a cat sets by name, with the kind it is set as. Finding the name is not enough: a
// trigger that the file declares as a bool would be found and would still be the wrong thing to
// set.
struct NamedParameter {
    const char* name;
    ParameterKind kind;
};

TEST_F(CatArt, TheStateMachinesKnowEveryNameTheCatsAskFor) {
    const NamedParameter body[] = {
        {"Idle_Start", ParameterKind::Trigger},      {"RandomTriggerToLiemChanLauMat", ParameterKind::Trigger},
        {"Idle_Playing", ParameterKind::Trigger},    {"EatShort", ParameterKind::Trigger},
        {"Missed_Object", ParameterKind::Trigger},   {"Victory", ParameterKind::Trigger},
        {"Fail", ParameterKind::Trigger},            {"EatLongBegin", ParameterKind::Trigger},
        {"EatLong_End_from_loop", ParameterKind::Trigger}, {"LiemChanToIdleStart", ParameterKind::Trigger},
        {"AlwaysTrueFromBeginToLoop", ParameterKind::Bool}, {"is_Idle_Playing", ParameterKind::Bool},
        {"Fail_Index", ParameterKind::Int},
    };
    const NamedParameter face[] = {{"isEatingShortNote", ParameterKind::Bool},
                                   {"isEatingLongNote", ParameterKind::Bool},
                                   {"isAfterEatingLongNote", ParameterKind::Bool}};
    // The table's type is left generic and taken by reference, so the body and face arrays keep
    // their different lengths and can both be walked with a range loop.
    auto check = [](const AnimatorData& data, const auto& table, const std::vector<std::string>& states) {
        for (const NamedParameter& p : table) {
            const int index = data.FindParameter(p.name);
            // Fatal, because a negative index means that the name was not found, and the next line
            // uses it to index the parameters.
            ASSERT_GE(index, 0) << data.name << ": no parameter " << p.name;
            EXPECT_EQ(data.parameters[index].kind, p.kind) << data.name << ": " << p.name;
        }
        ASSERT_FALSE(data.layers.empty()) << data.name;
        for (const std::string& state : states) EXPECT_GE(data.layers[0].FindState(state), 0) << data.name << ": " << state;
    };
    auto bodyData = LoadAnimator(rig.value("bodyAnimator", ""));
    ASSERT_TRUE(bodyData);
    check(*bodyData, body, {"Idle_Start", "Idle_Playing", "Miss_Object", "Victory", "Fail", "LiemChanLauMat"});
    // The track number is stated in two files, the animator and the rig, and they have to agree;
    // otherwise the clips would play on a track other than the one the rig gives to the body.
    EXPECT_EQ(bodyData->layers[0].track, rig["tracks"].value("body", -1));
    for (const char* side : kSides) {
        auto faceData = LoadAnimator(rig[side].value("faceAnimator", ""));
        ASSERT_TRUE(faceData);
        check(*faceData, face, {"FaceSad"});
        EXPECT_EQ(faceData->layers[0].track, rig["tracks"].value("face", -1)) << side;
        // The face's long-note loop plays the clip whose length sets the face's speed.
        const std::string loopClip = rig[side].value("loopClipname", "");
        const auto& states = faceData->layers[0].states;
        // The state's name does not matter here, only that at least one state plays the clip.
        EXPECT_TRUE(std::any_of(states.begin(), states.end(), [&](const StateData& s) { return s.animation == loopClip; }))
            << side << ": no state plays " << loopClip;
    }
}

// What the cat's state machine body does when its controller pulls a string.
struct BodyStep {
    const char* what;
    std::vector<std::pair<std::string, int>> ints;  // set before the triggers
    std::vector<std::pair<std::string, bool>> bools;
    std::vector<std::string> triggers;
    float seconds;  // frames played after the triggers
    const char* expectedState;
};

TEST_F(CatArt, TheBodyStateMachineFollowsItsTriggers) {
    auto data = LoadAnimator(rig.value("bodyAnimator", ""));
    ASSERT_TRUE(data && skeleton);
    // Rows come in pairs where one input decides the outcome. Fail with Fail_Index 0 ends in Fail,
    // and with 1 in Fail_Sulk. EatLongBegin goes on to EatLong_Loop only when the bool is true,
    // and still stands in EatLong_Begin after 0.6 s when it is false.
    const BodyStep steps[] = {
        {"starts idle", {}, {}, {}, 0.5f, "Idle_Start"},
        {"grooms on its random trigger", {}, {}, {"RandomTriggerToLiemChanLauMat"}, 0.5f, "LiemChanLauMat"},
        {"grooming ends on its trigger", {}, {}, {"RandomTriggerToLiemChanLauMat", "LiemChanToIdleStart"}, 0.1f,
         "Idle_Start"},
        {"plays idle", {}, {}, {"Idle_Playing"}, 0.5f, "Idle_Playing"},
        {"a miss", {}, {}, {"Missed_Object"}, 0.5f, "Miss_Object"},
        {"cheers", {}, {}, {"Victory"}, 0.5f, "Victory"},
        {"fails crying", {{"Fail_Index", 0}}, {}, {"Fail"}, 0.5f, "Fail"},
        {"fails sulking", {{"Fail_Index", 1}}, {}, {"Fail"}, 0.5f, "Fail_Sulk"},
        {"a long note held by contact loops", {}, {{"AlwaysTrueFromBeginToLoop", true}}, {"EatLongBegin"}, 0.6f,
         "EatLong_Loop"},
        {"a long note only seen coming waits open-mouthed", {}, {{"AlwaysTrueFromBeginToLoop", false}},
         {"EatLongBegin"}, 0.6f, "EatLong_Begin"},
        {"a long note's end", {}, {}, {"EatLongBegin", "EatLong_End_from_loop"}, 0.1f, "EatLong_End"},
        {"back to playing after the long note's end", {}, {}, {"EatLongBegin", "EatLong_End_from_loop"}, 1.2f,
         "Idle_Playing"},
        {"back to playing after a bite", {}, {}, {"EatShort"}, 1.0f, "Idle_Playing"},
    };
    for (const BodyStep& step : steps) {
        SCOPED_TRACE(step.what);
        // Each row gets a new state and a new animator, so it starts from the entry state and does
        // not depend on the rows before it.
        AnimationState state(skeleton);
        Animator animator(data, state);
        // The animator goes first, so that a trigger set just before can choose the clip, and only
        // then does time move on for that clip.
        auto frame = [&] {
            animator.Update();
            state.Update(kFrame);
        };
        // Ints and bools are set before the first trigger because they have to be in place when
        // the transition they decide is taken.
        for (const auto& [name, value] : step.ints) animator.SetInt(name, value);
        for (const auto& [name, value] : step.bools) animator.SetBool(name, value);
        // Each trigger gets its own frames, as the game's controller sets them apart in time.
        for (const std::string& trigger : step.triggers) {
            animator.SetTrigger(trigger);
            // Three frames are 0.05 s, and the row's own seconds come on top. Setting two triggers
            // in the same frame would not show that the second one works from the state the first
            // one led to.
            for (int i = 0; i < 3; ++i) frame();
        }
        // The length picks the moment to look. After 0.1 s, about six frames, the long note's end
        // is still in EatLong_End; after 1.2 s the same triggers have led on to Idle_Playing.
        for (float t = 0; t < step.seconds; t += kFrame) frame();
        EXPECT_EQ(animator.CurrentStateName(), step.expectedState);
    }
}

// The grooming's end, the miss's check and the bites are clip events: handlers
// of those names run when play passes them, once per pass.
struct ClipEvent {
    const char* animation;
    const char* event;
};

TEST_F(CatArt, ClipsCallTheirHandlersOncePerPlay) {
    ASSERT_TRUE(skeleton);
    // A clip with several events has a row for each, EatShort having four, and each row plays the
    // clip anew and counts only its own event.
    const ClipEvent table[] = {
        {"LiemChanLauMat", "AnimEventLiemChanToIdleStart"},
        {"Miss_Object", "CheckStateAfterMiss"},
        {"EatShort", "Bite"},
        {"EatShort", "OnCatEatingShortNote"},
        {"EatShort", "OnEatFinish"},
        {"EatShort", "Idle_Playing"},
        {"EatLong_End", "Idle_Playing"},
        {"Face_EatShort", "OnEatShortFinish"},
        {"Face_AfterEatLong", "OnCloseEyeFinishAfterLongNote"},
    };
    for (const ClipEvent& row : table) {
        SCOPED_TRACE(std::string(row.animation) + " -> " + row.event);
        AnimationState state(skeleton);
        int calls = 0;
        float at = -1;
        float played = 0;
        Subscription sub = state.onEvent.Subscribe([&](const AnimationEventInfo& info) {
            // The handler runs inside Update, before the loop adds the frame to played, so the
            // time noted is that of the start of the frame in which the event fired.
            if (info.key->name == row.event) ++calls, at = played;
        });
        // Played without looping: a looping clip would pass its events again during the extra half
        // second below and be counted twice.
        ASSERT_TRUE(state.SetAnimation(0, row.animation, false));
        const float length = skeleton->AnimationDuration(row.animation);
        // Running half a second past the end leaves room for an event on the clip's very last
        // moment, and shows that no event is repeated once the clip has finished.
        for (; played < length + 0.5f; played += kFrame) state.Update(kFrame);
        EXPECT_EQ(calls, 1);
        EXPECT_LE(at, length + kFrame);
    }
    // The scene times the bite from the rig's value; it must be where the clip bites.
    const AnimationData* eat = skeleton->FindAnimation("EatShort");
    ASSERT_TRUE(eat);
    auto bite = std::find_if(eat->events.begin(), eat->events.end(), [](const EventKey& k) { return k.name == "Bite"; });
    ASSERT_NE(bite, eat->events.end());
    // The same moment is written in two files, so moving the Bite key in the clip means changing
    // eatShortBite in the rig as well. The default of -1 makes a missing value fail.
    EXPECT_FLOAT_EQ(bite->time, rig.value("eatShortBite", -1.0f));
}

TEST_F(CatArt, EveryCharacterHasASkinThatDrawsEverySlotItself) {
    ASSERT_TRUE(skeleton);
    const auto& items = characters["listItems"];
    ASSERT_TRUE(items.is_array());
    // Marks every cat shares come from the default skin; accessories are a
    // character's own and may be left out (the slot then shows nothing).
    auto shared = [](const std::string& slot) {
        // rfind with position 0 can match only at the start, so these two tests ask whether the
        // name begins with the prefix.
        return slot == "shadow" || slot == "sweat" || slot.rfind("tear_", 0) == 0 || slot.rfind("sparkle_", 0) == 0;
    };
    // The length check keeps a slot named just "_acc", with nothing before the suffix, from
    // counting as an accessory.
    auto accessory = [](const std::string& slot) { return slot.size() > 4 && slot.ends_with("_acc"); };
    const auto shown = ShownAttachments();
    const SkinData* fallback = skeleton->DefaultSkin();
    // Fatal, because the loops below look pictures up through this pointer.
    ASSERT_NE(fallback, nullptr);
    for (const auto& item : items) {
        const std::string id = item.value("id", "");
        SCOPED_TRACE(id);
        const SkinData* skin = skeleton->FindSkin(id);
        ASSERT_NE(skin, nullptr) << "no skin named after the character";
        int accessories = 0;
        for (const auto& [slot, names] : shown) {
            const std::string& slotName = skeleton->slots[slot].name;
            for (const std::string& name : names) {
                // Attachments are keyed by slot index and attachment name. Counting in the
                // character's own skin, without going through the default one, is what tells a
                // picture of its own from a borrowed one.
                const bool own = skin->attachments.count({slot, name}) > 0;
                if (shared(slotName)) {
                    // Three rules follow, by slot. A shared mark has to be in the default skin. An
                    // accessory may be missing from the character but must not be in the default
                    // skin. Any other slot has to be drawn by the character's own skin.
                    EXPECT_NE(fallback->Find(slot, name), nullptr) << slotName << "/" << name << " (default)";
                } else if (accessory(slotName)) {
                    // Adds 1 when the character has this accessory picture itself and 0 otherwise.
                    accessories += own;
                    // Never another character's accessory through the default skin.
                    EXPECT_EQ(fallback->Find(slot, name), nullptr) << slotName << "/" << name << " in default";
                } else {
                    EXPECT_TRUE(own) << slotName << "/" << name;
                }
            }
        }
        EXPECT_GE(accessories, 1) << "a character wears at least one thing of its own";
    }
    // No skin draws a picture for a name no slot is ever asked to show (a typo in a key or a skin).
    for (const SkinData& skin : skeleton->skins) {
        // This check runs the other way, from pictures to requests, and covers the default skin
        // too. The slot has to be among those shown, and the name among the ones asked for in that
        // same slot.
        for (const auto& [key, picture] : skin.attachments) {
            const auto it = shown.find(key.first);
            EXPECT_TRUE(it != shown.end() && it->second.count(key.second))
                << skin.name << ": " << skeleton->slots[key.first].name << "/" << key.second << " is never shown";
        }
    }
}

TEST_F(CatArt, EveryPictureIsThereAtTheSizeItIsDrawn) {
    ASSERT_TRUE(skeleton);
    // Counted so that the test cannot pass by having found no picture to measure.
    int pictures = 0;
    for (const SkinData& skin : skeleton->skins) {
        for (const auto& [key, picture] : skin.attachments) {
            SCOPED_TRACE(skin.name + ": " + skeleton->slots[key.first].name + "/" + key.second + " " + picture.art);
            const auto pixels = PicturePixelSize(*resources, picture.art);
            ASSERT_TRUE(pixels.has_value()) << "missing or unreadable";
            // The sheet's pixels at 160 per unit: a box out of step with its picture stretches it.
            EXPECT_NEAR(pixels->x / kPixelsPerUnit, picture.size.x, 0.01f);
            // The tolerance of 0.01 units is 1.6 pixels at 160 per unit, enough for rounding. A
            // full 256 x 320 sheet has to be given as 1.6 x 2.0 units.
            EXPECT_NEAR(pixels->y / kPixelsPerUnit, picture.size.y, 0.01f);
            ++pictures;
        }
    }
    EXPECT_GT(pictures, 0);
}

TEST_F(CatArt, TheCharacterListSellsEveryCharacterInBothColours) {
    const auto& items = characters["listItems"];
    ASSERT_TRUE(items.is_array());
    EXPECT_GE(items.size(), 8u);
    // insert reports whether the id was new, so the first repeat is caught at the entry that
    // repeats it.
    std::set<std::string> ids;
    std::map<std::string, int> colours;
    const std::set<std::string> unlocks = {"Free", "Currency", "Ad", "Progression"};
    for (const auto& item : items) {
        const std::string id = item.value("id", "");
        SCOPED_TRACE(id);
        EXPECT_FALSE(id.empty());
        EXPECT_TRUE(ids.insert(id).second) << "two characters share the id";
        EXPECT_EQ(item.value("itemType", ""), "Character");
        const std::string unlock = item.value("unlockType", "");
        EXPECT_TRUE(unlocks.count(unlock)) << unlock;
        if (unlock != "Free") {
            // The default of 0 makes a missing price fail. The rule holds for each unlock type but
            // Free, Ad and Progression included.
            EXPECT_GT(item.value("price", 0), 0);
        }
        ++colours[item.value("color", "")];
        for (const char* picture : {"previewIcon", "previewImage", "previewLocked"}) {
            EXPECT_TRUE(resources->Exists(item.value(picture, ""))) << picture;
        }
    }
    EXPECT_GE(colours["brown"], 4);
    EXPECT_GE(colours["pink"], 4);
    // The two lookups above create "brown" and "pink" if they were absent, so a size of 2 means
    // that there is no third colour. A character without a colour is counted under an empty key
    // and fails here.
    EXPECT_EQ(colours.size(), 2u);
    // The first two are the cats' defaults: free, one of each colour.
    ASSERT_GE(items.size(), 2u);
    for (int i : {0, 1}) EXPECT_EQ(items[i].value("unlockType", ""), "Free") << i;
    // Compared as text, so either colour may come first.
    EXPECT_NE(items[0].value("color", ""), items[1].value("color", ""));
}

TEST_F(CatArt, EachTrackKeysOnlyWhatIsItsOwn) {
    ASSERT_TRUE(skeleton);
    // With scaleOnly set, a bone is listed only if its scale is keyed; otherwise any channel on it
    // counts. The eyes need this distinction, because the blink owns their scale while other clips
    // may still move them.
    auto bonesKeyed = [&](const AnimationData& animation, bool scaleOnly) {
        std::set<std::string> bones;
        for (const BoneChannels& c : animation.bones) {
            if (!scaleOnly || !c.scale.empty()) bones.insert(skeleton->bones[c.bone].name);
        }
        return bones;
    };
    const std::set<std::string> tail = {"tail_1", "tail_2", "tail_3"};
    const std::set<std::string> eyes = {"eye_l", "eye_r"};
    std::set<std::string> secondary = {"Tail", "Face_Blink", "Shadow_Breathe"};
    for (const AnimationData& animation : skeleton->animations) {
        SCOPED_TRACE(animation.name);
        const auto keyed = bonesKeyed(animation, false);
        if (animation.name == "Tail") {
            // An exact match: the tail clip has to key all three tail bones and nothing else.
            EXPECT_EQ(keyed, tail);
        } else if (animation.name == "Face_Blink") {
            EXPECT_EQ(bonesKeyed(animation, true), eyes);
            // The blink works by scaling alone; a slot key here would also change which picture a
            // face slot shows.
            EXPECT_TRUE(animation.slots.empty());
        } else if (animation.name == "Shadow_Breathe") {
            EXPECT_EQ(keyed, std::set<std::string>{"shadow"});
        } else {
            // Body and face clips leave the tail, the blink and the shadow to their tracks.
            for (const std::string& bone : keyed) {
                // Clips on different tracks play at the same time, so a body or face clip that
                // keyed these bones would compete with the track they belong to.
                EXPECT_FALSE(tail.count(bone) || bone == "shadow") << bone;
            }
            // Only the scale of the eyes is off limits here, so a clip that moves or turns them
            // still passes.
            for (const std::string& bone : bonesKeyed(animation, true)) EXPECT_FALSE(eyes.count(bone)) << bone;
        }
    }
}

TEST_F(CatArt, NoPoseThrowsAPartOffTheCat) {
    ASSERT_TRUE(skeleton);
    // Around the cat's 1.6 x 2.0 frame (origin at the mouth, the floor at -0.825),
    // with room for a cheer's jump and a wave.
    const float minX = -1.05f, maxX = 1.05f, minY = -1.0f, maxY = 1.55f;
    for (const AnimationData& animation : skeleton->animations) {
        // Nine samples, with both ends included: a clip of 0.8 s is posed every 0.1 s. A part that
        // strays only between two samples is not seen.
        for (int step = 0; step <= 8; ++step) {
            const float t = animation.duration * step / 8;
            // A character's skin is needed because the default one holds just the shared marks;
            // without it most slots would have no picture to check.
            const Skeleton posed = PoseAt(animation.name, t, "mocha");
            for (int i = 0; i < static_cast<int>(posed.Slots().size()); ++i) {
                const PictureAttachment* picture = posed.Slots()[i].attachment;
                if (!picture) continue;
                // The picture's position is relative to its bone, so the bone's world transform
                // carries it into the cat's space. Only the centre is tested, and a picture's
                // edges may reach beyond the limits.
                const Vec2 centre = posed.Bones()[skeleton->slots[i].bone].world.Apply(picture->position);
                EXPECT_TRUE(centre.x > minX && centre.x < maxX && centre.y > minY && centre.y < maxY)
                    << animation.name << " at " << t << " s: " << skeleton->slots[i].name << " at (" << centre.x
                    << ", " << centre.y << ")";
            }
        }
    }
}

// Where the paws go is what a player reads: a sign or a pivot wrong sends them elsewhere.
TEST_F(CatArt, PawsReachWhereThePosesMeanThem) {
    ASSERT_TRUE(skeleton);
    // The first moment of the idle serves as the resting pose against which the others are
    // measured.
    const Skeleton setup = PoseAt("Idle_Start", 0);
    {
        SCOPED_TRACE("licking: the right paw at the mouth");
        const Skeleton lick = PoseAt("LiemChanLauMat", 1.0f);
        const Vec2 paw = BoneAt(lick, "paw_r"), mouth = BoneAt(lick, "mouth");
        // The distance between the two bones, in skeleton units: 0.2 is 32 pixels of the sheet.
        EXPECT_LT(std::hypot(paw.x - mouth.x, paw.y - mouth.y), 0.2f) << paw.x << ", " << paw.y;
        // The left paw stays down.
        EXPECT_NEAR(BoneAt(lick, "paw_l").y, BoneAt(setup, "paw_l").y, 0.05f);
    }
    {
        SCOPED_TRACE("cheering: up in the air, both paws above the shoulders and outside them");
        const Skeleton cheer = PoseAt("Victory", 0.36f);
        // The cat bone itself has to rise by more than 0.1 units, so raising the arms alone does
        // not count as a jump.
        EXPECT_GT(BoneAt(cheer, "cat").y, BoneAt(setup, "cat").y + 0.1f);
        for (const auto& [paw, arm, outward] : {std::tuple{"paw_l", "arm_l", -1.0f}, std::tuple{"paw_r", "arm_r", 1.0f}}) {
            EXPECT_GT(BoneAt(cheer, paw).y, BoneAt(cheer, arm).y) << paw;
            // The sign makes one comparison serve both sides, with x growing to the right. A left
            // paw at -0.7 with its arm at -0.4 gives -0.3 times -1, which is 0.3 and passes; a paw
            // crossing inward gives a negative number.
            EXPECT_GT((BoneAt(cheer, paw).x - BoneAt(cheer, arm).x) * outward, 0.2f) << paw;
        }
    }
    {
        SCOPED_TRACE("waving: the left paw up beside the head");
        const Skeleton wave = PoseAt("Idle_PawWave", 0.7f);
        EXPECT_GT(BoneAt(wave, "paw_l").y, BoneAt(wave, "arm_l").y);
        // For the left arm, outward means a smaller x than the shoulder's.
        EXPECT_LT(BoneAt(wave, "paw_l").x, BoneAt(wave, "arm_l").x);
    }
    {
        SCOPED_TRACE("sitting: both hind feet and the body on the floor");
        for (const char* bone : {"foot_l", "foot_r", "hips"}) {
            // Allows -0.85 to -0.75, a band that contains the floor at -0.825, since a bone need
            // not sit exactly on the lower edge of its picture.
            EXPECT_NEAR(BoneAt(setup, bone).y, -0.8f, 0.05f) << bone;
        }
    }
}

}  // namespace
}  // namespace mivo
