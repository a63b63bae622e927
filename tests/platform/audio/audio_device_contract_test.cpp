// Behaviour both audio backends must share, so that game code tested headless
// behaves the same on a phone. Run against each backend; nothing here depends
// on real time passing (the SDL-only and headless-only files cover that).

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "platform/audio/audio_file_check.h"
#include "platform/audio/audio_test_files.h"
#include "platform/headless/headless_audio_device.h"
#include "platform/log/platform_log.h"
#include "platform/sdl/sdl_audio_device.h"
#include "support/temp_folder.h"

namespace mivo {
namespace {

using test::TestSound;

// How to wait for the backend's clip decoding, which the SDL device does on a worker thread.
template <typename Device>
void SettleRequests(Device&) {}
// Blocks until the worker threads have finished decoding. It delivers nothing by itself: the
// answers still wait for the next Update.
template <>
void SettleRequests<SdlAudioDevice>(SdlAudioDevice& device) {
    device.WaitForPendingRequests();
}

// What a RequestClip callback received. The defaults equal a failed answer, with clip 0 meaning no
// clip.
struct Answer {
    bool ok = false;
    AudioClipId clip = 0;
    std::string error;
};

// GoogleTest builds this fixture once per test and backend, so each test starts with a new device.
// The tests reach its members through this-> because the base class depends on the template
// parameter.
template <typename Device>
class AudioDeviceContract : public testing::Test {
protected:
    // Requests, waits for the decode, and delivers the answer with one Update.
    Answer Request(const std::string& path) {
        // The callback writes to this local by reference, which works because the Update below
        // runs it before the function returns.
        Answer answer;
        int calls = 0;
        device.RequestClip(path, [&](bool ok, AudioClipId clip, const std::string& error) {
            ++calls;
            answer = Answer{ok, clip, error};
        });
        // Must come before Update; otherwise the SDL device may still be decoding and have no
        // answer to give.
        SettleRequests(device);
        // Zero seconds, so answers are delivered without moving any music that is playing.
        device.Update(0.0);
        // Catches a callback that never ran as well as one that ran twice.
        EXPECT_EQ(calls, 1) << path;
        return answer;
    }

    // Loads a clip and puts it on the music channel, stopped at 0. The returned id lets a test ask
    // for its length or release it.
    AudioClipId LoadMusic(const std::string& path) {
        const Answer answer = Request(path);
        EXPECT_TRUE(answer.ok) << answer.error;
        device.SetMusic(answer.clip);
        return answer.clip;
    }

    Device device;
};

// Gives the typed tests readable names; without it GoogleTest would number the backends 0 and 1.
class BackendNames {
public:
    template <typename T>
    static std::string GetName(int) {
        return std::is_same_v<T, SdlAudioDevice> ? "Sdl" : "Headless";
    }
};

using Backends = testing::Types<HeadlessAudioDevice, SdlAudioDevice>;
TYPED_TEST_SUITE(AudioDeviceContract, Backends, BackendNames);

// Callers may rely on the callback not running before RequestClip returns, even when the clip is
// ready at once. The count is checked after each step to show which one delivers.
TYPED_TEST(AudioDeviceContract, RequestIsAnsweredInALaterUpdateNeverInsideTheCall) {
    int calls = 0;
    Answer answer;
    this->device.RequestClip(TestSound("tone_440hz_1s_44100.wav"),
                             [&](bool ok, AudioClipId clip, const std::string& error) {
                                 ++calls;
                                 answer = Answer{ok, clip, error};
                             });
    EXPECT_EQ(calls, 0) << "answered inside RequestClip";
    SettleRequests(this->device);
    // Decoding is finished by now, yet the answer must still be held back for Update.
    EXPECT_EQ(calls, 0) << "answered outside Update";
    this->device.Update(1.0 / 60.0);
    ASSERT_EQ(calls, 1);
    EXPECT_TRUE(answer.ok) << answer.error;
    EXPECT_NE(answer.clip, 0);
    // A second Update shows that an answered request is removed from the queue.
    this->device.Update(1.0 / 60.0);
    EXPECT_EQ(calls, 1) << "answered twice";
}

TYPED_TEST(AudioDeviceContract, AnswersArriveInRequestOrderAndEachSuccessIsANewClip) {
    std::vector<std::string> order;
    std::vector<AudioClipId> clips;
    // Makes a callback that records its own name. The name is copied into it because the parameter
    // is gone by the time the callback runs; the two lists are shared by reference.
    auto track = [&](const std::string& name) {
        return [&, name](bool ok, AudioClipId clip, const std::string&) {
            order.push_back(name);
            if (ok) clips.push_back(clip);
        };
    };
    // A longer ogg goes first and a missing file second, so the order in which the work finishes
    // may differ from the order of the requests. Only the latter may show in the answers.
    this->device.RequestClip(TestSound("tone_440hz_2s_44100.ogg"), track("ogg"));
    this->device.RequestClip(TestSound("missing.wav"), track("missing"));
    this->device.RequestClip(TestSound("tone_440hz_1s_44100.wav"), track("wav"));
    this->device.RequestClip(TestSound("tone_440hz_1s_44100.wav"), track("wav again"));
    ScopedLogCapture log;
    SettleRequests(this->device);
    this->device.Update(0.0);
    EXPECT_EQ(order, (std::vector<std::string>{"ogg", "missing", "wav", "wav again"}));
    // The missing file adds no clip, so the list holds ogg, wav and wav again. The last two come
    // from the same file and must still have different ids.
    ASSERT_EQ(clips.size(), 3u);
    EXPECT_NE(clips[0], clips[1]);
    EXPECT_NE(clips[1], clips[2]);
}

TYPED_TEST(AudioDeviceContract, ClipsRequestedTogetherAllLoad) {
    // A song list asks for several songs at once; the SDL device decodes each
    // on its own thread, all converting at the same moment (and the first
    // conversions of a process set up shared state).
    std::vector<std::string> failed;
    int loaded = 0;
    // Four rounds of four files, all requested before the first wait, make 16 decodes that may
    // overlap.
    for (int i = 0; i < 4; ++i) {
        for (const char* name : {"tone_440hz_1s_44100.wav", "tone_440hz_250ms_48000.wav", "tone_440hz_2s_44100.ogg",
                                 "tone_440hz_1s_lame.mp3"}) {
            this->device.RequestClip(TestSound(name), [&](bool ok, AudioClipId, const std::string& error) {
                if (ok) ++loaded;
                else failed.push_back(error);
            });
        }
    }
    SettleRequests(this->device);
    this->device.Update(0.0);
    EXPECT_EQ(loaded, 16);
    // Compared with an empty list instead of by size, so a failure prints the error texts.
    EXPECT_EQ(failed, std::vector<std::string>{});
}

// The callback adds a request while Update is handing out answers. The new one must neither be
// answered in that same Update nor get lost.
TYPED_TEST(AudioDeviceContract, RequestMadeInsideACallbackIsAnsweredOnALaterUpdate) {
    // Success adds 1 and failure 100, so the final 1 rules out a failed inner request as well as
    // one answered twice.
    int inner = 0;
    this->device.RequestClip(TestSound("click_30ms.wav"), [&](bool, AudioClipId, const std::string&) {
        this->device.RequestClip(TestSound("click_30ms.wav"),
                                 [&](bool ok, AudioClipId, const std::string&) { inner += ok ? 1 : 100; });
    });
    SettleRequests(this->device);
    this->device.Update(0.0);
    EXPECT_EQ(inner, 0);
    // The inner request only began during the Update above, so it needs a wait of its own.
    SettleRequests(this->device);
    this->device.Update(0.0);
    EXPECT_EQ(inner, 1);
}

// Four ways to fail: no file, an empty one, one that isn't audio and one with a damaged header.
// Each must give clip 0, an error that contains the path, and a single log line.
TYPED_TEST(AudioDeviceContract, FailedRequestsReportWhyAndLogTheFile) {
    for (const char* name : {"missing.wav", "empty.wav", "not_audio.ogg", "broken_header.wav"}) {
        SCOPED_TRACE(name);
        ScopedLogCapture log;
        const std::string path = TestSound(name);
        const Answer answer = this->Request(path);
        EXPECT_FALSE(answer.ok);
        EXPECT_EQ(answer.clip, 0);
        EXPECT_NE(answer.error.find(path), std::string::npos) << answer.error;
        // More than 20 characters beyond the path, so an error that merely repeats the path
        // doesn't pass.
        EXPECT_GT(answer.error.size(), path.size() + 20) << "no reason given: " << answer.error;
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains(path));
    }
}

TYPED_TEST(AudioDeviceContract, OnlyRegularFilesUpToTheSizeLimitAreOpened) {
    // A device or a FIFO would be read forever, a huge file held whole: each is
    // refused before a decoder sees it, for songs and one-shots alike.
    const test_support::TempFolder folder;
    const std::string fifo = folder.File("song.fifo");
    // Nobody writes to this FIFO, so simply opening it for reading would block and the test would
    // hang.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string huge = folder.File("huge.wav");
    std::filesystem::copy_file(TestSound("tone_440hz_1s_44100.wav"), huge);
    // The copy starts with a valid wav header and is one byte over the limit, so size is the only
    // ground for refusing it.
    std::filesystem::resize_file(huge, kMaxAudioFileBytes + 1);  // sparse: no disk used
    struct Case {
        std::string path;
        const char* reason;
    };
    for (const Case& c : {Case{"/dev/zero", "not a regular file"}, Case{fifo, "not a regular file"},
                          Case{folder.Path().string(), "not a regular file"}, Case{huge, "more than the limit"}}) {
        SCOPED_TRACE(c.path);
        ScopedLogCapture log;
        const Answer answer = this->Request(c.path);
        EXPECT_FALSE(answer.ok);
        EXPECT_NE(answer.error.find(c.reason), std::string::npos) << answer.error;
        // One-shots load by a separate call, so they need the same check. Together with the
        // request above, that makes two lines in the log.
        this->device.PlayOneShot(c.path, 1.0f);
        EXPECT_EQ(log.Lines().size(), 2u) << "one line for the song, one for the one-shot";
    }
}

// Asks for a path before the file exists and again once it does. A device that cached the failure
// would refuse the second time.
TYPED_TEST(AudioDeviceContract, FailureIsNotRememberedSoAFixedFileLoads) {
    // A folder of its own: CTest may run the two backends' cases at once.
    const test_support::TempFolder folder;
    const std::filesystem::path path = folder.File("late_file.wav");
    ScopedLogCapture log;
    EXPECT_FALSE(this->Request(path.string()).ok);
    // Same path as before, so only the file's presence has changed between the two requests.
    std::filesystem::copy_file(TestSound("tone_440hz_1s_44100.wav"), path);
    const Answer second = this->Request(path.string());
    EXPECT_TRUE(second.ok) << second.error;
}

// The wavs differ in sample rate, 44100 and 48000, so a length worked out with the wrong rate
// would show up here.
TYPED_TEST(AudioDeviceContract, ClipLengthsMatchTheFiles) {
    struct Case {
        const char* name;
        double seconds;
    };
    for (const Case& c : {Case{"tone_440hz_1s_44100.wav", test::kTone1sLength},
                          Case{"tone_440hz_250ms_48000.wav", test::kTone250msLength},
                          Case{"tone_440hz_2s_44100.ogg", test::kToneOgg2sLength},
                          Case{"click_30ms.wav", test::kClickLength}}) {
        SCOPED_TRACE(c.name);
        const Answer answer = this->Request(TestSound(c.name));
        ASSERT_TRUE(answer.ok) << answer.error;
        // Within one frame at 44.1 kHz: the SDL backend counts decoded (resampled) frames.
        EXPECT_NEAR(this->device.ClipLength(answer.clip), c.seconds, 1.0 / 44100.0);
    }
}

TYPED_TEST(AudioDeviceContract, Mp3ClipsLoadWithTheirLength) {
    // tools: lame -b 128 tone_440hz_1s_44100.wav tone_440hz_1s_lame.mp3. An mp3
    // holds whole frames of 1152 samples, so the decoder may report up to one
    // frame (26 ms) more than the wav it was made from, never less.
    const Answer answer = this->Request(TestSound("tone_440hz_1s_lame.mp3"));
    ASSERT_TRUE(answer.ok) << answer.error;
    // One sample of slack for rounding; beyond that, the clip may not be shorter than the wav.
    EXPECT_GE(this->device.ClipLength(answer.clip), test::kTone1sLength - 1.0 / 44100.0);
    // 1152 / 44100 is about 0.026 s, the most that a last, partly filled frame can add.
    EXPECT_LE(this->device.ClipLength(answer.clip), test::kTone1sLength + 1152.0 / 44100.0 + 1.0 / 44100.0);
}

// Walks one clip through the stopped, playing and paused states, including the calls that must do
// nothing in the state they meet. The steps build on each other, so their order matters.
TYPED_TEST(AudioDeviceContract, TransportFollowsTheDocumentedStates) {
    this->LoadMusic(TestSound("tone_440hz_1s_44100.wav"));
    auto& d = this->device;
    EXPECT_FALSE(d.IsMusicPlaying());
    EXPECT_EQ(d.MusicPosition(), 0.0);

    d.ResumeMusic();  // not paused: nothing
    EXPECT_FALSE(d.IsMusicPlaying());
    d.PauseMusic();  // not playing: nothing
    d.PlayMusic();
    EXPECT_TRUE(d.IsMusicPlaying());
    d.PlayMusic();  // already playing: nothing
    EXPECT_TRUE(d.IsMusicPlaying());
    d.PauseMusic();
    EXPECT_FALSE(d.IsMusicPlaying());
    d.ResumeMusic();
    EXPECT_TRUE(d.IsMusicPlaying());
    d.PauseMusic();
    d.PlayMusic();  // plays on from the pause
    EXPECT_TRUE(d.IsMusicPlaying());
    // Unlike a pause, a stop gives up the position, so the next play would begin at 0.
    d.StopMusic();
    EXPECT_FALSE(d.IsMusicPlaying());
    EXPECT_EQ(d.MusicPosition(), 0.0);

    // Seeks while stopped: the position is kept for the next PlayMusic.
    d.SetMusicPosition(0.4);
    EXPECT_EQ(d.MusicPosition(), 0.4);
    EXPECT_FALSE(d.IsMusicPlaying()) << "seeking does not start the music";
    d.PlayMusic();
    EXPECT_TRUE(d.IsMusicPlaying());
    // The comparison is exact even while playing, because no Update has run since the seek.
    EXPECT_EQ(d.MusicPosition(), 0.4) << "plays from where the seek put it";
    d.SetMusicPosition(0.7);
    EXPECT_EQ(d.MusicPosition(), 0.7);
    EXPECT_TRUE(d.IsMusicPlaying()) << "seeking keeps the music playing";
}

TYPED_TEST(AudioDeviceContract, SeekIsClampedToTheClip) {
    const AudioClipId clip = this->LoadMusic(TestSound("tone_440hz_1s_44100.wav"));
    // Taken from the device instead of the file's nominal length, since decoding may change it by
    // a fraction of a frame.
    const double length = this->device.ClipLength(clip);
    struct Case {
        double to;
        double expected;
    };
    // NaN needs its own row: it compares false with everything, so a plain clamp would let it
    // through. It must become 0.
    for (const Case& c : {Case{-1.0, 0.0}, Case{0.3, 0.3}, Case{5.0, length}, Case{length, length},
                          Case{std::numeric_limits<double>::quiet_NaN(), 0.0}}) {
        SCOPED_TRACE(c.to);
        this->device.SetMusicPosition(c.to);
        EXPECT_EQ(this->device.MusicPosition(), c.expected);
    }
}

TYPED_TEST(AudioDeviceContract, PlayAtTheEndStartsAgainFromZero) {
    const AudioClipId clip = this->LoadMusic(TestSound("tone_440hz_1s_44100.wav"));
    // The clamp lets the position rest exactly at the end, where there is nothing left to play.
    this->device.SetMusicPosition(this->device.ClipLength(clip));
    this->device.PlayMusic();
    EXPECT_TRUE(this->device.IsMusicPlaying());
    // Play at the end rewinds. Keeping the old position would leave the music playing with no
    // sound left.
    EXPECT_EQ(this->device.MusicPosition(), 0.0);
}

TYPED_TEST(AudioDeviceContract, SetMusicPutsTheNewClipAtZeroStopped) {
    this->LoadMusic(TestSound("tone_440hz_1s_44100.wav"));
    this->device.SetMusicPosition(0.5);
    // The old clip is playing from 0.5 when it is replaced, so both the playing state and the
    // position have something to lose.
    this->device.PlayMusic();
    const Answer other = this->Request(TestSound("tone_440hz_2s_44100.ogg"));
    ASSERT_TRUE(other.ok);
    this->device.SetMusic(other.clip);
    EXPECT_FALSE(this->device.IsMusicPlaying());
    EXPECT_EQ(this->device.MusicPosition(), 0.0);
    // 1.5 s lies past the end of the old 1 s clip; a bound left over from it would cut the seek to
    // 1.
    this->device.SetMusicPosition(1.5);
    EXPECT_EQ(this->device.MusicPosition(), 1.5) << "the new clip's length bounds the seek";
}

// Releasing the clip in use must also stop the music, so that the channel doesn't go on with an id
// that no longer stands for a clip.
TYPED_TEST(AudioDeviceContract, ReleasingTheMusicClipEmptiesTheChannel) {
    const AudioClipId clip = this->LoadMusic(TestSound("tone_440hz_1s_44100.wav"));
    this->device.PlayMusic();
    this->device.ReleaseClip(clip);
    EXPECT_FALSE(this->device.IsMusicPlaying());
    EXPECT_EQ(this->device.MusicPosition(), 0.0);
    // Opened after the release, so the expected line has to come from PlayMusic.
    ScopedLogCapture log;
    this->device.PlayMusic();
    EXPECT_FALSE(this->device.IsMusicPlaying());
    EXPECT_TRUE(log.Contains("no music clip"));
}

TYPED_TEST(AudioDeviceContract, UnknownClipsAreLoggedAndChangeNothing) {
    const AudioClipId clip = this->LoadMusic(TestSound("tone_440hz_1s_44100.wav"));
    ScopedLogCapture log;
    // An id that no request here has returned. Each of the three calls below must log one line and
    // leave the loaded clip alone.
    this->device.SetMusic(999);
    EXPECT_EQ(this->device.ClipLength(999), 0.0);
    this->device.ReleaseClip(999);
    EXPECT_EQ(log.Lines().size(), 3u);
    EXPECT_TRUE(log.Contains("999"));
    this->device.PlayMusic();
    EXPECT_TRUE(this->device.IsMusicPlaying()) << "the music clip survived SetMusic(999)";
    EXPECT_NEAR(this->device.ClipLength(clip), 1.0, 1e-6);
}

// Values outside 0..1 are pulled to the nearer end: -0.2 gives 0 and 1.7 gives 1. NaN gives
// silence, not full volume.
TYPED_TEST(AudioDeviceContract, MusicVolumeIsClampedToZeroOne) {
    struct Case {
        float in;
        float expected;
    };
    // The last row sets 1 after the NaN, which shows that the volume can still be changed
    // afterwards.
    for (const Case& c : {Case{0.5f, 0.5f}, Case{-0.2f, 0.0f}, Case{1.7f, 1.0f},
                          Case{std::numeric_limits<float>::quiet_NaN(), 0.0f}, Case{1.0f, 1.0f}}) {
        SCOPED_TRACE(c.in);
        this->device.SetMusicVolume(c.in);
        EXPECT_EQ(this->device.MusicVolume(), c.expected);
    }
}

// Three calls for the same missing file give one line, so a sound triggered again and again
// doesn't fill the log. Preloading shares that memory with playing.
TYPED_TEST(AudioDeviceContract, OneShotThatFailsToLoadIsLoggedOnce) {
    ScopedLogCapture log;
    const std::string path = TestSound("missing_click.wav");
    this->device.PlayOneShot(path, 1.0f);
    this->device.PlayOneShot(path, 0.5f);
    this->device.PreloadOneShot(path);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains(path));
}

}  // namespace
}  // namespace mivo
