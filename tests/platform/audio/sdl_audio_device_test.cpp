// The SDL backend on SDL's dummy driver (set by CTest): it consumes audio in
// real time with no sound card, so these tests let a little real time pass,
// about a quarter of a second each. They wait for what the audio does (the
// position reaching a value) rather than for a time, so a loaded machine
// makes them slower, not flaky.
// Exact timing rules are tested on SongClock with a fake clock instead.

#include "platform/sdl/sdl_audio_device.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <thread>

#include "platform/audio/audio_test_files.h"
#include "platform/log/platform_log.h"

namespace mivo {
namespace {

using test::TestSound;

double Seconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

class SdlAudio : public testing::Test {
protected:
    // Generous: on a loaded CI machine the audio thread may wait for a core.
    static constexpr double kDeadline = 2.0;

    void SetUp() override {
        ASSERT_TRUE(device.IsOpen()) << "the dummy audio driver should always open";
    }

    AudioClipId Load(const std::string& path) {
        AudioClipId loaded = 0;
        device.RequestClip(path, [&](bool ok, AudioClipId clip, const std::string& error) {
            EXPECT_TRUE(ok) << error;
            loaded = clip;
        });
        device.WaitForPendingRequests();
        device.Update(0.0);
        return loaded;
    }

    // Runs frames (Update, then `frame`) while `frame` returns true and less
    // than `seconds` of real time have passed. Returns the time taken. No
    // sleeping: the audio thread runs meanwhile; yielding leaves it a core.
    double RunWhile(double seconds, const std::function<bool()>& frame) {
        const double start = Seconds();
        while (Seconds() - start < seconds) {
            device.Update(1.0 / 60.0);
            if (!frame()) break;
            std::this_thread::yield();
        }
        return Seconds() - start;
    }

    // Runs until the music reaches `position`, checking every frame that it
    // never moves back. Returns the real time taken, or a failure.
    testing::AssertionResult RunUntilPosition(double position, double* elapsed = nullptr) {
        double previous = device.MusicPosition();
        int backwards = 0;
        const double took = RunWhile(kDeadline, [&] {
            const double now = device.MusicPosition();
            if (now < previous) ++backwards;
            previous = now;
            return now < position;
        });
        if (elapsed) *elapsed = took;
        if (backwards > 0) return testing::AssertionFailure() << "moved back " << backwards << " times";
        if (previous < position) {
            return testing::AssertionFailure() << "reached only " << previous << " s of " << position << " s in "
                                               << took << " s";
        }
        return testing::AssertionSuccess();
    }

    SdlAudioDevice device;
};

TEST(SdlAudioOptions, LatencyIsOneMixerBufferPlusTheExtraGiven) {
    SdlAudioDeviceOptions options;
    options.bufferFrames = 256;
    options.extraLatencySeconds = 0.030;
    SdlAudioDevice device(options);
    EXPECT_NEAR(device.OutputLatencySeconds(), 256.0 / 44100.0 + 0.030, 1e-12);
    // The player's offset replaces the extra, either way, at any time.
    device.SetLatencyOffset(-0.020);
    EXPECT_NEAR(device.OutputLatencySeconds(), 256.0 / 44100.0 - 0.020, 1e-12);
    device.SetLatencyOffset(0.120);
    EXPECT_NEAR(device.OutputLatencySeconds(), 256.0 / 44100.0 + 0.120, 1e-12);
}

TEST(SdlAudioWithoutSoundDevice, PlaysSilentWithAWarningAndTheClockStillRuns) {
    // A driver that cannot open, as on a machine with no sound card.
    ScopedLogCapture log;
    ASSERT_EQ(setenv("SDL_AUDIODRIVER", "no_such_driver", 1), 0);
    SdlAudioDevice device;
    ASSERT_EQ(setenv("SDL_AUDIODRIVER", "dummy", 1), 0);
    ASSERT_TRUE(device.IsOpen());
    EXPECT_TRUE(device.IsSilent());
    EXPECT_TRUE(log.Contains("plays silent"));
    EXPECT_EQ(log.Count(LogSeverity::Error), 0u) << "a game that plays on is no error";

    AudioClipId clip = 0;
    device.RequestClip(TestSound("tone_440hz_1s_44100.wav"), [&](bool ok, AudioClipId loaded, const std::string& error) {
        EXPECT_TRUE(ok) << error;
        clip = loaded;
    });
    device.WaitForPendingRequests();
    device.Update(0.0);
    ASSERT_NE(clip, 0);
    device.SetMusic(clip);
    device.PlayMusic();
    const double start = Seconds();
    while (device.MusicPosition() < 0.1 && Seconds() - start < 2.0) {
        device.Update(1.0 / 60.0);
        std::this_thread::yield();
    }
    EXPECT_GE(device.MusicPosition(), 0.1) << "the song clock stood still without a sound device";
}

TEST_F(SdlAudio, PlayingPositionAdvancesMonotonicallyAndNeverAheadOfRealTime) {
    device.SetMusic(Load(TestSound("tone_440hz_1s_44100.wav")));
    device.PlayMusic();
    double elapsed = 0.0;
    ASSERT_TRUE(RunUntilPosition(0.2, &elapsed));
    EXPECT_TRUE(device.IsMusicPlaying());
    // The clock follows the mixer, which cannot be heard before it has played:
    // never ahead of real time (the dummy driver runs a few percent fast).
    EXPECT_LT(device.MusicPosition(), elapsed + 0.03);
}

TEST_F(SdlAudio, SeekWhilePlayingJumpsExactlyThenContinuesFromThere) {
    device.SetMusic(Load(TestSound("tone_440hz_1s_44100.wav")));
    device.PlayMusic();
    ASSERT_TRUE(RunUntilPosition(0.03));
    device.SetMusicPosition(0.6);
    EXPECT_EQ(device.MusicPosition(), 0.6);
    double elapsed = 0.0;
    ASSERT_TRUE(RunUntilPosition(0.7, &elapsed));
    EXPECT_LT(device.MusicPosition(), 0.6 + elapsed + 0.03) << "ran ahead of the audio from 0.6";
}

TEST_F(SdlAudio, PauseFreezesThePositionAndResumeContinues) {
    device.SetMusic(Load(TestSound("tone_440hz_1s_44100.wav")));
    device.PlayMusic();
    ASSERT_TRUE(RunUntilPosition(0.05));
    device.PauseMusic();
    const double paused = device.MusicPosition();
    int moved = 0;
    RunWhile(0.05, [&] {
        if (device.MusicPosition() != paused) ++moved;
        return true;
    });
    EXPECT_EQ(moved, 0);
    EXPECT_FALSE(device.IsMusicPlaying());
    device.ResumeMusic();
    EXPECT_EQ(device.MusicPosition(), paused) << "no jump on resume";
    ASSERT_TRUE(RunUntilPosition(paused + 0.05));
}

TEST_F(SdlAudio, ClipThatPlaysToItsEndStopsAtItsLength) {
    const AudioClipId clip = Load(TestSound("tone_440hz_250ms_48000.wav"));
    device.SetMusic(clip);
    device.PlayMusic();
    RunWhile(kDeadline, [&] { return device.IsMusicPlaying(); });
    EXPECT_FALSE(device.IsMusicPlaying());
    EXPECT_EQ(device.MusicPosition(), device.ClipLength(clip));
}

// A replay: the song stopped at its end (or paused short of it by the end of
// the round), then the song player's restart within one frame: back to 0,
// primed (play, pause), and a moment later played. The audio handed out must
// come from the start of the clip, whatever the transport calls before it.
enum class Restart { StopThenPlay, SeekPrimeThenPlay };
struct ReplayCase {
    const char* name;
    const char* file;   // a wav decoded whole, an ogg or mp3 decoded as it plays
    bool playToTheEnd;  // else paused at 0.15 s
    Restart restart;
};
void PrintTo(const ReplayCase& c, std::ostream* os) { *os << c.name; }

class SdlAudioReplay : public SdlAudio, public testing::WithParamInterface<ReplayCase> {};

TEST_P(SdlAudioReplay, AudioStartsFromTheStartAgain) {
    const ReplayCase& c = GetParam();
    const AudioClipId clip = Load(TestSound(c.file));
    device.SetMusic(clip);
    device.PlayMusic();
    if (c.playToTheEnd) {
        device.SetMusicPosition(device.ClipLength(clip) - 0.1);
        RunWhile(kDeadline, [&] { return device.IsMusicPlaying(); });
        ASSERT_EQ(device.MusicPosition(), device.ClipLength(clip));
    } else {
        ASSERT_TRUE(RunUntilPosition(0.15));
        device.PauseMusic();
    }
    if (c.restart == Restart::StopThenPlay) {
        device.StopMusic();
    } else {
        device.SetMusicPosition(0.0);
        device.PlayMusic();
        device.PauseMusic();
    }
    EXPECT_EQ(device.MusicPosition(), 0.0);
    device.PlayMusic();
    ASSERT_TRUE(RunUntilPosition(0.05));
    EXPECT_LT(device.MusicPosition(), 0.1) << "the clock jumped ahead of a replay from 0";
    const SdlAudioDevice::MusicHandout handout = device.LastMusicHandout();
    EXPECT_TRUE(handout.played) << "no music handed out after the replay";
    EXPECT_LT(handout.songSeconds, 0.1) << "the mixer went on from where the last round left it";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SdlAudioReplay,
    testing::Values(ReplayCase{"EndThenStop", "tone_440hz_250ms_48000.wav", true, Restart::StopThenPlay},
                    ReplayCase{"EndThenSeekAndPrime", "tone_440hz_250ms_48000.wav", true, Restart::SeekPrimeThenPlay},
                    ReplayCase{"PausedThenStop", "tone_440hz_250ms_48000.wav", false, Restart::StopThenPlay},
                    ReplayCase{"PausedThenSeekAndPrime", "tone_440hz_250ms_48000.wav", false,
                               Restart::SeekPrimeThenPlay},
                    ReplayCase{"OggEndThenSeekAndPrime", "tone_440hz_2s_44100.ogg", true, Restart::SeekPrimeThenPlay},
                    ReplayCase{"OggPausedThenSeekAndPrime", "tone_440hz_2s_44100.ogg", false,
                               Restart::SeekPrimeThenPlay},
                    ReplayCase{"Mp3EndThenSeekAndPrime", "tone_440hz_1s_lame.mp3", true, Restart::SeekPrimeThenPlay},
                    ReplayCase{"Mp3PausedThenSeekAndPrime", "tone_440hz_1s_lame.mp3", false,
                               Restart::SeekPrimeThenPlay}),
    [](const testing::TestParamInfo<ReplayCase>& info) { return info.param.name; });

// Captures the loudest sample the mixer sends to the device, from the
// moment it is installed (Mix_SetPostMix takes the audio lock).
std::atomic<int> g_peak{0};
std::atomic<int> g_buffers{0};
void SDLCALL CapturePeak(void*, Uint8* stream, int len) {
    const Sint16* samples = reinterpret_cast<const Sint16*>(stream);
    int peak = 0;
    for (int i = 0; i < len / 2; ++i) peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    int seen = g_peak.load();
    while (peak > seen && !g_peak.compare_exchange_weak(seen, peak)) {
    }
    g_buffers.fetch_add(1);
}

TEST_F(SdlAudio, MusicReachesTheMixerOutputAtItsVolumeAndTimeRunsEvenWhenSilent) {
    device.SetMusic(Load(TestSound("tone_440hz_1s_44100.wav")));
    struct Case {
        float volume;
        int expectedPeak;  // the tone peaks at half scale, 16383
    };
    Mix_SetPostMix(&CapturePeak, nullptr);
    // Rising volumes: a buffer mixed just before a reset can only carry a
    // lower peak than the case expects, so it cannot spoil the maximum.
    for (const Case& c : {Case{0.0f, 0}, Case{0.5f, 8191}, Case{1.0f, 16383}}) {
        SCOPED_TRACE(c.volume);
        device.StopMusic();
        device.SetMusicPosition(0.1);  // past the fade-in
        device.SetMusicVolume(c.volume);
        device.PlayMusic();
        g_peak.store(0);
        g_buffers.store(0);
        RunWhile(kDeadline, [] { return g_buffers.load() < 6; });
        EXPECT_GE(g_buffers.load(), 6);
        EXPECT_NEAR(g_peak.load(), c.expectedPeak, 300);
        ASSERT_TRUE(RunUntilPosition(0.11)) << "the song clock runs at any volume";
    }
    Mix_SetPostMix(nullptr, nullptr);
}

struct StreamedSongCase {
    const char* name;
    const char* file;
    double length;
    double seeks[3];  // each at least 0.05 s before the end
};
void PrintTo(const StreamedSongCase& c, std::ostream* os) { *os << c.name; }

class SdlAudioStreamedSong : public SdlAudio, public testing::WithParamInterface<StreamedSongCase> {};

TEST_P(SdlAudioStreamedSong, IsMixedAsItDecodesAndSeeksToTheFrame) {
    // Songs are decoded while they play, never whole: the sound must reach
    // the mixer, and a seek must be heard from where it asked, not from what
    // was decoded ahead.
    const StreamedSongCase& c = GetParam();
    const AudioClipId clip = Load(TestSound(c.file));
    ASSERT_NEAR(device.ClipLength(clip), c.length, 1e-9) << "the song clock and the song's end go by this";
    device.SetMusic(clip);
    device.SetMusicPosition(0.1);  // past the tone's fade-in
    Mix_SetPostMix(&CapturePeak, nullptr);
    g_peak.store(0);
    g_buffers.store(0);
    device.PlayMusic();
    ASSERT_TRUE(RunUntilPosition(0.3));
    Mix_SetPostMix(nullptr, nullptr);
    EXPECT_GT(g_peak.load(), 12000) << "the decoded song is not in the mix";

    for (const double target : c.seeks) {
        SCOPED_TRACE(target);
        device.SetMusicPosition(target);
        double elapsed = 0.0;
        ASSERT_TRUE(RunUntilPosition(target + 0.05, &elapsed));
        const SdlAudioDevice::MusicHandout handout = device.LastMusicHandout();
        EXPECT_TRUE(handout.played);
        EXPECT_GE(handout.songSeconds, target - 1e-9);
        EXPECT_LT(handout.songSeconds, target + elapsed + 0.03) << "the mixer did not go on from the seek";
    }
    RunWhile(kDeadline, [&] { return device.IsMusicPlaying(); });
    EXPECT_EQ(device.MusicPosition(), device.ClipLength(clip)) << "plays to its end and stops there";
}

INSTANTIATE_TEST_SUITE_P(
    Files, SdlAudioStreamedSong,
    testing::Values(StreamedSongCase{"Ogg", "tone_440hz_2s_44100.ogg", test::kToneOgg2sLength, {1.5, 0.4, 1.9}},
                    StreamedSongCase{"Mp3", "tone_440hz_1s_lame.mp3", test::kToneMp3GaplessLength, {0.6, 0.2, 0.9}}),
    [](const testing::TestParamInfo<StreamedSongCase>& info) { return info.param.name; });

TEST_F(SdlAudio, StoppingOneShotsLeavesTheMusicSounding) {
    device.SetMusic(Load(TestSound("tone_440hz_1s_44100.wav")));
    device.SetMusicPosition(0.1);  // past the fade-in
    device.PlayMusic();
    device.PlayOneShot(TestSound("click_30ms.wav"), 1.0f);
    device.StopAllOneShots();
    EXPECT_EQ(Mix_Playing(-1), 0);
    Mix_SetPostMix(&CapturePeak, nullptr);
    g_peak.store(0);
    g_buffers.store(0);
    RunWhile(kDeadline, [] { return g_buffers.load() < 6; });
    Mix_SetPostMix(nullptr, nullptr);
    EXPECT_TRUE(device.IsMusicPlaying());
    EXPECT_NEAR(g_peak.load(), 16383, 300) << "the music is still mixed, and nothing else";
}

TEST_F(SdlAudio, OneShotsOverlapEachOnItsOwnVoiceAndVolume) {
    // A 1 s sound, so that all three still play when checked even on a slow machine.
    const std::string sound = TestSound("tone_440hz_1s_44100.wav");
    device.PreloadOneShot(sound);
    ASSERT_EQ(Mix_Playing(-1), 0);
    device.PlayOneShot(sound, 0.25f);
    device.PlayOneShot(sound, 1.0f);
    device.PlayOneShot(sound, 0.5f);
    device.PlayOneShot(sound, 0.0f);  // silent: takes no voice
    EXPECT_EQ(Mix_Playing(-1), 3);
    EXPECT_EQ(Mix_Volume(0, -1), 32);
    EXPECT_EQ(Mix_Volume(1, -1), 128);
    EXPECT_EQ(Mix_Volume(2, -1), 64);
    device.StopAllOneShots();
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(SdlAudio, SecondDeviceLogsThatItsMusicIsSilent) {
    ScopedLogCapture log;
    SdlAudioDevice second;
    EXPECT_TRUE(log.Contains("already plays the music"));
}

}  // namespace
}  // namespace mivo
