// The built-in songs as they ship: the three song lists, every chart and audio file
// they name, read with the game's own code from the packaged asset folder.
//
// These files are made by tools/songs/make_songs; a test failing here means a list
// names a file that is missing, a chart the game would refuse or warn about, or
// audio that ends before the song does (the game ends a song 3 s after its last note).

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "catalogue/song_info.h"
#include "catalogue/song_list_file.h"
#include "chart/chart_report.h"
#include "chart/helper_note_format.h"
#include "platform/headless/headless_audio_device.h"
#include "platform/log/platform_log.h"
#include "platform/resources/resources.h"

namespace mivo {
namespace {

using NoteType = HelperNoteFormat::NoteType;
using Band = HelperNoteFormat::Velocity;
using Lane = HelperNoteFormat::LaneType;

// The end of the song the game waits for after the last note starts or ends.
constexpr double kSongEndAfterLastNoteSeconds = 3.0;

// A song together with the report made from its chart, so that a test can name the song when
// something in the chart is wrong.
struct LoadedChart {
    SongInfo song;
    ChartReport report;
};

// The asset folder is opened and the three lists are parsed once for the whole suite, into static
// members that the tests read and do not change. Song-level checks go through AllSongs and
// chart-level ones through ReadChart, which parses the file anew at each call.
class BuiltInSongs : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // A pointer, so that the object lives exactly from this call to TearDownTestSuite and is
        // not built during static initialisation.
        resources = new Resources(MIVO_TEST_ASSET_DIR);
        ScopedLogCapture log;  // reading problems are asserted on in the tests below
        for (std::string_view name : kSongListNames) lists[std::string(name)] = ReadSongList(*resources, name);
    }
    static void TearDownTestSuite() {
        delete resources;
        resources = nullptr;
        lists.clear();
    }

    // Every song of the three lists once, by id (the lists share their entries).
    static std::vector<SongInfo> AllSongs() {
        std::map<std::string, SongInfo> byId;
        for (const auto& [name, songs] : lists) {
            // emplace keeps the first record seen for an id and ignores later ones. That loses
            // nothing as long as the lists agree on a shared song, which
            // ASongIsTheSameRecordInEveryListThatHasIt checks.
            for (const SongInfo& song : songs) byId.emplace(song.id, song);
        }
        std::vector<SongInfo> out;
        // The map is walked in key order, so the songs come out sorted by id and not in the order
        // of any list.
        for (const auto& [id, song] : byId) out.push_back(song);
        return out;
    }

    static LoadedChart ReadChart(const SongInfo& song) {
        const auto bytes = resources->LoadBytes(std::string(Mivo_MidiLoader::MIDI_FOLDER) + "/" + song.fileData);
        if (!bytes) {
            // A non-fatal failure, because gtest's fatal assertions cannot be used in a function
            // that returns a value. The caller still gets a report, built from no bytes, and its
            // own checks decide how to go on.
            ADD_FAILURE() << "no chart resource Midi/" << song.fileData << " for " << song.id;
            return {song, ChartReport::FromBytes({}, song.fileData)};
        }
        return {song, ChartReport::FromBytes(*bytes, song.fileData)};
    }

    static inline Resources* resources = nullptr;
    static inline std::map<std::string, std::vector<SongInfo>> lists;
};

TEST_F(BuiltInSongs, EachListParsesWithoutComplaintAndHasSongs) {
    for (std::string_view name : kSongListNames) {
        SCOPED_TRACE(std::string(name));
        ScopedLogCapture log;
        // Parsed again instead of taken from the shared lists, because the messages of the first
        // read were captured in SetUpTestSuite and are gone.
        const std::vector<SongInfo> songs = ReadSongList(*resources, name);
        EXPECT_FALSE(songs.empty());
        // The streamed part is evaluated only when the check fails, so front() is not called on an
        // empty list of lines.
        EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
    }
}

TEST_F(BuiltInSongs, IdsAreUniqueAndIndicesFollowTheListOrder) {
    for (const auto& [name, songs] : lists) {
        SCOPED_TRACE(name);
        // A new set for each list: an id may return in another list, but not within the same one.
        std::set<std::string> ids;
        for (std::size_t i = 0; i < songs.size(); ++i) {
            EXPECT_TRUE(ids.insert(songs[i].id).second) << "id " << songs[i].id << " twice";
            // The index must equal the position counted from zero, so the third entry of a list
            // carries 2.
            EXPECT_EQ(songs[i].index, static_cast<std::int32_t>(i)) << songs[i].id;
            EXPECT_FALSE(songs[i].id.empty());
        }
    }
}

TEST_F(BuiltInSongs, ASongIsTheSameRecordInEveryListThatHasIt) {
    std::map<std::string, SongInfo> first;
    for (const auto& [name, songs] : lists) {
        for (const SongInfo& song : songs) {
            // For an id seen before, emplace leaves the map alone and returns the earlier record,
            // which the lines below compare against. A first sighting has nothing to compare with
            // and is skipped.
            const auto [it, inserted] = first.emplace(song.id, song);
            if (inserted) continue;
            SCOPED_TRACE(name + ": " + song.id);
            // The index is left out of the comparison on purpose: it follows the position in each
            // list, so a shared song may have a different one in each.
            EXPECT_EQ(song.name, it->second.name);
            EXPECT_EQ(song.fileData, it->second.fileData);
            EXPECT_EQ(song.fileAudio, it->second.fileAudio);
            EXPECT_EQ(song.unlockType, it->second.unlockType);
            EXPECT_EQ(song.tutorial, it->second.tutorial);
        }
    }
}

TEST_F(BuiltInSongs, TheMainListStartsWithTheFreeTutorialThenAFreeSong) {
    const std::vector<SongInfo>& songs = lists.at("Json/SongData_Config");
    // Fatal, because the lines below index the first two entries directly.
    ASSERT_GE(songs.size(), 6u) << "the tutorial and at least five songs";
    EXPECT_TRUE(songs[0].tutorial);
    EXPECT_EQ(songs[0].unlockType, SongInfo::UNLOCK_FREE);
    EXPECT_FALSE(songs[1].tutorial);
    EXPECT_EQ(songs[1].unlockType, SongInfo::UNLOCK_FREE);
    const auto tutorials = std::count_if(songs.begin(), songs.end(), [](const SongInfo& s) { return s.tutorial; });
    // Together with the check on songs[0], this means that no later entry is marked as a tutorial.
    EXPECT_EQ(tutorials, 1);
}

TEST_F(BuiltInSongs, EveryEntryIsABuiltInSongWithItsFiles) {
    for (const SongInfo& song : AllSongs()) {
        SCOPED_TRACE(song.id);
        EXPECT_FALSE(song.isLocal);
        EXPECT_FALSE(song.test);
        EXPECT_FALSE(song.name.empty());
        EXPECT_FALSE(Resources::IsAbsolutePath(song.fileData)) << "built-in charts are resources";
        EXPECT_TRUE(resources->Exists(std::string(Mivo_MidiLoader::MIDI_FOLDER) + "/" + song.fileData));
        EXPECT_TRUE(resources->Exists(song.fileAudio)) << song.fileAudio;
        const std::set<std::string> unlocks = {SongInfo::UNLOCK_FREE, SongInfo::UNLOCK_ADS, SongInfo::UNLOCK_CURRENCY};
        EXPECT_TRUE(unlocks.count(song.unlockType)) << song.unlockType;
    }
}

TEST_F(BuiltInSongs, EveryChartReadsWithPlayableNotesAndNoWarning) {
    for (const SongInfo& song : AllSongs()) {
        SCOPED_TRACE(song.id);
        ScopedLogCapture log;
        const LoadedChart chart = ReadChart(song);
        // A fatal failure ends the whole test and not just this pass, so songs with later ids go
        // unchecked until the unreadable chart is dealt with.
        ASSERT_TRUE(chart.report.Readable()) << chart.report.Error();
        EXPECT_EQ(chart.report.ExitStatus(), ChartReport::kExitPlayable);
        EXPECT_GT(chart.report.PlayableNoteCount(), 0u);
        // The playable count has to equal the count of all notes; a single note that falls on no
        // lane makes the two differ.
        EXPECT_EQ(chart.report.PlayableNoteCount(), chart.report.Content().notes.size()) << "every note on a lane";
        // Each warning becomes a failure of its own, so one run lists them all.
        for (const std::string& warning : chart.report.Warnings()) ADD_FAILURE() << warning;
        EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
    }
}

TEST_F(BuiltInSongs, AudioOutlastsTheLastNoteByMoreThanTheEndOfSongWait) {
    HeadlessAudioDevice device;
    for (const SongInfo& song : AllSongs()) {
        SCOPED_TRACE(song.id);
        const auto path = resources->PathOf(song.fileAudio);
        ASSERT_TRUE(path) << song.fileAudio;
        AudioClipId clip = 0;
        // Stays as it is if the device never calls back, so the message below tells a missing
        // answer from a refused file.
        std::string error = "not answered";
        device.RequestClip(*path, [&](bool ok, AudioClipId id, const std::string& why) {
            clip = ok ? id : 0;
            error = why;
        });
        // The request is answered through a callback, so the device gets one update, with no time
        // passing, before the result is looked at.
        device.Update(0.0);
        ASSERT_NE(clip, 0) << error;
        const double audioSeconds = device.ClipLength(clip);
        device.ReleaseClip(clip);

        const LoadedChart chart = ReadChart(song);
        ASSERT_FALSE(chart.report.Content().notes.empty());
        double lastNoteEndMs = 0;
        for (const NoteData& note : chart.report.Content().notes) {
            // The latest end is wanted, which need not belong to the last note in the list: a note
            // starting at 1000 ms and lasting 3000 ms ends at 4000 ms, well after one that starts
            // at 2000 ms and lasts 100 ms.
            lastNoteEndMs = std::max(lastNoteEndMs, note.timeSinceMidiPlayed + note.durationMilliseconds);
        }
        // Notes are timed in milliseconds and audio in seconds. If the last note ends at 60000 ms,
        // the audio has to last at least 60 + 3 = 63 s, or it would stop while the game is still
        // waiting to end the song.
        EXPECT_GE(audioSeconds, lastNoteEndMs / 1000.0 + kSongEndAfterLastNoteSeconds)
            << "audio " << audioSeconds << " s, last note ends at " << lastNoteEndMs / 1000.0 << " s";
        EXPECT_GE(song.previewStart, 0.0f);
        EXPECT_LT(song.previewStart, lastNoteEndMs / 1000.0) << "the preview starts inside the song";
    }
}

TEST_F(BuiltInSongs, TogetherTheChartsUseEveryKindBandAndLane) {
    // The three sets gather over all songs, since no single chart has to use everything; only
    // their union is compared at the end.
    std::set<NoteType> types;
    std::set<Band> bands;
    std::set<Lane> lanes;
    for (const SongInfo& song : AllSongs()) {
        const LoadedChart chart = ReadChart(song);
        for (const HelperNoteFormat::NoteFormat& format : chart.report.Formats()) {
            EXPECT_NE(format.noteType, NoteType::None) << song.id;
            types.insert(format.noteType);
            bands.insert(format.noteVelocity);
            lanes.insert(format.noteLane);
        }
    }
    // Whole sets are compared, so an unexpected kind fails just as a missing one does.
    EXPECT_EQ(types, (std::set<NoteType>{NoteType::Long, NoteType::Short, NoteType::Mini, NoteType::Special}));
    EXPECT_EQ(bands, (std::set<Band>{Band::Soft, Band::Normal, Band::Heavy}));
    EXPECT_EQ(lanes, (std::set<Lane>{Lane::One, Lane::One_half, Lane::Two, Lane::Three, Lane::Three_half, Lane::Four}));
}

TEST_F(BuiltInSongs, ShortNotesOfEveryLaneAppear) {
    std::set<Lane> shortLanes;
    for (const SongInfo& song : AllSongs()) {
        const LoadedChart chart = ReadChart(song);
        for (const HelperNoteFormat::NoteFormat& format : chart.report.Formats()) {
            if (format.noteType == NoteType::Short) shortLanes.insert(format.noteLane);
        }
    }
    // Six is the number of lanes listed in the test above, the two half lanes included.
    EXPECT_EQ(shortLanes.size(), 6u);
}

}  // namespace
}  // namespace mivo
