// Notes are seen on the sync bar when their sound is heard.
//
// A frame reaches the screen a present lead after it starts, and the player hears
// the music an audio offset (the setting `Latency`) after the device hands it out.
// So a note of chart time T must cross the bar in the frame whose moment on screen
// (frame start + lead) is when the handed-out audio reaches T + offset. The probe
// counts the handed-out audio itself, frame by frame (the headless device hands
// out exactly the virtual time it plays), independently of the game's clocks.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <ostream>
#include <string>

#include "cats/cat_body_logic_collision.h"
#include "notefield/eatable_collection.h"
#include "platform/headless/headless_audio_device.h"
#include "play_fixture.h"
#include "playback/mivo_song_player.h"

namespace mivo {
namespace {

using test_support::PlayRun;
using test_support::PlaySetup;

// The audio handed out by the end of each frame, by frame count.
class HandedOutProbe : public Component {
public:
    HeadlessAudioDevice* audio = nullptr;
    std::map<std::int64_t, double> handedOutAtFrame;
    std::map<std::int64_t, double> placedAtFrame;
    std::map<std::int64_t, double> heardAtFrame;

protected:
    void LateUpdate() override {
        // The device advanced this frame's time at its start if it played at the end
        // of the last frame.
        if (m_wasPlaying) m_handedOut += GetEngine().GetTime().RawRealDeltaTime();
        m_wasPlaying = audio->IsMusicPlaying();
        const std::int64_t frame = GetEngine().GetTime().FrameCount();
        handedOutAtFrame[frame] = m_handedOut;
        heardAtFrame[frame] = audio->MusicPosition();
        if (const EatableCollection* notes = EatableCollection::Instance()) placedAtFrame[frame] = notes->PlacedClock();
    }

private:
    bool m_wasPlaying = false;
    double m_handedOut = 0.0;
};

struct TimingCase {
    const char* name;
    double presentLead;  // seconds
    float offsetMs;      // the setting `Latency`
};

void PrintTo(const TimingCase& c, std::ostream* os) { *os << c.name; }

class PresentTime : public testing::TestWithParam<TimingCase> {};

TEST_P(PresentTime, NoteIsOnTheBarWhenTheScreenShowsItsChartTimePlusTheOffset) {
    const TimingCase& c = GetParam();
    PlaySetup setup{"sprinkle_dash", true, {}, {}};
    setup.settings = [&] {
        SettingManager::SetInt(SettingName::LifeCount, 3);
        SettingManager::SetFloat(SettingName::InvincibleTime, 10);
        SettingManager::SetFloat(SettingName::Latency, c.offsetMs);
    };
    PlayRun run(setup);
    run.host->presentLead = c.presentLead;
    HandedOutProbe* probe = nullptr;
    Subscription loaded = run.host->GetEngine().Scenes().SceneLoaded.Subscribe([&](const std::string&) {
        probe = &run.host->GetEngine().GetWorld().CreateObject("HandedOutProbe").AddComponent<HandedOutProbe>();
        probe->audio = &run.host->Audio();
    });
    ASSERT_TRUE(run.RunUntilState(GameState::Playing, 5));
    ASSERT_NE(probe, nullptr);
    // Mouths shut: every note falls through the bar.
    AutoPlayer::Instance()->steer = false;
    for (CatBodyLogicCollision* mouth : run.host->GetEngine().GetWorld().FindObjectsOfType<CatBodyLogicCollision>())
        mouth->GetGameObject().SetActive(false);
    const double start = run.host->VirtualTime();
    run.RunUntil([&] { return run.host->VirtualTime() > start + 20; }, 25);

    const double lead = c.presentLead;
    const double offset = c.offsetMs / 1000.0;
    int checked = 0;
    for (const auto& event : run.Events("syncbar")) {
        const double chartSeconds = event["noteMs"].get<double>() / 1000;
        if (chartSeconds < 0.5) continue;  // a start hold of the offset is no crossing to time
        const std::int64_t frame = event["frame"].get<std::int64_t>();
        const auto now = probe->handedOutAtFrame.find(frame);
        const auto before = probe->handedOutAtFrame.find(frame - 1);
        ASSERT_TRUE(now != probe->handedOutAtFrame.end() && before != probe->handedOutAtFrame.end()) << event.dump();
        // Seen on screen between the previous frame's moment and this one's.
        const double due = chartSeconds + offset;
        EXPECT_LT(before->second + lead, due + 1e-6) << event.dump();
        EXPECT_LE(due, now->second + lead + 1e-6) << event.dump();
        // The note field placed it with the heard position plus the lead.
        EXPECT_NEAR(event["clock"].get<double>(), probe->heardAtFrame[frame] + lead, 1e-6) << event.dump();
        ++checked;
    }
    EXPECT_GT(checked, 20) << "notes crossed the bar in the first 20 s";
}

INSTANTIATE_TEST_SUITE_P(LeadsAndOffsets, PresentTime,
                         testing::Values(TimingCase{"exact", 0.0, 0.0f},
                                         TimingCase{"vsync_60hz", 1.0 / 60, 0.0f},
                                         TimingCase{"late_headset", 0.0, 40.0f},
                                         TimingCase{"vsync_and_late_headset", 1.0 / 60, 40.0f},
                                         TimingCase{"early_device_and_slow_present", 0.008, -25.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// A stored offset no device has is not used: the song plays with none.
TEST(PresentTime, AnOffsetOutOfRangeIsIgnored) {
    PlaySetup setup{"paw_practice", true, {}, {}};
    setup.settings = [] { SettingManager::SetFloat(SettingName::Latency, 5000.0f); };
    PlayRun run(setup);
    ASSERT_TRUE(run.RunUntilState(GameState::Playing, 5));
    run.RunUntil([&] { return run.host->Audio().MusicPosition() > 0.0; }, 5);
    const double first = run.host->Audio().MusicPosition();
    run.host->StepFrame();
    EXPECT_NEAR(run.host->Audio().MusicPosition() - first, 1.0 / 60, 1e-9) << "no hold of 5 s";
    EXPECT_NEAR(first, 1.0 / 60, 1e-9);
}

}  // namespace
}  // namespace mivo
