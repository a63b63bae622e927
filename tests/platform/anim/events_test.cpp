// Events raised once each time play passes their key, whatever the frames.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "anim_fixture.h"
#include "platform/anim/animation_state.h"

namespace mivo {
namespace {

// A case plays one animation on track 0 through the given frames, then compares the whole run's
// events and completions.
struct EventCase {
    const char* name;
    const char* animation;
    bool loop;
    // Multiplies each frame's dt: at 2, two frames of 0.25 cover the full second of "bites" and
    // complete it once; at 0, a frame of 5 s moves nothing.
    float entryTimeScale;
    std::vector<float> frames;
    std::vector<std::string> events;  // in order
    // How often play reaches the clip's end: 2.6 s of a looping 1 s clip passes it at 1 and 2, so
    // 2, while a clip that does not loop counts once however long it runs.
    int completions;
};

// "bites": bite at 0.25, blink at 0.75, length 1; "ends": done at 1 (its end);
// "starts": bite at 0.
const EventCase kEvents[] = {
    {"small frames within one loop", "bites", true, 1, std::vector<float>(9, 0.1f), {"bite", "blink"}, 0},
    {"frames ending on the keys", "bites", true, 1, {0.25f, 0.25f, 0.25f, 0.25f}, {"bite", "blink"}, 1},
    {"one long frame over two and a half loops", "bites", true, 1, {2.6f},
     {"bite", "blink", "bite", "blink", "bite"}, 2},
    {"a long frame, then small ones", "bites", true, 1, {1.8f, 0.2f, 0.2f, 0.2f},
     {"bite", "blink", "bite", "blink", "bite"}, 2},
    {"not looping: once, however long", "bites", false, 1, {3, 3}, {"bite", "blink"}, 1},
    {"a key at the very end", "ends", false, 1, {0.5f, 0.5f, 0.5f, 0}, {"done"}, 1},
    {"a key at the very end reached in one frame", "ends", false, 1, {7}, {"done"}, 1},
    {"a key at the end, looping, frames ending on it", "ends", true, 1, std::vector<float>(5, 0.5f), {"done", "done"},
     2},
    {"a key at the start, looping", "starts", true, 1, {0.5f, 0.5f, 0.5f}, {"bite", "bite"}, 1},
    {"a zero frame raises nothing", "starts", true, 1, {0, 0}, {}, 0},
    {"the entry's time scale", "bites", true, 2, {0.25f, 0.25f}, {"bite", "blink"}, 1},
    {"a stopped entry", "bites", true, 0, {5}, {}, 0},
};

class Events : public testing::TestWithParam<EventCase> {};

TEST_P(Events, AreRaisedOncePerPass) {
    const EventCase& c = GetParam();
    AnimationState state(anim_test::Fixture());
    std::vector<std::string> seen;
    int completions = 0;
    // Both listeners are in place before the animation is set, so nothing raised from its start
    // onwards can be missed.
    Subscription events = state.onEvent.Subscribe([&](const AnimationEventInfo& info) {
        EXPECT_EQ(info.track, 0);
        EXPECT_EQ(info.entry->Name(), c.animation);
        seen.push_back(info.key->name);
    });
    Subscription ends = state.onComplete.Subscribe([&](int track, const std::string& animation) {
        EXPECT_EQ(track, 0);
        EXPECT_EQ(animation, c.animation);
        ++completions;
    });
    TrackEntry* entry = state.SetAnimation(0, c.animation, c.loop);
    ASSERT_NE(entry, nullptr);
    // Set before the first Update, so the whole run uses this scale.
    entry->timeScale = c.entryTimeScale;
    for (float dt : c.frames) state.Update(dt);
    // Compares order and number together, so an event raised twice or out of turn fails as well as
    // a lost one.
    EXPECT_EQ(seen, c.events);
    EXPECT_EQ(completions, c.completions);
}

INSTANTIATE_TEST_SUITE_P(Table, Events, testing::ValuesIn(kEvents),
                         [](const auto& info) { return anim_test::TestName(info.param.name); });

TEST(EventValues, CarryWhatTheKeyHolds) {
    AnimationState state(anim_test::Fixture());
    int value = 0;
    Subscription s = state.onEvent.Subscribe([&](const AnimationEventInfo& info) { value = info.key->intValue; });
    state.SetAnimation(0, "bites", false);
    // Half a second passes bite at 0.25, which carries the 7, but stops short of blink at 0.75,
    // whose value would overwrite it.
    state.Update(0.5f);
    EXPECT_EQ(value, 7);
}

TEST(EventListeners, ThatChangeTheTrackStopTheOldEntrysEvents) {
    AnimationState state(anim_test::Fixture());
    std::vector<std::string> seen;
    Subscription s = state.onEvent.Subscribe([&](const AnimationEventInfo& info) {
        seen.push_back(info.entry->Name() + ":" + info.key->name);
        // Replaces the animation from inside the raise, while the long Update is still working
        // through the old entry's keys.
        if (info.key->name == "bite" && info.entry->Name() == "bites") state.SetAnimation(0, "ends", false);
    });
    // A second listener in the same raise still reads the replaced entry safely.
    std::string secondSaw;
    Subscription t = state.onEvent.Subscribe([&](const AnimationEventInfo& info) { secondSaw = info.entry->Name(); });
    state.SetAnimation(0, "bites", true);
    state.Update(2.6f);  // would pass five keys; the first one replaces the animation
    // The rest of the frame is not handed to the new animation: 2.6 - 0.25 leaves 2.35 s, which
    // would have carried "ends" past its key at 1.
    EXPECT_EQ(seen, (std::vector<std::string>{"bites:bite"}));
    EXPECT_EQ(secondSaw, "bites");
    // Exactly one second takes "ends" from its start to its key at 1, so "done" arrives now and no
    // late event of "bites" comes with it.
    state.Update(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"bites:bite", "ends:done"}));
}

}  // namespace
}  // namespace mivo
