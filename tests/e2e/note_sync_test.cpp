// The key test of the game: notes stay in step with the music.
//
// Every built-in song is played in the headless host on jittery frames (8 ms and
// 25 ms in turn, with a 200 ms hitch every 400 frames). A probe beside the note
// field checks, every frame, every note that has not yet passed the sync line
// against the audio position of the (virtual) sound device, independently of the
// game's own clock: a note of chart time T must be at syncY + (T / 1000 - audio) *
// speed, so that it crosses the sync line in the frame in which the audio passes
// T / 1000.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <set>
#include <utility>

#include "cats/cat_body_logic_collision.h"
#include "chart/gameplay_scene_tester_setting.h"
#include "chart/helper_note_format.h"
#include "notefield/eatable_collection.h"
#include "notefield/eatable_move.h"
#include "notefield/eatable_object.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/headless/headless_audio_device.h"
#include "play_fixture.h"
#include "playback/mivo_song_player.h"

namespace mivo {
namespace {

using test_support::PlayRun;
using test_support::PlaySetup;

double JitteryFrame(long long frame) {
    if (frame % 400 == 399) return 0.2;
    return frame % 2 == 0 ? 0.008 : 0.025;
}

// Checks the notes in LateUpdate, after every part of the game has moved them.
// A note counts as crossing in step when its height reaches the sync line in the
// frame whose audio span [previous position, position] holds its chart time.
class NoteSyncProbe : public Component {
public:
    HeadlessAudioDevice* audio = nullptr;

    double maxHeightError = 0;     // world units, over every checked note and frame
    double maxClockError = 0;      // seconds: the note set's clock against the audio
    long long checkedHeights = 0;  // note-frames checked
    std::set<int> crossed;         // chart indices that crossed the sync line in step
    // Audio position at the end of each frame in which the audio ran, by frame count.
    std::map<std::int64_t, double> audioAtFrame;
    std::vector<std::string> failures;

protected:
    void LateUpdate() override {
        const Mivo_SongPlayer* player = Mivo_SongPlayer::Instance();
        const EatableCollection* notes = EatableCollection::Instance();
        const GameplaySceneTesterSetting* tuning = GameplaySceneTesterSetting::Instance();
        const StatesManager* states = StatesManager::Instance();
        if (!player || !notes || !tuning || !states) return;
        // The audio runs: the song plays and the start delay is over.
        const bool audioRuns =
            states->GAMESTATE() == GameState::Playing && player->IsGameStarted() && !player->IsDelayPlayingStarted();
        const double position = audio->MusicPosition();
        if (audioRuns) maxClockError = std::max(maxClockError, std::abs(notes->PlacedClock() - position));
        const double clock = audioRuns ? position : notes->PlacedClock();
        if (audioRuns) audioAtFrame[GetEngine().GetTime().FrameCount()] = position;
        const float syncY = tuning->GetSyncPositionY();
        const float speed = notes->SongSpeed();

        std::map<const EatableObject*, float> seen;
        for (const Transform* child : notes->GetTransform().Children()) {
            const auto* note = child->Owner().GetComponent<EatableObject>();
            const auto* move = child->Owner().GetComponent<EatableMove>();
            if (!note || !move || !child->Owner().ActiveInHierarchy() || !note->IsActive()) continue;
            if (move->SlideOffset() != 0) continue;  // sliding back on a rewind
            const double chartSeconds = note->GetNoteData().timeSinceMidiPlayed / 1000.0;
            // The height the music gives the note: past the line the note falls
            // faster on its own; that extra fall is the movement's fall offset.
            const float y = child->Position().y - move->FallOffset();
            const double expected = syncY + (chartSeconds - clock) * speed;
            maxHeightError = std::max(maxHeightError, std::abs(y - expected));
            ++checkedHeights;
            seen[note] = y;
            // A crossing: above the line last frame, on or below it now.
            auto last = m_lastY.find(note);
            if (audioRuns && m_lastAudioRuns && last != m_lastY.end() && last->second.first == note->GetNoteData().index &&
                last->second.second > syncY && y <= syncY) {
                const bool inStep = m_lastPosition < chartSeconds + 1e-6 && chartSeconds <= position + 1e-6;
                if (inStep) {
                    crossed.insert(note->GetNoteData().index);
                } else {
                    failures.push_back("note " + std::to_string(note->GetNoteData().index) + " at " +
                                       std::to_string(chartSeconds) + " s crossed between audio " +
                                       std::to_string(m_lastPosition) + " and " + std::to_string(position));
                }
            }
        }
        m_lastY.clear();
        for (auto [note, y] : seen) m_lastY[note] = {note->GetNoteData().index, y};
        m_lastAudioRuns = audioRuns;
        m_lastPosition = position;
    }

private:
    std::map<const EatableObject*, std::pair<int, float>> m_lastY;
    bool m_lastAudioRuns = false;
    double m_lastPosition = 0;
};

struct SyncRun {
    std::unique_ptr<PlayRun> run;
    NoteSyncProbe* probe = nullptr;
    Subscription loaded;

    explicit SyncRun(PlaySetup setup) {
        setup.frameStep = JitteryFrame;
        run = std::make_unique<PlayRun>(setup);
        loaded = run->host->GetEngine().Scenes().SceneLoaded.Subscribe([this](const std::string&) {
            probe = &run->host->GetEngine().GetWorld().CreateObject("NoteSyncProbe").AddComponent<NoteSyncProbe>();
            probe->audio = &run->host->Audio();
        });
        run->host->StepFrame();
    }
};

// The chart indices the game builds notes for (kind and lane known).
std::set<int> PlayableNotes() {
    HelperNoteFormat classifier;
    std::set<int> playable;
    for (const NoteData& note : Mivo_MidiLoader::GetNoteData()) {
        const auto format = classifier.GetNoteFormat(note, HelperNoteFormat::NoteType::None);
        if (format.noteType != HelperNoteFormat::NoteType::None && format.noteLane != HelperNoteFormat::LaneType::None)
            playable.insert(note.index);
    }
    return playable;
}

class NoteSync : public testing::TestWithParam<std::string> {};

// No cat eats: every note falls through the sync line, each must cross it in the
// frame in which the audio reaches its time. Misses are forgiven (invincible), so
// the song goes on; the run ends once every note has crossed.
TEST_P(NoteSync, EveryNoteCrossesTheSyncLineInTheFrameItsTimeIsPlayed) {
    PlaySetup setup{GetParam(), true, {}, {}};
    setup.settings = [] {
        SettingManager::SetInt(SettingName::LifeCount, 3);
        SettingManager::SetFloat(SettingName::InvincibleTime, 10);
    };
    SyncRun sync(setup);
    PlayRun& run = *sync.run;
    ASSERT_TRUE(run.RunUntilState(GameState::Playing, 5)) << "the built-in player starts the song";
    // The cats keep their mouths shut: no note is eaten before it reaches the line.
    AutoPlayer::Instance()->steer = false;
    for (CatBodyLogicCollision* mouth : run.host->GetEngine().GetWorld().FindObjectsOfType<CatBodyLogicCollision>())
        mouth->GetGameObject().SetActive(false);
    const std::set<int> playable = PlayableNotes();
    ASSERT_FALSE(playable.empty());
    // Every miss is forgiven but the last note's: it ends the run in Missed.
    ASSERT_TRUE(run.RunUntilState(GameState::Missed, 200));

    // The probe sees most crossings itself; the rest happen within a hitch frame
    // that also takes the note past the floor (the trace below covers those).
    EXPECT_GT(sync.probe->crossed.size(), playable.size() * 9 / 10);
    EXPECT_TRUE(sync.probe->failures.empty()) << sync.probe->failures.front();
    EXPECT_LT(sync.probe->maxHeightError, 1e-3);
    EXPECT_LT(sync.probe->maxClockError, 1e-6) << "the note set follows the audio position itself";
    EXPECT_EQ(EatableMove::resync_count, 0) << "no note ever needed a correction";
    // The game's own record of the crossings, which also holds the notes that left
    // the field within the frame they crossed in (a 200 ms hitch takes a note from
    // above the line to below the floor): each was written in a frame whose audio
    // span holds the note's time, with the clock of that frame.
    std::set<int> traced;
    for (const auto& event : run.Events("syncbar")) {
        const double chartSeconds = event["noteMs"].get<double>() / 1000;
        const std::int64_t frame = event["frame"].get<std::int64_t>();
        const auto now = sync.probe->audioAtFrame.find(frame);
        const auto before = sync.probe->audioAtFrame.find(frame - 1);
        if (now == sync.probe->audioAtFrame.end() || before == sync.probe->audioAtFrame.end()) {
            ADD_FAILURE() << "a note reached the line while the audio did not run: " << event.dump();
            continue;
        }
        EXPECT_NEAR(event["clock"].get<double>(), now->second, 1e-6) << event.dump();
        EXPECT_LT(before->second, chartSeconds + 1e-6) << event.dump();
        EXPECT_LE(chartSeconds, now->second + 1e-6) << event.dump();
        traced.insert(event["index"].get<int>());
    }
    std::vector<int> untraced;
    std::set_difference(playable.begin(), playable.end(), traced.begin(), traced.end(), std::back_inserter(untraced));
    EXPECT_TRUE(untraced.empty()) << "every note was traced reaching the line; not: " << testing::PrintToString(untraced);
}

// A player's run: the built-in player eats, the app is left and resumed, a few
// notes are let fall (a miss), the song rewinds and goes on. At every frame every
// note before the line is where the audio says, and the song still ends.
TEST_P(NoteSync, NotesStayInStepThroughPauseMissAndRewind) {
    PlaySetup setup{GetParam(), true, {}, {}};
    setup.settings = [] {
        SettingManager::SetInt(SettingName::LifeCount, 3);
        // Past the tutorial, which cannot be paused (its pause resumes at once).
        SettingManager::SetBool(SettingName::TutorialPassed, true);
    };
    SyncRun sync(setup);
    PlayRun& run = *sync.run;
    ASSERT_TRUE(run.RunUntilState(GameState::Playing, 5));
    const double start = run.host->VirtualTime();

    // Away from the app for a second, back, and resume from the pause.
    run.host->Script({ScriptedInput::Focus(start + 12, false), ScriptedInput::Focus(start + 13, true)});
    ASSERT_TRUE(run.RunUntilState(GameState::Paused, 20));
    ASSERT_TRUE(StatesManager::Instance()->ChangeToResume());
    ASSERT_TRUE(run.RunUntilState(GameState::Playing, 10)) << "the player touches again after the rewind";

    // Let notes fall until one costs a life.
    run.RunUntil([&] { return run.host->VirtualTime() > start + 25; }, 30);
    AutoPlayer::Instance()->steer = false;
    ASSERT_TRUE(run.RunUntilState(GameState::Missed, 30));
    AutoPlayer::Instance()->steer = true;
    ASSERT_TRUE(run.RunUntilState(GameState::Continue, 3));
    ASSERT_TRUE(run.RunUntilState(GameState::Playing, 10));

    ASSERT_TRUE(run.RunUntilState(GameState::Complete, 200)) << "the song still ends";
    EXPECT_GT(sync.probe->checkedHeights, 1000);
    EXPECT_LT(sync.probe->maxHeightError, 1e-3);
    EXPECT_LT(sync.probe->maxClockError, 1e-6);
    EXPECT_TRUE(sync.probe->failures.empty()) << sync.probe->failures.front();
}

INSTANTIATE_TEST_SUITE_P(BuiltInSongs, NoteSync, testing::ValuesIn(test_support::BuiltInSongs()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace mivo
