/*
 * Checks a device that plays no sound and moves its music position only by the time passed to
 * Update. Most tests share a fixture with a one second clip already set as the music; they call
 * the transport, feed Update chosen frame times and compare position and playing state with worked
 * values. Clip requests are answered through callbacks run by Update, so a test has to call Update
 * before it uses a clip id. The later tests leave that fixture: one counts the devices sharing SDL
 * audio, the other replaces the length reader to watch threads and answer order.
 */
#include "platform/headless/headless_audio_device.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/audio_test_files.h"
#include "platform/log/platform_log.h"
#include "platform/sdl/sdl_audio_device.h"
#include "platform/sdl/sdl_audio_session.h"

namespace mivo {
namespace {

using test::TestSound;

// Turns the asynchronous request into a plain call for the tests. The callback writes to a local,
// so the answer has to arrive in the Update below, before this returns. A failed load fails the
// test and gives 0, which callers treat as no clip.
AudioClipId LoadNow(AudioDevice& device, const std::string& path) {
    AudioClipId loaded = 0;
    device.RequestClip(path, [&](bool ok, AudioClipId clip, const std::string& error) {
        EXPECT_TRUE(ok) << error;
        loaded = clip;
    });
    // The SDL device needs an explicit wait before its answer is sure to be ready. The headless
    // device settles outstanding requests in its next Update, so it skips this.
    if (auto* sdl = dynamic_cast<SdlAudioDevice*>(&device)) sdl->WaitForPendingRequests();
    // Zero seconds delivers the answer without moving virtual time, so a test still starts its
    // count from 0.
    device.Update(0.0);
    return loaded;
}

class HeadlessAudio : public testing::Test {
protected:
    // The clip is chosen but not started, so each test begins stopped at position 0. A fatal
    // failure here makes gtest skip the test body, so no test runs on a missing clip.
    void SetUp() override {
        clip = LoadNow(device, TestSound("tone_440hz_1s_44100.wav"));
        ASSERT_NE(clip, 0);
        device.SetMusic(clip);
    }
    HeadlessAudioDevice device;
    AudioClipId clip = 0;
};

// ---------------------------------------------------------------- virtual time

struct StepsCase {
    std::string name;
    std::vector<double> steps;
};

// gtest finds this by argument lookup and prints the case name in failures instead of a dump of
// the struct's bytes.
void PrintTo(const StepsCase& c, std::ostream* os) { *os << c.name; }

class HeadlessAudioSteps : public HeadlessAudio, public testing::WithParamInterface<StepsCase> {};

// Exact equality works because the test adds the same doubles in the same order as the frames are
// fed, so both sums round alike. Adding the steps up first, or multiplying, could differ in the
// last bits.
TEST_P(HeadlessAudioSteps, PositionAdvancesExactlyWithVirtualTime) {
    device.PlayMusic();
    double expected = 0.0;
    for (double dt : GetParam().steps) {
        device.Update(dt);
        expected += dt;
        // Fatal on purpose: one wrong frame would make the later ones differ too and bury the
        // first mismatch.
        ASSERT_EQ(device.MusicPosition(), expected) << "no smoothing, latency or real time in headless";
        ASSERT_EQ(device.VirtualTime(), expected);
    }
}

// Appends the whole pattern, in order, the given number of times. A count of zero or less gives an
// empty list.
std::vector<double> Repeat(std::vector<double> pattern, int times) {
    std::vector<double> out;
    for (int i = 0; i < times; ++i) out.insert(out.end(), pattern.begin(), pattern.end());
    return out;
}

INSTANTIATE_TEST_SUITE_P(Steps, HeadlessAudioSteps,
                         testing::Values(StepsCase{"Fixed60Hz", Repeat({1.0 / 60.0}, 50)},
                                         StepsCase{"UnevenFrames", Repeat({1.0 / 30.0, 1.0 / 144.0, 0.0, 0.021}, 12)},
                                         StepsCase{"Millisecond", Repeat({0.001}, 900)}),
                         [](const testing::TestParamInfo<StepsCase>& info) { return info.param.name; });

// ---------------------------------------------------------------- transport scripts

struct Step {
    enum Kind { Play, Pause, Resume, Stop, Seek, Advance } kind;
    // The target for Seek and the frame time for Advance; the other kinds ignore it.
    double seconds = 0.0;
    double position = 0.0;  // expected after the step
    bool playing = false;
};

struct ScriptCase {
    std::string name;
    std::vector<Step> steps;
};

void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.name; }

class HeadlessAudioScript : public HeadlessAudio, public testing::WithParamInterface<ScriptCase> {};

TEST_P(HeadlessAudioScript, FollowsTheScript) {
    int index = 0;
    for (const Step& step : GetParam().steps) {
        switch (step.kind) {
            case Step::Play: device.PlayMusic(); break;
            case Step::Pause: device.PauseMusic(); break;
            case Step::Resume: device.ResumeMusic(); break;
            case Step::Stop: device.StopMusic(); break;
            case Step::Seek: device.SetMusicPosition(step.seconds); break;
            case Step::Advance: device.Update(step.seconds); break;
        }
        // Sums such as 0.6 + 0.2 may miss the written decimal by a rounding step, so this allows a
        // few units in the last place. It is not fatal, so the rest of the script still runs and
        // reports.
        EXPECT_DOUBLE_EQ(device.MusicPosition(), step.position) << "after step " << index;
        EXPECT_EQ(device.IsMusicPlaying(), step.playing) << "after step " << index;
        ++index;
    }
}

// The end cases rest on the 1.0 s clip: from 0.9 an advance of 0.25 would give 1.15, but the
// position is held at 1.0 and playing ends. Resume does nothing there, while Play starts again
// from 0. Stop also goes back to 0, and later advances leave it there.
INSTANTIATE_TEST_SUITE_P(
    Transport, HeadlessAudioScript,
    testing::Values(
        ScriptCase{"PauseFreezesResumeContinues",
                   {{Step::Play, 0, 0, true},
                    {Step::Advance, 0.25, 0.25, true},
                    {Step::Pause, 0, 0.25, false},
                    {Step::Advance, 0.5, 0.25, false},
                    {Step::Resume, 0, 0.25, true},
                    {Step::Advance, 0.125, 0.375, true}}},
        ScriptCase{"SeekWhilePlayingContinuesFromTheTarget",
                   {{Step::Play, 0, 0, true},
                    {Step::Advance, 0.1, 0.1, true},
                    {Step::Seek, 0.6, 0.6, true},
                    {Step::Advance, 0.2, 0.8, true},
                    {Step::Seek, 0.05, 0.05, true},
                    {Step::Advance, 0.1, 0.15, true}}},
        ScriptCase{"SeekWhilePausedThenResume",
                   {{Step::Play, 0, 0, true},
                    {Step::Advance, 0.1, 0.1, true},
                    {Step::Pause, 0, 0.1, false},
                    {Step::Seek, 0.9, 0.9, false},
                    {Step::Advance, 0.3, 0.9, false},
                    {Step::Resume, 0, 0.9, true},
                    {Step::Advance, 0.05, 0.95, true}}},
        ScriptCase{"ReachingTheEndStopsAndStaysThere",
                   {{Step::Play, 0, 0, true},
                    {Step::Seek, 0.9, 0.9, true},
                    {Step::Advance, 0.25, 1.0, false},
                    {Step::Advance, 0.5, 1.0, false},
                    {Step::Resume, 0, 1.0, false}}},
        ScriptCase{"PlayAfterTheEndStartsAgain",
                   {{Step::Play, 0, 0, true},
                    {Step::Advance, 1.5, 1.0, false},
                    {Step::Play, 0, 0.0, true},
                    {Step::Advance, 0.25, 0.25, true}}},
        ScriptCase{"StopRewindsAndStaysStill",
                   {{Step::Play, 0, 0, true},
                    {Step::Advance, 0.3, 0.3, true},
                    {Step::Stop, 0, 0.0, false},
                    {Step::Advance, 0.2, 0.0, false},
                    {Step::Play, 0, 0.0, true}}}),
    [](const testing::TestParamInfo<ScriptCase>& info) { return info.param.name; });

// ---------------------------------------------------------------- audio offset

// With an offset the position is the handed-out position minus the offset, held
// at each start and seek while the offset lasts, and never moving back while
// playing, as the SDL song clock does.
struct OffsetStep {
    enum Kind { Offset, Play, Pause, Resume, Seek, Advance } kind;
    // The offset, the seek target or the frame time, depending on the kind; Play, Pause and Resume
    // ignore it.
    double value;
    double position;  // expected after the step
    bool playing;
};

struct OffsetCase {
    std::string name;
    std::vector<OffsetStep> steps;
};

void PrintTo(const OffsetCase& c, std::ostream* os) { *os << c.name; }

class HeadlessAudioOffset : public HeadlessAudio, public testing::WithParamInterface<OffsetCase> {};

// With offset 0.05, the first 0.03 s handed out gives -0.02, so the position holds at 0; after
// 0.04 more it is 0.07 - 0.05 = 0.02. After the seek to 0.5, 0.52 - 0.05 = 0.47 is behind the
// target and holds at 0.5, then 0.57 - 0.05 gives 0.52.
TEST_P(HeadlessAudioOffset, PositionIsHeardThatMuchLater) {
    for (std::size_t i = 0; i < GetParam().steps.size(); ++i) {
        const OffsetStep& step = GetParam().steps[i];
        switch (step.kind) {
            case OffsetStep::Offset: device.SetLatencyOffset(step.value); break;
            case OffsetStep::Play: device.PlayMusic(); break;
            case OffsetStep::Pause: device.PauseMusic(); break;
            case OffsetStep::Resume: device.ResumeMusic(); break;
            case OffsetStep::Seek: device.SetMusicPosition(step.value); break;
            case OffsetStep::Advance: device.Update(step.value); break;
        }
        // Subtracting the offset leaves small results in which earlier rounding weighs more, so
        // the tolerance is absolute.
        EXPECT_NEAR(device.MusicPosition(), step.position, 1e-12) << "step " << i;
        EXPECT_EQ(device.IsMusicPlaying(), step.playing) << "step " << i;
    }
}

using O = OffsetStep;
// A negative offset adds: 0.01 + 0.03 = 0.04. Raising the offset to 0.05 at 0.2 would step back to
// 0.15, so 0.2 holds until 0.27 - 0.05 = 0.22. Near the end, 1.02 s handed out is past the clip
// but heard only at 0.97, so it still plays; at 1.07 the result 1.02 is cut to 1.0 and playing
// stops.
INSTANTIATE_TEST_SUITE_P(
    Offsets, HeadlessAudioOffset,
    testing::Values(
        OffsetCase{"LateSoundHoldsEachStartAndSeek",
                   {{O::Offset, 0.05, 0, false},
                    {O::Play, 0, 0, true},
                    {O::Advance, 0.03, 0, true},
                    {O::Advance, 0.04, 0.02, true},
                    {O::Pause, 0, 0.02, false},
                    {O::Advance, 0.1, 0.02, false},
                    // The frames before the pause were handed out already: no new hold.
                    {O::Resume, 0, 0.02, true},
                    {O::Advance, 0.01, 0.03, true},
                    {O::Seek, 0.5, 0.5, true},
                    {O::Advance, 0.02, 0.5, true},
                    {O::Advance, 0.05, 0.52, true}}},
        OffsetCase{"EarlySoundRunsAheadButSeeksAreExact",
                   {{O::Offset, -0.03, 0, false},
                    {O::Play, 0, 0, true},
                    {O::Advance, 0.01, 0.04, true},
                    {O::Seek, 0.5, 0.5, true},
                    {O::Advance, 0.01, 0.54, true}}},
        OffsetCase{"ALargerOffsetWhilePlayingHoldsRatherThanStepsBack",
                   {{O::Play, 0, 0, true},
                    {O::Advance, 0.2, 0.2, true},
                    {O::Offset, 0.05, 0.2, true},
                    {O::Advance, 0.03, 0.2, true},
                    {O::Advance, 0.04, 0.22, true}}},
        OffsetCase{"TheEndIsReachedWhenItIsHeard",
                   {{O::Offset, 0.05, 0, false},
                    {O::Play, 0, 0, true},
                    {O::Seek, 0.9, 0.9, true},
                    {O::Advance, 0.12, 0.97, true},
                    {O::Advance, 0.05, 1.0, false}}}),
    [](const testing::TestParamInfo<OffsetCase>& info) { return info.param.name; });

// ---------------------------------------------------------------- frame order

TEST_F(HeadlessAudio, MusicStartedFromAnAnswerAdvancesFromTheNextUpdate) {
    AudioClipId other = 0;
    device.RequestClip(TestSound("tone_440hz_2s_44100.ogg"), [&](bool ok, AudioClipId clip, const std::string&) {
        // A fatal assertion inside a lambda leaves only the lambda, so the test checks the id
        // again after Update.
        ASSERT_TRUE(ok);
        other = clip;
        device.SetMusic(clip);
        device.PlayMusic();
    });
    // Update moves the music first and runs the answers afterwards, so music started in an answer
    // gets none of this frame's 0.1 s.
    device.Update(0.1);
    ASSERT_NE(other, 0);
    EXPECT_EQ(device.MusicPosition(), 0.0) << "the answer came after this frame's advance";
    device.Update(0.1);
    EXPECT_EQ(device.MusicPosition(), 0.1);
}

// ---------------------------------------------------------------- one-shots

TEST_F(HeadlessAudio, OneShotsAreKeptWithVolumeAndVirtualTimeOnlyWhileTheySound) {
    const std::string click = TestSound("click_30ms.wav");
    const std::string tone = TestSound("tone_440hz_250ms_48000.wav");
    device.PreloadOneShot(click);
    // Moves the clock off zero, so a start time left at its default could not pass for the right
    // one.
    device.Update(0.5);
    device.PlayOneShot(click, 0.8f);
    device.PlayOneShot(click, 2.0f);  // clamped
    device.PlayOneShot(tone, 0.3f);
    device.PlayOneShot(tone, 0.0f);  // silent: not played
    // A reference to the device's own list, not a copy: the checks after each later Update see
    // entries disappear through it.
    const std::vector<HeadlessAudioDevice::OneShotPlay>& plays = device.OneShotPlays();
    ASSERT_EQ(plays.size(), 3u);
    EXPECT_EQ(plays[0].path, click);
    EXPECT_FLOAT_EQ(plays[0].volume, 0.8f);
    EXPECT_EQ(plays[0].atSeconds, 0.5);
    EXPECT_NEAR(plays[0].endsAtSeconds, 0.5 + test::kClickLength, 1e-9);
    EXPECT_FLOAT_EQ(plays[1].volume, 1.0f);
    EXPECT_EQ(plays[2].path, tone);
    EXPECT_FLOAT_EQ(plays[2].volume, 0.3f);
    EXPECT_NEAR(plays[2].endsAtSeconds, 0.5 + test::kTone250msLength, 1e-9);

    // Virtual time is now 0.6: the clicks ended at 0.53, the tone lasts until 0.75. The next 0.2 s
    // passes that too.
    device.Update(0.1);
    ASSERT_EQ(plays.size(), 1u) << "the clicks have ended";
    EXPECT_EQ(plays[0].path, tone);
    device.Update(0.2);
    EXPECT_TRUE(plays.empty()) << "the tone has ended";

    // A long run: thousands of effects, none kept once over.
    for (int i = 0; i < 5000; ++i) {
        // A click lasts 0.03 s and a frame 0.02 s, so after each Update the newest click has 0.01
        // s left and the one before it is over. The list stays short however long the loop runs.
        device.PlayOneShot(click, 1.0f);
        device.Update(0.02);
    }
    EXPECT_LE(plays.size(), 2u);
    // The last click is still sounding at this point, so there is something for the stop to
    // remove.
    device.StopAllOneShots();
    EXPECT_TRUE(plays.empty()) << "stopped effects are gone";
}

TEST_F(HeadlessAudio, OneShotThatFailsToLoadIsNotRecorded) {
    ScopedLogCapture log;
    // The load is tried inside the call: with no Update in between, the log already names the file
    // and the list is still empty.
    device.PlayOneShot(TestSound("not_audio.ogg"), 1.0f);
    EXPECT_TRUE(device.OneShotPlays().empty());
    EXPECT_TRUE(log.Contains("not_audio.ogg"));
}

// ---------------------------------------------------------------- sharing SDL audio

TEST(AudioSessions, DevicesShareSdlAudioAndTheLastOneQuitsIt) {
    // Counts must start from zero, which is why this test does not use the fixture: its device
    // would hold a session of its own.
    ASSERT_EQ(SdlAudioSession::OpenCount(), 0);
    ASSERT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    {
        // Held by pointer so that the devices can be destroyed in a chosen order, with a load
        // after each to prove that the remaining ones still work.
        auto first = std::make_unique<HeadlessAudioDevice>();
        auto sdl = std::make_unique<SdlAudioDevice>();
        auto second = std::make_unique<HeadlessAudioDevice>();
        EXPECT_EQ(SdlAudioSession::OpenCount(), 3);
        first.reset();
        EXPECT_NE(LoadNow(*second, TestSound("click_30ms.wav")), 0) << "a headless device outlives another";
        EXPECT_NE(LoadNow(*sdl, TestSound("click_30ms.wav")), 0) << "the SDL device outlives a headless one";
        sdl.reset();
        EXPECT_NEAR(second->ClipLength(LoadNow(*second, TestSound("tone_440hz_2s_44100.ogg"))), 2.0, 1e-9);
        EXPECT_EQ(SdlAudioSession::OpenCount(), 1);
    }
    EXPECT_EQ(SdlAudioSession::OpenCount(), 0);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "SDL audio left initialised";
    HeadlessAudioDevice again;
    EXPECT_NE(LoadNow(again, TestSound("click_30ms.wav")), 0) << "SDL audio opens again after a full close";
}

}  // namespace
}  // namespace mivo

namespace mivo {
namespace {

// ---------------------------------------------------------------- requests

// The reading of a clip's length runs beside the frame that asked, yet the
// answers keep the backend's promise: all in the next Update, in request order.
TEST(HeadlessAudioRequests, LengthsAreReadOnAWorkerAndAnsweredInTheNextUpdateInOrder) {
    const std::thread::id mainThread = std::this_thread::get_id();
    std::mutex mutex;
    std::vector<std::thread::id> readers;
    // This reader stands in for real file reading, so the paths need not exist. It returns true
    // with a length, or false with a reason.
    HeadlessAudioDevice device([&](const std::string& path, double& length, std::string& error) {
        {
            // Readers run off this thread and may overlap, so the shared list needs the lock.
            std::lock_guard<std::mutex> lock(mutex);
            readers.push_back(std::this_thread::get_id());
        }
        if (path.find("bad") != std::string::npos) {
            error = "not audio";
            return false;
        }
        // The path's length serves as the clip's length, so a clip can be matched to its request:
        // "/songs/third.ogg" gives 16.
        length = static_cast<double>(path.size());
        return true;
    });
    std::vector<std::string> answers;
    auto record = [&](const std::string& name) {
        // The name is captured by value because the parameter refers to a temporary that is gone
        // by the time the answer runs.
        return [&answers, name](bool ok, AudioClipId clip, const std::string& error) {
            answers.push_back(name + (ok ? " ok " + std::to_string(clip) : " failed: " + error));
        };
    };
    device.RequestClip("/songs/first.ogg", record("first"));
    device.RequestClip("/songs/bad.ogg", record("bad"));
    device.RequestClip("/songs/third.ogg", record("third"));
    EXPECT_TRUE(answers.empty()) << "nothing answers inside the request";

    device.Update(1.0 / 60);
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[0], "first ok 1");
    // Finding the text at position 0 makes this a prefix check, which leaves the rest of the
    // message free.
    EXPECT_EQ(answers[1].rfind("bad failed: ", 0), 0u) << answers[1];
    EXPECT_NE(answers[1].find("/songs/bad.ogg"), std::string::npos) << "the reason names the file";
    // The failed request uses up no id, so the third request gets clip 2.
    EXPECT_EQ(answers[2], "third ok 2");
    EXPECT_DOUBLE_EQ(device.ClipLength(2), static_cast<double>(std::string("/songs/third.ogg").size()));
    // One read per request, the failed one included. No lock is needed now: all three answers are
    // in, and each reader noted its thread before returning.
    ASSERT_EQ(readers.size(), 3u);
    for (const std::thread::id reader : readers) EXPECT_NE(reader, mainThread) << "read on the frame loop's thread";
}

}  // namespace
}  // namespace mivo
