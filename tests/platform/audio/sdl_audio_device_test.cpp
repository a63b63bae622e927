// The SDL backend on SDL's dummy driver (set by CTest): it consumes audio in
// real time with no sound card, so these tests let a little real time pass,
// under half a second each, and check with tolerances sized for a busy CI box.
// Exact timing rules are tested on SongClock with a fake clock instead.

#include "platform/sdl/sdl_audio_device.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <functional>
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

    // Runs frames (Update, then `frame`) until `seconds` of real time have
    // passed or `frame` returns false. No sleeping: the audio thread runs
    // meanwhile, and yielding leaves it the core on a busy machine.
    double RunFor(double seconds, const std::function<bool()>& frame) {
        const double start = Seconds();
        while (Seconds() - start < seconds) {
            device.Update(1.0 / 60.0);
            if (!frame()) break;
            std::this_thread::yield();
        }
        return Seconds() - start;
    }

    SdlAudioDevice device;
};

TEST(SdlAudioOptions, LatencyIsOneMixerBufferPlusTheExtraGiven) {
    SdlAudioDeviceOptions options;
    options.bufferFrames = 256;
    options.extraLatencySeconds = 0.030;
    SdlAudioDevice device(options);
    EXPECT_NEAR(device.OutputLatencySeconds(), 256.0 / 44100.0 + 0.030, 1e-12);
}

TEST_F(SdlAudio, PlayingPositionAdvancesMonotonicallyWithRealTime) {
    device.SetMusic(Load(TestSound("tone_440hz_1s_44100.wav")));
    device.PlayMusic();
    double previous = device.MusicPosition();
    int backwards = 0;
    const double elapsed = RunFor(0.3, [&] {
        const double position = device.MusicPosition();
        if (position < previous) ++backwards;
        previous = position;
        return true;
    });
    EXPECT_EQ(backwards, 0);
    EXPECT_TRUE(device.IsMusicPlaying());
    // In step with real time minus the start-up and latency, give or take a
    // loaded machine: the dummy driver paces itself with SDL_Delay.
    EXPECT_GT(previous, elapsed * 0.5);
    EXPECT_LT(previous, elapsed + 0.05);
}

TEST_F(SdlAudio, SeekWhilePlayingJumpsExactlyThenContinuesFromThere) {
    device.SetMusic(Load(TestSound("tone_440hz_1s_44100.wav")));
    device.PlayMusic();
    RunFor(0.05, [] { return true; });
    device.SetMusicPosition(0.6);
    EXPECT_EQ(device.MusicPosition(), 0.6);
    double previous = 0.6;
    int backwards = 0;
    const double elapsed = RunFor(0.15, [&] {
        const double position = device.MusicPosition();
        if (position < previous) ++backwards;
        previous = position;
        return true;
    });
    EXPECT_EQ(backwards, 0);
    EXPECT_GT(previous, 0.6 + elapsed * 0.3);
    EXPECT_LT(previous, 0.6 + elapsed + 0.05);
}

TEST_F(SdlAudio, PauseFreezesThePositionAndResumeContinues) {
    device.SetMusic(Load(TestSound("tone_440hz_1s_44100.wav")));
    device.PlayMusic();
    RunFor(0.1, [] { return true; });
    device.PauseMusic();
    const double paused = device.MusicPosition();
    int moved = 0;
    RunFor(0.05, [&] {
        if (device.MusicPosition() != paused) ++moved;
        return true;
    });
    EXPECT_EQ(moved, 0);
    device.ResumeMusic();
    double previous = paused;
    int backwards = 0;
    RunFor(0.1, [&] {
        if (device.MusicPosition() < previous) ++backwards;
        previous = device.MusicPosition();
        return true;
    });
    EXPECT_EQ(backwards, 0);
    EXPECT_GT(previous, paused + 0.02);
}

TEST_F(SdlAudio, ClipThatPlaysToItsEndStopsAtItsLength) {
    const AudioClipId clip = Load(TestSound("tone_440hz_250ms_48000.wav"));
    device.SetMusic(clip);
    device.PlayMusic();
    RunFor(0.45, [&] { return device.IsMusicPlaying(); });
    EXPECT_FALSE(device.IsMusicPlaying());
    EXPECT_EQ(device.MusicPosition(), device.ClipLength(clip));
}

// Captures the loudest sample the mixer sends to the device.
std::atomic<int> g_peak{0};
std::atomic<int> g_buffers{0};
void SDLCALL CapturePeak(void*, Uint8* stream, int len) {
    const Sint16* samples = reinterpret_cast<const Sint16*>(stream);
    int peak = g_peak.load();
    for (int i = 0; i < len / 2; ++i) peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    g_peak.store(peak);
    g_buffers.fetch_add(1);
}

TEST_F(SdlAudio, MusicReachesTheMixerOutputAtItsVolumeAndTimeRunsEvenWhenSilent) {
    device.SetMusic(Load(TestSound("tone_440hz_1s_44100.wav")));
    struct Case {
        float volume;
        int expectedPeak;  // the tone peaks at half scale, 16383
    };
    Mix_SetPostMix(&CapturePeak, nullptr);
    for (const Case& c : {Case{1.0f, 16383}, Case{0.5f, 8191}, Case{0.0f, 0}}) {
        SCOPED_TRACE(c.volume);
        device.StopMusic();
        device.SetMusicPosition(0.1);  // past the fade-in
        device.SetMusicVolume(c.volume);
        device.PlayMusic();
        g_peak.store(0);
        g_buffers.store(0);
        RunFor(0.1, [] { return g_buffers.load() < 6; });
        EXPECT_GE(g_buffers.load(), 3);
        EXPECT_NEAR(g_peak.load(), c.expectedPeak, 300);
        EXPECT_GT(device.MusicPosition(), 0.1);
    }
    Mix_SetPostMix(nullptr, nullptr);
}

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
    RunFor(0.1, [] { return g_buffers.load() < 6; });
    Mix_SetPostMix(nullptr, nullptr);
    EXPECT_TRUE(device.IsMusicPlaying());
    EXPECT_NEAR(g_peak.load(), 16383, 300) << "the music is still mixed";
}

TEST_F(SdlAudio, OneShotsOverlapEachOnItsOwnVoiceAndVolume) {
    const std::string click = TestSound("click_30ms.wav");
    device.PreloadOneShot(click);
    ASSERT_EQ(Mix_Playing(-1), 0);
    device.PlayOneShot(click, 0.25f);
    device.PlayOneShot(click, 1.0f);
    device.PlayOneShot(click, 0.5f);
    device.PlayOneShot(click, 0.0f);  // silent: takes no voice
    // The click lasts 30 ms; these checks run microseconds after the calls.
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
