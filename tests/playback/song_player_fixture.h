#pragma once
// The song player in the headless host, as the game runs it: the gameplay scene
// "Main" with the state machine, the song player, a time monitor and two probes
// that read the song clock in Update like the note field does (one before the
// player in the update order, one after). Virtual time, 60 frames per second; the
// headless audio position advances exactly with it.
//
// Songs: the packaged 2 s test tone (built-in, by resource name), and longer
// silent WAV songs written into a temp folder at set-up (local songs, by path).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/song_info.h"
#include "core/game_system.h"
#include "core/log_level.h"
#include "core/setting_manager.h"
#include "core/states_manager.h"
#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/world.h"
#include "platform/headless/headless_audio_device.h"
#include "platform/headless/headless_host.h"
#include "platform/log/platform_log.h"
#include "platform/render/text_renderer.h"
#include "playback/mivo_song_player.h"
#include "playback/song_time_monitor.h"
#include "support/game_statics.h"
#include "support/silent_wav.h"
#include "support/temp_folder.h"

namespace mivo::test_support {

constexpr double kFrame = 1.0 / 60;
// Comparisons of times that went through float (event arguments, pausedPosition).
constexpr double kFloatSlack = 1e-4;

// Reads the song clock in Update, as the note field does.
class ClockProbe : public Component {
public:
    struct Sample {
        long long frame;
        double clock;
        double songTime;
    };
    std::vector<Sample>* out = nullptr;

protected:
    void Update() override {
        Mivo_SongPlayer* player = Mivo_SongPlayer::Instance();
        if (!player || !out) return;
        out->push_back({GetEngine().GetTime().FrameCount(), player->GetSongClock(), player->GetSongTime()});
    }
};

// Every event of the song player, with the virtual time of the frame it came in.
struct PlayerEvents {
    struct Rewind {
        double at;
        float duration;
        float position;
    };
    std::vector<double> songPlayingAt;
    std::vector<float> songPlaying;
    std::vector<int> checkPoints;
    std::vector<Rewind> rewindStarted;
    std::vector<double> rewindFinishAt;
    std::vector<double> rewindFinishedAt;
    std::vector<double> songEndAt;
    int endWaitStopped = 0;
    int songStarts = 0;
    std::vector<double> songStartAt;
    std::vector<std::string> order;  // "finish", "finished", ... in raise order
};

class SongPlayerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::ResetGameStatics();
        host = std::make_unique<HeadlessHost>(HostOptions{MIVO_TEST_ASSET_DIR, ""});
        SettingManager::UseStore(&host->Store());

        longSongPath = folder.File("long_song.wav");
        WriteSilentWav(longSongPath, 60.0);
        otherSongPath = folder.File("other_song.wav");
        WriteSilentWav(otherSongPath, 10.0);

        host->GetEngine().Scenes().Register("Main", [this](World& world) { BuildMain(world); });
        Subscribe();
        m_subscriptions.push_back(Mivo_SongPlayer::OnSongStart.Subscribe([this] {
            ++events.songStarts;
            events.songStartAt.push_back(static_cast<double>(host->GetEngine().GetTime().FrameCount()) * kFrame);
        }));
    }

    void TearDown() override {
        m_subscriptions.clear();
        host.reset();
        SettingManager::UseStore(nullptr);
        test_support::ClearGameSeams();
    }

    void BuildMain(World& world) {
        if (!StatesManager::Instance()) world.CreateObject("StatesManager").AddComponent<StatesManager>();
        // Update order is creation order: one probe reads before the player, one after.
        world.CreateObject("ProbeBefore").AddComponent<ClockProbe>().out = &samplesBefore;
        world.CreateObject("SongPlayer").AddComponent<Mivo_SongPlayer>();
        world.CreateObject("ProbeAfter").AddComponent<ClockProbe>().out = &samplesAfter;
        GameObject& label = world.CreateObject("TimeText");
        TextRenderer& text = label.AddComponent<TextRenderer>();
        label.AddComponent<SongTimeMonitor>().text = &text;
        timeText = &text;
    }

    void Subscribe() {
        using P = Mivo_SongPlayer;
        // The time of the frame being run (the host's clock moves on only after it).
        auto now = [this] { return static_cast<double>(host->GetEngine().GetTime().FrameCount()) * kFrame; };
        m_subscriptions.push_back(P::OnSongPlaying.Subscribe([this, now](float t) {
            events.songPlaying.push_back(t);
            events.songPlayingAt.push_back(now());
        }));
        m_subscriptions.push_back(P::OnSongCheckPoint.Subscribe([this](int s) { events.checkPoints.push_back(s); }));
        m_subscriptions.push_back(P::OnRewindStarted.Subscribe([this, now](float d, float p) {
            events.rewindStarted.push_back({now(), d, p});
            events.order.push_back("started");
        }));
        m_subscriptions.push_back(P::OnRewindFinish.Subscribe([this, now] {
            events.rewindFinishAt.push_back(now());
            events.order.push_back("finish");
        }));
        m_subscriptions.push_back(P::OnRewindFinished.Subscribe([this, now] {
            events.rewindFinishedAt.push_back(now());
            events.order.push_back("finished");
        }));
        m_subscriptions.push_back(P::OnSongEnd.Subscribe([this, now] { events.songEndAt.push_back(now()); }));
        m_subscriptions.push_back(P::OnEndSongWaitStopped.Subscribe([this] { ++events.endWaitStopped; }));
    }

    // --- Songs ------------------------------------------------------------------------
    static SongInfo BuiltIn(const std::string& id, const std::string& asset) {
        return SongInfo(0, id, id, id, asset, "", SongInfo::UNLOCK_FREE, 0.0f, false, false);
    }
    // An imported song: its audio at `path`, its chart beside it with the same name.
    static SongInfo Local(const std::string& id, const std::string& path, float previewStart = 0.0f) {
        const std::string chart = std::filesystem::path(path).replace_extension(".mid").string();
        return SongInfo(0, id, id, chart, path, "", SongInfo::UNLOCK_FREE, previewStart, true, false);
    }
    SongInfo LongSong() const { return Local("long", longSongPath); }
    SongInfo OtherSong() const { return Local("other", otherSongPath); }
    static SongInfo ToneSong() { return BuiltIn("tone", "audio/test/tone_440hz_2s_44100.ogg"); }

    // --- Driving the game as it runs ---------------------------------------------------------
    Mivo_SongPlayer& Player() const { return *Mivo_SongPlayer::Instance(); }
    StatesManager& Machine() const { return *StatesManager::Instance(); }
    GameState State() const { return Machine().GAMESTATE(); }
    HeadlessAudioDevice& Audio() const { return host->Audio(); }
    double Now() const { return host->VirtualTime(); }

    void LoadMain() {
        host->GetEngine().Scenes().LoadScene("Main");
        host->StepFrame();
        ASSERT_NE(Mivo_SongPlayer::Instance(), nullptr);
        ASSERT_EQ(State(), GameState::Home);
    }
    // Runs frames until `done` holds; false after `seconds` without it.
    bool RunUntilTrue(const std::function<bool()>& done, double seconds = 5.0) {
        const double end = Now() + seconds;
        while (!done()) {
            if (Now() >= end) return false;
            host->StepFrame();
        }
        return true;
    }
    // LoadSong as the catalogue calls it, then frames until it answers.
    bool LoadSong(const SongInfo& song) {
        bool answered = false;
        bool ok = false;
        Player().LoadSong(
            song,
            [&] {
                answered = true;
                ok = true;
            },
            [&](const std::string&) { answered = true; });
        EXPECT_TRUE(RunUntilTrue([&] { return answered; })) << "no answer for song " << song.id;
        return ok;
    }
    // "Main" loaded, the song's audio loaded, the machine in ActionPhase.
    void ReachActionPhase(const SongInfo& song) {
        ASSERT_NO_FATAL_FAILURE(LoadMain());
        ASSERT_TRUE(LoadSong(song));
        ASSERT_TRUE(RunUntilTrue([&] { return State() == GameState::ActionPhase; }));
    }
    // The player's touch starts play; then the start delay runs out and the audio plays.
    void ReachAudioPlaying(const SongInfo& song) {
        ASSERT_NO_FATAL_FAILURE(ReachActionPhase(song));
        Machine().StartPlaying();
        ASSERT_EQ(State(), GameState::Playing);
        ASSERT_TRUE(RunUntilTrue([&] { return Audio().IsMusicPlaying(); }));
    }
    // Seeks the playing song (a test shortcut through the player's own SkipTo).
    void SeekTo(double seconds) { Player().SkipTo(static_cast<float>(seconds)); }
    // After a rewind (Continue, Revive, Resume): wait for its finish, then the
    // scene controller's touch asks for Playing again.
    void FinishRewindAndPlay() {
        const std::size_t finishes = events.rewindFinishAt.size();
        ASSERT_TRUE(RunUntilTrue([&] { return events.rewindFinishAt.size() > finishes; }));
        Machine().StartPlaying();
        ASSERT_EQ(State(), GameState::Playing);
    }

    // The largest step of the clock between consecutive frames, over samples from `first`.
    static double LargestStep(const std::vector<ClockProbe::Sample>& samples, std::size_t first = 0) {
        double largest = 0.0;
        for (std::size_t i = first + 1; i < samples.size(); ++i) {
            largest = std::max(largest, std::abs(samples[i].clock - samples[i - 1].clock));
        }
        return largest;
    }
    static bool Monotonic(const std::vector<ClockProbe::Sample>& samples, std::size_t first = 0) {
        for (std::size_t i = first + 1; i < samples.size(); ++i) {
            if (samples[i].clock < samples[i - 1].clock) return false;
        }
        return true;
    }

    // Keeps the lines off the test output; tests check the lines they care about here.
    ScopedLogCapture log;
    TempFolder folder;
    std::string longSongPath;
    std::string otherSongPath;
    std::unique_ptr<HeadlessHost> host;
    PlayerEvents events;
    std::vector<ClockProbe::Sample> samplesBefore;
    std::vector<ClockProbe::Sample> samplesAfter;
    TextRenderer* timeText = nullptr;

private:
    std::vector<Subscription> m_subscriptions;
};

}  // namespace mivo::test_support
